/*
 * Keeps task counts under one mutex and lets a thread block until they show main-queue work or
 * nothing active elsewhere. A task is counted when it becomes ready, leaves main_ready_ when it
 * starts and active_ when it finishes, so callers must report those steps in that order. Becoming
 * ready and finishing wake the waiters, which test their condition again under the lock.
 */
#include "base/task/common/work_tracker.h"

#include <algorithm>
#include <chrono>

#include "base/check.h"
#include "base/no_destructor.h"
#include "base/time/time_override.h"

namespace base::internal {

namespace {

// Waits on |cv| until |done| holds or |real_deadline| passes; returns |done|'s
// last value.
template <typename Predicate>
bool WaitUntil(std::condition_variable& cv,
               std::unique_lock<std::mutex>& lock,
               TimeTicks real_deadline,
               Predicate done) {
  while (!done()) {
    if (real_deadline.is_max()) {
      cv.wait(lock);
      continue;
    }
    // Uses the real clock, so mock time cannot stretch or cut the deadline.
    const TimeDelta remaining =
        real_deadline - subtle::TimeTicksNowIgnoringOverride();
    if (!remaining.is_positive()) {
      return done();
    }
    // Each wait is capped at an hour and the loop works out the rest: 90 minutes becomes waits of
    // 60 and 30.
    cv.wait_for(lock, std::chrono::microseconds(
                          std::min(remaining, Hours(1)).InMicroseconds()));
  }
  return true;
}

}  // namespace

// static
WorkTracker& WorkTracker::Get() {
  static NoDestructor<WorkTracker> tracker;
  return *tracker;
}

WorkTracker::WorkTracker() = default;

void WorkTracker::OnTasksReady(const SequenceToken& token, int64_t count) {
  std::lock_guard<std::mutex> lock(mutex_);
  active_ += count;
  if (token == main_token_) {
    main_active_ += count;
    main_ready_ += count;
  }
  DCHECK_GE(active_, 0);
  NotifyLocked();
}

void WorkTracker::OnTaskStarted(const SequenceToken& token) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (token == main_token_) {
    // The task is still active, so only the ready count drops; that can satisfy neither wait,
    // hence no notify.
    --main_ready_;
  }
}

void WorkTracker::OnTaskFinished(const SequenceToken& token) {
  std::lock_guard<std::mutex> lock(mutex_);
  --active_;
  if (token == main_token_) {
    --main_active_;
  }
  DCHECK_GE(active_, 0);
  NotifyLocked();
}

void WorkTracker::SetMainSequence(const SequenceToken& token) {
  std::lock_guard<std::mutex> lock(mutex_);
  // The main queue is empty when it is (un)registered: it was just made, or was
  // just shut down.
  main_token_ = token;
  main_active_ = 0;
  main_ready_ = 0;
}

WorkTracker::WaitResult WorkTracker::WaitForMainWorkOrOthersIdle(
    TimeTicks real_deadline) {
  std::unique_lock<std::mutex> lock(mutex_);
  ++waiters_;
  const bool done = WaitUntil(cv_, lock, real_deadline, [this] {
    // With active_ 3 and main_active_ 1, two tasks remain elsewhere and the wait goes on.
    return main_ready_ > 0 || active_ == main_active_;
  });
  --waiters_;
  // Both conditions can hold at once; main-queue work takes priority.
  if (main_ready_ > 0) {
    return WaitResult::kMainHasWork;
  }
  return done ? WaitResult::kOthersIdle : WaitResult::kTimedOut;
}

bool WorkTracker::WaitForMainWork(TimeTicks real_deadline) {
  std::unique_lock<std::mutex> lock(mutex_);
  ++waiters_;
  const bool done =
      WaitUntil(cv_, lock, real_deadline, [this] { return main_ready_ > 0; });
  --waiters_;
  return done;
}

bool WorkTracker::OthersIdle() {
  std::lock_guard<std::mutex> lock(mutex_);
  return active_ == main_active_;
}

void WorkTracker::NotifyLocked() {
  // waiters_ changes only under the mutex, so skipping the notify cannot miss a waiter.
  if (waiters_ > 0) {
    cv_.notify_all();
  }
}

}  // namespace base::internal
