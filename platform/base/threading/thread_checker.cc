/*
 * Compares the calling thread's id with a remembered one, under a mutex so that any thread may
 * ask.
 */
#include "base/threading/thread_checker.h"

namespace base {

ThreadChecker::ThreadChecker() : bound_(PlatformThread::CurrentId()) {}

ThreadChecker::~ThreadChecker() = default;

bool ThreadChecker::CalledOnValidThread() const {
  std::lock_guard<std::mutex> lock(lock_);
  const PlatformThreadId current = PlatformThread::CurrentId();
  // Detached: the first caller becomes the owner, even through this const method.
  if (bound_ == kInvalidThreadId) {
    bound_ = current;
  }
  return bound_ == current;
}

void ThreadChecker::DetachFromThread() {
  std::lock_guard<std::mutex> lock(lock_);
  bound_ = kInvalidThreadId;
}

}  // namespace base
