#include "zelk/log_rotator.h"

#include <sys/stat.h>

#include <string>

#include "base/files/file_util.h"
#include "base/functional/bind.h"
#include "base/functional/callback.h"
#include "base/location.h"
#include "base/no_destructor.h"
#include "base/task/task_traits.h"
#include "base/task/thread_pool.h"
#include "base/timer/timer.h"
#include "zelk/logging.h"

namespace zelk {
namespace {

bool IsBelow(int64_t size, int64_t max_size) {
  return static_cast<uint64_t>(size) < static_cast<uint64_t>(max_size);
}

// A log deleted and recreated at its path is another file there, though
// handles opened earlier still reach the deleted one.
bool IsSameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The process-wide handle on the live log, through which a rotation truncates
// it. Never destroyed: pool tasks may still rotate while the process exits.
base::File* GetSharedLogFile() {
  static base::NoDestructor<base::File> shared_log_file;
  return shared_log_file.get();
}

}  // namespace

void init_log_rotation() {
  const base::FilePath log_path = GetLogFilePath();

  // An existing log only: the handle neither creates nor truncates it on
  // opening.
  static const bool shared_log_file_opened = [&log_path] {
    GetSharedLogFile()->Initialize(
        log_path, base::File::FLAG_OPEN | base::File::FLAG_WRITE);
    return true;
  }();
  (void)shared_log_file_opened;

  // A log that grew past the threshold in earlier runs is rotated before the
  // first tick.
  if (GetSharedLogFile()->IsValid()) {
    LogRotator start_up_rotator(log_path);
    start_up_rotator.RotateIfNeeded();
  }

  static base::NoDestructor<LogRotator> rotator(log_path);
  static base::NoDestructor<base::RepeatingTimer> rotation_timer;
  // Each tick posts a new check, whether or not the previous one has finished;
  // the rotator's lock serialises them.
  rotation_timer->Start(
      FROM_HERE, kLogRotationCheckInterval, base::BindRepeating([] {
        base::ThreadPool::PostTask(
            FROM_HERE, {base::TaskPriority::BEST_EFFORT, base::MayBlock()},
            base::BindOnce(&LogRotator::RotateIfNeeded,
                           base::Unretained(rotator.get())));
      }));
}

LogRotator::LogRotator(const base::FilePath& log_path)
    : log_path_(log_path),
      lock_path_(log_path.value() + ".lock"),
      log_file_(GetSharedLogFile()),
      max_size_(kMaxLogFileSize),
      max_backups_(kMaxLogBackups) {}

LogRotator::~LogRotator() = default;

void LogRotator::RotateIfNeeded() {
  // The quick check needs no lock, so a task that finds a small file ends
  // without waiting.
  int64_t quick_size = 0;
  if (!base::GetFileSize(log_path_, &quick_size) ||
      IsBelow(quick_size, max_size_)) {
    return;
  }

  base::AutoLock hold(lock_);
  struct stat live;
  if (stat(log_path_.value().c_str(), &live) != 0 ||
      IsBelow(live.st_size, max_size_)) {
    return;
  }
  // Not emptied since a rotation could not empty it (it has not shrunk since
  // it was last looked at): its lines are in backup 1 already.
  if (untruncated_log_ && untruncated_log_->device == live.st_dev &&
      untruncated_log_->inode == live.st_ino &&
      live.st_size >= untruncated_log_->size) {
    untruncated_log_->size = live.st_size;
    return;
  }
  untruncated_log_.reset();

  if (!lock_file_.IsValid()) {
    lock_file_.Initialize(lock_path_, base::File::FLAG_OPEN_ALWAYS |
                                          base::File::FLAG_READ |
                                          base::File::FLAG_WRITE);
  }
  if (!lock_file_.IsValid())
    return;
  // Another process is rotating; the lock file stays open for the next attempt.
  if (lock_file_.Lock(base::File::LockMode::kExclusive) != base::File::FILE_OK)
    return;

  ShiftBackups();

  if (base::PathExists(log_path_)) {
    const base::FilePath backup = BackupPath(1);
    base::CreateDirectory(backup.DirName());
    // A copy is created readable by its owner alone; a backup is as readable
    // as the log it came from.
    if (base::CopyFile(log_path_, backup)) {
      base::SetPosixFilePermissions(backup,
                                    live.st_mode & base::FILE_PERMISSION_MASK);
    }
  }

  // A handle still on a deleted log would "empty" that one and leave the file
  // at the path full, so it follows the path first.
  struct stat held;
  if (log_file_ && log_file_->IsValid() &&
      (fstat(log_file_->GetPlatformFile(), &held) != 0 ||
       !IsSameFile(held, live))) {
    *log_file_ =
        base::File(log_path_, base::File::FLAG_OPEN | base::File::FLAG_WRITE);
  }
  // Every writer appends, so after the truncation each next line lands at the
  // start of the file.
  int64_t size = 0;
  if (!(log_file_ && log_file_->IsValid() && log_file_->SetLength(0)) &&
      base::GetFileSize(log_path_, &size)) {
    base::File file(log_path_, base::File::FLAG_OPEN | base::File::FLAG_WRITE);
    if (file.IsValid())
      file.SetLength(0);
  }

  // Still full: the copied lines stay in the live log too, so the next ticks
  // leave it alone until it is emptied or replaced.
  struct stat after;
  if (stat(log_path_.value().c_str(), &after) == 0 && IsSameFile(after, live) &&
      after.st_size >= live.st_size) {
    untruncated_log_ =
        UntruncatedLog{static_cast<uint64_t>(after.st_dev),
                       static_cast<uint64_t>(after.st_ino), after.st_size};
  }

  if (lock_file_.IsValid()) {
    lock_file_.Unlock();
    lock_file_.Close();
  }
}

void LogRotator::ShiftBackups() {
  if (max_backups_ < 1)
    return;
  const base::FilePath oldest = BackupPath(max_backups_);
  if (base::PathExists(oldest))
    base::DeleteFile(oldest);
  for (int n = max_backups_ - 1; n >= 1; --n) {
    const base::FilePath backup = BackupPath(n);
    // Move refuses paths that step up through "..".
    if (base::PathExists(backup))
      base::Move(backup, BackupPath(n + 1));
  }
}

base::FilePath LogRotator::BackupPath(int n) const {
  // Appended step by step: g++ 12's optimiser takes a literal joined to a
  // temporary string for an overlapping copy.
  std::string extension = ".";
  extension += std::to_string(n);
  return log_path_.AddExtensionASCII(extension);
}

}  // namespace zelk
