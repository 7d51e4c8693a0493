#include "zelk/log_rotator.h"

#include <string>

#include "base/files/file_util.h"
#include "base/no_destructor.h"

namespace zelk {
namespace {

bool IsBelow(int64_t size, int64_t max_size) {
  return static_cast<uint64_t>(size) < static_cast<uint64_t>(max_size);
}

// The process-wide handle on the live log, through which a rotation truncates
// it. Never destroyed: pool tasks may still rotate while the process exits.
base::File* GetSharedLogFile() {
  static base::NoDestructor<base::File> shared_log_file;
  return shared_log_file.get();
}

}  // namespace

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
  int64_t size = 0;
  if (!base::GetFileSize(log_path_, &size) || IsBelow(size, max_size_))
    return;

  base::AutoLock hold(lock_);
  if (!base::GetFileSize(log_path_, &size) || IsBelow(size, max_size_))
    return;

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
    base::CopyFile(log_path_, backup);
  }

  // Every writer appends, so after the truncation each next line lands at the
  // start of the file.
  if (!(log_file_ && log_file_->IsValid() && log_file_->SetLength(0)) &&
      base::GetFileSize(log_path_, &size)) {
    base::File file(log_path_, base::File::FLAG_OPEN | base::File::FLAG_WRITE);
    if (file.IsValid())
      file.SetLength(0);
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
  return log_path_.AddExtensionASCII("." + std::to_string(n));
}

}  // namespace zelk
