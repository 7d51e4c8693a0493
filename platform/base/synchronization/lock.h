// Mirrors the platform's base::Lock, base::AutoLock and base::AutoUnlock: a
// non-recursive mutex (std::mutex underneath) that knows its holder, so
// AssertAcquired() can check it.
#ifndef BASE_SYNCHRONIZATION_LOCK_H_
#define BASE_SYNCHRONIZATION_LOCK_H_

#include <atomic>
#include <mutex>

#include "base/thread_annotations.h"
#include "base/threading/platform_thread.h"

namespace base {

class LOCKABLE Lock {
 public:
  Lock();
  Lock(const Lock&) = delete;
  Lock& operator=(const Lock&) = delete;
  ~Lock();

  void Acquire() EXCLUSIVE_LOCK_FUNCTION();
  void Release() UNLOCK_FUNCTION();
  // Acquires the lock when it is free and returns whether it did.
  bool Try() EXCLUSIVE_TRYLOCK_FUNCTION(true);

  // CHECKs that the calling thread holds the lock.
  void AssertAcquired() const ASSERT_EXCLUSIVE_LOCK();

 private:
  friend class ConditionVariable;

  std::mutex mutex_;
  std::atomic<PlatformThreadId> owner_{kInvalidThreadId};
};

class SCOPED_LOCKABLE AutoLock {
 public:
  explicit AutoLock(Lock& lock) EXCLUSIVE_LOCK_FUNCTION(lock) : lock_(lock) {
    lock_.Acquire();
  }
  AutoLock(const AutoLock&) = delete;
  AutoLock& operator=(const AutoLock&) = delete;
  ~AutoLock() UNLOCK_FUNCTION() { lock_.Release(); }

 private:
  Lock& lock_;
};

// Releases a held lock for its scope and takes it again at the end.
class AutoUnlock {
 public:
  explicit AutoUnlock(Lock& lock) : lock_(lock) {
    lock_.AssertAcquired();
    lock_.Release();
  }
  AutoUnlock(const AutoUnlock&) = delete;
  AutoUnlock& operator=(const AutoUnlock&) = delete;
  ~AutoUnlock() { lock_.Acquire(); }

 private:
  Lock& lock_;
};

}  // namespace base

#endif  // BASE_SYNCHRONIZATION_LOCK_H_
