// Mirrors the platform's base::Process on POSIX: a move-only reference to a
// process by id, which can wait for a child to exit (reaping it) and terminate
// it. An exit by signal is reported as exit code -1, as in the platform.
// Destroying or closing a Process neither kills nor reaps the process. Waiting
// works only for children of this process. Pid() of an invalid Process is
// kNullProcessId rather than a failed check. Timeouts are measured on the real
// monotonic clock, not on mocked time. Leaves out priorities, process info
// queries and Windows handles.
#ifndef BASE_PROCESS_PROCESS_H_
#define BASE_PROCESS_PROCESS_H_

#include "base/process/process_handle.h"
#include "base/time/time.h"

namespace base {

class Process {
 public:
  explicit Process(ProcessHandle handle = kNullProcessHandle);
  Process(Process&& other) noexcept;
  Process& operator=(Process&& other) noexcept;
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;
  ~Process();

  static Process Current();
  static Process Open(ProcessId pid);

  bool IsValid() const;
  ProcessHandle Handle() const;
  Process Duplicate() const;
  ProcessId Pid() const;
  bool is_current() const;

  // Forgets the process (it keeps running).
  void Close();

  // Sends SIGTERM. With `wait`, waits up to a minute for the exit, then sends
  // SIGKILL and waits for that. `exit_code` is not used on POSIX, as in the
  // platform.
  bool Terminate(int exit_code, bool wait) const;

  // Waits for the child to exit and reaps it; `*exit_code` (if not null) gets
  // its status.
  bool WaitForExit(int* exit_code) const;
  // As WaitForExit, but gives up (returning false) after `timeout`.
  bool WaitForExitWithTimeout(TimeDelta timeout, int* exit_code) const;

 private:
  ProcessHandle process_;
  bool is_current_process_ = false;
};

}  // namespace base

#endif  // BASE_PROCESS_PROCESS_H_
