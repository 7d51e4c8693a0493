// Mirrors the platform's base::WaitableEvent: a manual- or auto-reset event.
// Wait() blocks until signalled; TimedWait() waits at most the given real time
// (mock time does not shorten it) and returns whether the event was signalled.
// For an auto-reset event a successful wait, and IsSignaled() when it returns
// true, reset the event. The event may be destroyed as soon as a wait on it
// returns, even while the signalling thread is still inside Signal(). Leaves
// out WaitMany and the watcher.
#ifndef BASE_SYNCHRONIZATION_WAITABLE_EVENT_H_
#define BASE_SYNCHRONIZATION_WAITABLE_EVENT_H_

#include <condition_variable>
#include <mutex>

#include "base/time/time.h"

namespace base {

class WaitableEvent {
 public:
  enum class ResetPolicy { MANUAL, AUTOMATIC };
  enum class InitialState { SIGNALED, NOT_SIGNALED };

  explicit WaitableEvent(
      ResetPolicy reset_policy = ResetPolicy::MANUAL,
      InitialState initial_state = InitialState::NOT_SIGNALED);
  WaitableEvent(const WaitableEvent&) = delete;
  WaitableEvent& operator=(const WaitableEvent&) = delete;
  ~WaitableEvent();

  void Reset();
  void Signal();
  bool IsSignaled();
  void Wait();
  // A zero or negative delta only looks; TimeDelta::Max() waits without limit.
  bool TimedWait(TimeDelta wait_delta);

 private:
  // Consumes the signal of an auto-reset event. Called with mutex_ held and
  // signaled_ true.
  void ConsumeSignalLocked();

  const ResetPolicy reset_policy_;
  std::mutex mutex_;
  std::condition_variable cv_;
  bool signaled_;
};

}  // namespace base

#endif  // BASE_SYNCHRONIZATION_WAITABLE_EVENT_H_
