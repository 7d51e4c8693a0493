// Size-based rotation of the product log. The browser process checks the live
// log every 10 seconds; once it has reached 10 MiB its content becomes backup 1
// of four numbered backups and the live log is emptied, while every process
// goes on appending to it.
#ifndef ZELK_LOG_ROTATOR_H_
#define ZELK_LOG_ROTATOR_H_

#include <cstdint>
#include <optional>

#include "base/files/file.h"
#include "base/files/file_path.h"
#include "base/memory/raw_ptr.h"
#include "base/synchronization/lock.h"
#include "base/thread_annotations.h"
#include "base/time/time.h"

namespace zelk {

// The live log is rotated when its size is at least this.
inline constexpr int64_t kMaxLogFileSize = 10 * 1024 * 1024;
inline constexpr int kMaxLogBackups = 4;
inline constexpr base::TimeDelta kLogRotationCheckInterval = base::Seconds(10);

// Starts the rotation of the product log: rotates a log that grew past the
// threshold in earlier runs at once, then checks every
// kLogRotationCheckInterval on the thread pool. Called once, on the browser
// process's UI thread, near the end of the browser's start-up.
void init_log_rotation();

// Rotates the live log when it is due, keeping backups "<log>.1" (newest) to
// "<log>.4". Two processes never rotate one log at the same time: a rotation
// holds a POSIX record lock on "<log>.lock". A log that a rotation could not
// empty is not rotated again until it has been emptied or replaced.
class LogRotator {
 public:
  explicit LogRotator(const base::FilePath& log_path);
  LogRotator(const LogRotator&) = delete;
  LogRotator& operator=(const LogRotator&) = delete;
  ~LogRotator();

  // One check, and a rotation when due. Blocking file work. While the log is
  // small it costs one file-status call; nothing else is touched.
  void RotateIfNeeded();

  // Moves each backup up by one, dropping the oldest.
  void ShiftBackups();

  // The path of backup `n`: the log path with "." and `n` added.
  base::FilePath BackupPath(int n) const;

  // Truncates through `log_file` in place of the process-wide handle.
  void SetLogFileForTesting(base::File* log_file) { log_file_ = log_file; }

 private:
  base::FilePath log_path_;
  base::FilePath lock_path_;
  // The process-wide handle on the live log; not owned.
  raw_ptr<base::File> log_file_;
  // Open only during a rotation, or between attempts while another process
  // holds the lock.
  base::File lock_file_;
  int64_t max_size_;
  int32_t max_backups_;
  // One rotation of this rotator at a time.
  base::Lock lock_;

  // The live log as a rotation left it when it could not be emptied: backup 1
  // already holds its lines, so rotating it again would only push real
  // backups out of the chain. Cleared once the file is emptied or replaced.
  struct UntruncatedLog {
    uint64_t device;
    uint64_t inode;
    int64_t size;
  };
  std::optional<UntruncatedLog> untruncated_log_ GUARDED_BY(lock_);
};

}  // namespace zelk

#endif  // ZELK_LOG_ROTATOR_H_
