// Mirrors the platform's base::ConditionVariable: waits on a base::Lock that
// the caller holds. TimedWait() waits real time (mock time does not shorten
// it). Spurious wake-ups are possible, as in the platform: callers re-check
// their condition in a loop.
#ifndef BASE_SYNCHRONIZATION_CONDITION_VARIABLE_H_
#define BASE_SYNCHRONIZATION_CONDITION_VARIABLE_H_

#include <condition_variable>

#include "base/synchronization/lock.h"
#include "base/time/time.h"

namespace base {

class ConditionVariable {
 public:
  explicit ConditionVariable(Lock* user_lock);
  ConditionVariable(const ConditionVariable&) = delete;
  ConditionVariable& operator=(const ConditionVariable&) = delete;
  ~ConditionVariable();

  // Releases the lock while waiting; holds it again on return.
  void Wait();
  void TimedWait(const TimeDelta& max_time);

  void Broadcast();
  void Signal();

 private:
  Lock* const user_lock_;
  std::condition_variable_any cv_;
};

}  // namespace base

#endif  // BASE_SYNCHRONIZATION_CONDITION_VARIABLE_H_
