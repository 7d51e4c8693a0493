/*
 * Handles a process by its pid: signals it, waits for it and decodes how it ended. Terminate
 * builds on the wait functions, and these reap the child with waitpid, so its exit status can be
 * collected once and later waits return false. A Process owns nothing in the kernel; closing or
 * destroying it neither stops nor reaps the child. A flag marks the current process, which can be
 * neither terminated nor waited for here.
 */
#include "base/process/process.h"

#include <errno.h>
#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <utility>

#include "base/files/scoped_file.h"

namespace base {

namespace {

// Decodes a wait status the way the platform reports it.
bool ExitCodeFromStatus(int status, int* exit_code) {
  // Death by a signal still counts as a successful wait, with -1 as the code.
  if (WIFSIGNALED(status)) {
    if (exit_code) {
      *exit_code = -1;
    }
    return true;
  }
  if (WIFEXITED(status)) {
    if (exit_code) {
      *exit_code = WEXITSTATUS(status);
    }
    return true;
  }
  return false;
}

// A descriptor that becomes readable when the process exits, where the kernel
// offers one.
ScopedFD OpenPidFd(pid_t pid) {
#if defined(SYS_pidfd_open)
  // A failed call returns -1, which makes the ScopedFD invalid and sends the caller to its timed
  // pauses.
  return ScopedFD(static_cast<int>(::syscall(SYS_pidfd_open, pid, 0)));
#else
  (void)pid;
  return ScopedFD();
#endif
}

}  // namespace

Process::Process(ProcessHandle handle) : process_(handle) {}

// The source ends up empty, so two objects do not both claim the process after a move.
Process::Process(Process&& other) noexcept
    : process_(std::exchange(other.process_, kNullProcessHandle)),
      is_current_process_(std::exchange(other.is_current_process_, false)) {}

Process& Process::operator=(Process&& other) noexcept {
  if (this != &other) {
    process_ = std::exchange(other.process_, kNullProcessHandle);
    is_current_process_ = std::exchange(other.is_current_process_, false);
  }
  return *this;
}

Process::~Process() = default;

// static
Process Process::Current() {
  Process process(GetCurrentProcessHandle());
  process.is_current_process_ = true;
  return process;
}

// static
Process Process::Open(ProcessId pid) {
  // Gives this process's own pid the current flag, which Terminate and the waits test.
  if (pid == GetCurrentProcId()) {
    return Current();
  }
  return Process(pid);
}

// Tells only that a handle is held: a process that has exited and been reaped still counts as
// valid.
bool Process::IsValid() const {
  return process_ != kNullProcessHandle;
}

ProcessHandle Process::Handle() const {
  return process_;
}

Process Process::Duplicate() const {
  if (is_current()) {
    return Current();
  }
  // Both objects hold the same pid, so whichever waits first takes the exit status.
  return Process(process_);
}

ProcessId Process::Pid() const {
  return IsValid() ? GetProcId(process_) : kNullProcessId;
}

bool Process::is_current() const {
  return is_current_process_;
}

void Process::Close() {
  process_ = kNullProcessHandle;
  is_current_process_ = false;
}

// The exit code is ignored because a signal cannot carry one. Without wait, true means only that
// SIGTERM was sent.
bool Process::Terminate(int /*exit_code*/, bool wait) const {
  if (!IsValid() || is_current()) {
    return false;
  }
  bool did_terminate = ::kill(process_, SIGTERM) == 0;
  if (wait && did_terminate) {
    // SIGTERM leaves the process up to 60 seconds to finish by itself; SIGKILL follows if this
    // wait fails.
    if (WaitForExitWithTimeout(Seconds(60), nullptr)) {
      return true;
    }
    did_terminate = ::kill(process_, SIGKILL) == 0;
    if (did_terminate) {
      return WaitForExit(nullptr);
    }
  }
  return did_terminate;
}

bool Process::WaitForExit(int* exit_code) const {
  return WaitForExitWithTimeout(TimeDelta::Max(), exit_code);
}

bool Process::WaitForExitWithTimeout(TimeDelta timeout, int* exit_code) const {
  if (!IsValid() || is_current()) {
    return false;
  }
  int status = 0;
  // The endless wait blocks in waitpid and so never adds the maximum delta to the clock, which
  // would overflow.
  if (timeout.is_max()) {
    pid_t result;
    do {
      result = ::waitpid(process_, &status, 0);
    } while (result == -1 && errno == EINTR);
    return result == process_ && ExitCodeFromStatus(status, exit_code);
  }

  using Clock = std::chrono::steady_clock;
  // A negative timeout counts as 0, which still checks the child once.
  const Clock::time_point deadline =
      Clock::now() +
      std::chrono::microseconds(std::max<int64_t>(timeout.InMicroseconds(), 0));
  ScopedFD pidfd = OpenPidFd(process_);
  // Without a pid descriptor, check back after a growing pause.
  std::chrono::milliseconds pause(1);
  for (;;) {
    // Checked before the deadline, so a child that has already exited is reaped even with no time
    // left.
    const pid_t result = ::waitpid(process_, &status, WNOHANG);
    if (result == process_) {
      return ExitCodeFromStatus(status, exit_code);
    }
    if (result == -1 && errno != EINTR) {
      return false;  // Not a child of this process (or already reaped).
    }
    const Clock::duration remaining = deadline - Clock::now();
    if (remaining <= Clock::duration::zero()) {
      return false;
    }
    // Rounded up: 0.4 ms left becomes 1 ms, where rounding down to 0 would make the loop spin.
    const auto remaining_ms =
        std::chrono::ceil<std::chrono::milliseconds>(remaining);
    if (pidfd.is_valid()) {
      // The result of poll is not needed, since the next round asks waitpid again whether it woke
      // for an exit, a timeout or a signal.
      struct pollfd poll_fd = {pidfd.get(), POLLIN, 0};
      ::poll(
          &poll_fd, 1,
          static_cast<int>(std::min<int64_t>(remaining_ms.count(), INT_MAX)));
    } else {
      const auto sleep_for = std::min(pause, remaining_ms);
      struct timespec pause_time = {
          static_cast<time_t>(sleep_for.count() / 1000),
          static_cast<long>((sleep_for.count() % 1000) * 1000000)};
      ::nanosleep(&pause_time, nullptr);
      // The pauses run 1, 2, 4, 8, 16, 32 and then 50 ms, which limits how late an exit is
      // noticed.
      pause = std::min(pause * 2, std::chrono::milliseconds(50));
    }
  }
}

}  // namespace base
