#include "base/synchronization/condition_variable.h"

#include <chrono>
#include <mutex>

namespace base {

namespace {

// Adapts a held base::Lock to the BasicLockable interface, keeping its holder
// record right while the condition variable releases and retakes the mutex.
class HeldLockAdapter {
 public:
  explicit HeldLockAdapter(Lock* lock) : lock_(lock) {}
  void lock() { lock_->Acquire(); }
  void unlock() { lock_->Release(); }

 private:
  Lock* lock_;
};

}  // namespace

ConditionVariable::ConditionVariable(Lock* user_lock) : user_lock_(user_lock) {}

ConditionVariable::~ConditionVariable() = default;

void ConditionVariable::Wait() {
  user_lock_->AssertAcquired();
  HeldLockAdapter adapter(user_lock_);
  cv_.wait(adapter);
}

void ConditionVariable::TimedWait(const TimeDelta& max_time) {
  user_lock_->AssertAcquired();
  if (max_time.is_max()) {
    Wait();
    return;
  }
  HeldLockAdapter adapter(user_lock_);
  cv_.wait_for(adapter, std::chrono::microseconds(
                            std::max<int64_t>(0, max_time.InMicroseconds())));
}

void ConditionVariable::Broadcast() {
  cv_.notify_all();
}

void ConditionVariable::Signal() {
  cv_.notify_one();
}

}  // namespace base
