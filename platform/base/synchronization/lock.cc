/*
 * Wraps a std::mutex and records the holding thread, so that releasing and asserting can compare
 * the holder with the caller. The record is written only while the mutex is held.
 */
#include "base/synchronization/lock.h"

#include "base/check.h"

namespace base {

Lock::Lock() = default;

Lock::~Lock() {
  DCHECK_EQ(owner_.load(std::memory_order_relaxed), kInvalidThreadId)
      << "Lock destroyed while held";
}

void Lock::Acquire() {
  mutex_.lock();
  owner_.store(PlatformThread::CurrentId(), std::memory_order_relaxed);
}

void Lock::Release() {
  DCHECK_EQ(owner_.load(std::memory_order_relaxed), PlatformThread::CurrentId())
      << "Lock released by a thread that does not hold it";
  // Cleared before unlocking: afterwards the next holder may have stored its own id, which this
  // store would wipe out.
  owner_.store(kInvalidThreadId, std::memory_order_relaxed);
  mutex_.unlock();
}

bool Lock::Try() {
  if (!mutex_.try_lock()) {
    return false;
  }
  owner_.store(PlatformThread::CurrentId(), std::memory_order_relaxed);
  return true;
}

void Lock::AssertAcquired() const {
  // Relaxed order is enough, since a thread finds its own id here only if it stored it itself.
  CHECK_EQ(owner_.load(std::memory_order_relaxed), PlatformThread::CurrentId())
      << "Lock not held by the calling thread";
}

}  // namespace base
