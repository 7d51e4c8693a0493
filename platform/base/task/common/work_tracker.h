// Internal to base: counts, process-wide, the tasks that are ready to run or
// running in every task queue, so a TaskEnvironment can tell when every
// sequence is idle. The queue of the environment's main thread is counted
// apart, since the main thread itself does the waiting.
#ifndef BASE_TASK_COMMON_WORK_TRACKER_H_
#define BASE_TASK_COMMON_WORK_TRACKER_H_

#include <condition_variable>
#include <cstdint>
#include <mutex>

#include "base/no_destructor.h"
#include "base/sequence_token.h"
#include "base/time/time.h"

namespace base::internal {

class WorkTracker {
 public:
  static WorkTracker& Get();

  WorkTracker(const WorkTracker&) = delete;
  WorkTracker& operator=(const WorkTracker&) = delete;

  // |count| tasks of |token|'s queue became ready (negative: ready tasks were
  // dropped).
  void OnTasksReady(const SequenceToken& token, int64_t count);
  // A ready task of |token|'s queue started running.
  void OnTaskStarted(const SequenceToken& token);
  // A running task of |token|'s queue finished (or was discarded).
  void OnTaskFinished(const SequenceToken& token);

  // Which queue is the TaskEnvironment's main queue (an invalid token: none).
  void SetMainSequence(const SequenceToken& token);

  enum class WaitResult { kMainHasWork, kOthersIdle, kTimedOut };
  // Waits until the main queue has a ready task or nothing outside it is ready
  // or running. Waits at most until |real_deadline| (real time;
  // TimeTicks::Max() for no limit).
  WaitResult WaitForMainWorkOrOthersIdle(TimeTicks real_deadline);
  // Waits until the main queue has a ready task (or the deadline passes);
  // returns whether it has.
  bool WaitForMainWork(TimeTicks real_deadline);

  bool OthersIdle();

 private:
  friend class base::NoDestructor<WorkTracker>;
  WorkTracker();

  void NotifyLocked();

  std::mutex mutex_;
  std::condition_variable cv_;
  int waiters_ = 0;
  SequenceToken main_token_;
  // Ready plus running tasks in every queue, and in the main queue alone.
  int64_t active_ = 0;
  int64_t main_active_ = 0;
  int64_t main_ready_ = 0;
};

}  // namespace base::internal

#endif  // BASE_TASK_COMMON_WORK_TRACKER_H_
