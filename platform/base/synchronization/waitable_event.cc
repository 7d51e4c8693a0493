/*
 * Implements the event as one flag guarded by a mutex, with a condition variable for blocked
 * threads. Signalling sets the flag and wakes waiters; a successful wait or query then passes
 * through ConsumeSignalLocked(), which clears the flag for an automatic event.
 */
#include "base/synchronization/waitable_event.h"

#include <chrono>

namespace base {

WaitableEvent::WaitableEvent(ResetPolicy reset_policy,
                             InitialState initial_state)
    : reset_policy_(reset_policy),
      signaled_(initial_state == InitialState::SIGNALED) {}

WaitableEvent::~WaitableEvent() = default;

void WaitableEvent::Reset() {
  std::lock_guard<std::mutex> lock(mutex_);
  signaled_ = false;
}

void WaitableEvent::Signal() {
  std::lock_guard<std::mutex> lock(mutex_);
  signaled_ = true;
  // Notified under the mutex: a waiter cannot return (and destroy the event)
  // before Signal() has stopped touching the condition variable.
  if (reset_policy_ == ResetPolicy::AUTOMATIC) {
    // One waiter is enough, as it clears the flag for the rest. Signals are not counted: two in a
    // row with nobody waiting let one later wait through.
    cv_.notify_one();
  } else {
    cv_.notify_all();
  }
}

bool WaitableEvent::IsSignaled() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!signaled_) {
    return false;
  }
  ConsumeSignalLocked();
  return true;
}

void WaitableEvent::Wait() {
  std::unique_lock<std::mutex> lock(mutex_);
  // The predicate covers spurious wake-ups and a signal that came before the wait.
  cv_.wait(lock, [this] { return signaled_; });
  ConsumeSignalLocked();
}

bool WaitableEvent::TimedWait(TimeDelta wait_delta) {
  if (wait_delta.is_max()) {
    Wait();
    return true;
  }
  std::unique_lock<std::mutex> lock(mutex_);
  const auto timeout = std::chrono::microseconds(
      std::max<int64_t>(0, wait_delta.InMicroseconds()));
  // The flag is tested before sleeping, so a delta of -5 ms, clamped to 0, still succeeds on a
  // signalled event.
  if (!cv_.wait_for(lock, timeout, [this] { return signaled_; })) {
    return false;
  }
  ConsumeSignalLocked();
  return true;
}

void WaitableEvent::ConsumeSignalLocked() {
  if (reset_policy_ == ResetPolicy::AUTOMATIC) {
    signaled_ = false;
  }
}

}  // namespace base
