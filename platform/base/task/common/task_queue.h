// Internal to base: the queue of one sequence, shared by every kind of task
// runner here (thread loops, thread-pool sequences). Holds ready tasks in FIFO
// order and delayed tasks ordered by run time, then posting order. A delayed
// task becomes ready once TimeTicks::Now() (the mock clock under a mock-time
// TaskEnvironment) reaches its run time; the DelayedTaskManager wakes the queue
// then. Thread-safe. Tasks are destroyed outside the queue's lock, so a task's
// destructor may post.
#ifndef BASE_TASK_COMMON_TASK_QUEUE_H_
#define BASE_TASK_COMMON_TASK_QUEUE_H_

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <queue>
#include <vector>

#include "base/location.h"
#include "base/pending_task.h"
#include "base/sequence_token.h"
#include "base/time/time.h"

namespace base {

class SequencedTaskRunner;

namespace internal {

class TaskQueue {
 public:
  // Told, outside the queue's lock, when the queue goes from no ready task to
  // some.
  class Delegate {
   public:
    virtual void OnTaskQueueReady() = 0;

   protected:
    virtual ~Delegate() = default;
  };

  // |owner| is the runner that embeds the queue (kept alive by the
  // DelayedTaskManager while a wake-up is pending). |owner_tag| groups queues
  // (e.g. by thread pool) for bulk operations.
  TaskQueue(SequencedTaskRunner* owner,
            Delegate* delegate,
            const void* owner_tag = nullptr);
  TaskQueue(const TaskQueue&) = delete;
  TaskQueue& operator=(const TaskQueue&) = delete;
  ~TaskQueue();

  const SequenceToken& token() const { return token_; }
  const void* owner_tag() const { return owner_tag_; }

  // Returns false, and destroys the task, when the queue is shut down.
  bool Post(const Location& from_here, OnceClosure task, TimeDelta delay);

  // Takes the next ready task, first making due delayed tasks ready. The task
  // counts as running until DidRunTask().
  std::optional<PendingTask> TakeTask();
  void DidRunTask();

  bool HasReadyTask();
  // Blocks until a ready task is present (due delayed tasks are made ready by
  // the manager) or the real-time deadline passes; returns whether one is
  // present.
  bool WaitForReadyTask(TimeTicks real_deadline);

  // Makes due delayed tasks ready and asks for the next wake-up. Called by the
  // manager.
  void OnDelayedWakeUp();

  std::optional<TimeTicks> NextDelayedRunTime();
  size_t PendingTaskCount();
  bool HasPendingImmediateTask();

  // Destroys every pending task; with |reject_new| the queue also refuses later
  // posts for good.
  void DropAllTasks(bool reject_new);
  // Destroys the delayed tasks only.
  void DropDelayedTasks();

 private:
  struct DelayedOrder {
    bool operator()(const PendingTask& a, const PendingTask& b) const {
      if (a.delayed_run_time != b.delayed_run_time) {
        return a.delayed_run_time > b.delayed_run_time;
      }
      return a.sequence_num > b.sequence_num;
    }
  };
  using DelayedQueue =
      std::priority_queue<PendingTask, std::vector<PendingTask>, DelayedOrder>;

  // Moves due delayed tasks to the ready queue; returns how many moved.
  int64_t MoveDueDelayedTasksLocked(TimeTicks now);
  void ScheduleWakeUp(TimeTicks run_time);

  SequencedTaskRunner* const owner_;
  Delegate* const delegate_;
  const void* const owner_tag_;
  const SequenceToken token_;

  std::mutex mutex_;
  std::condition_variable ready_cv_;
  std::deque<PendingTask> ready_;
  DelayedQueue delayed_;
  uint64_t next_sequence_num_ = 0;
  bool shut_down_ = false;
};

}  // namespace internal
}  // namespace base

#endif  // BASE_TASK_COMMON_TASK_QUEUE_H_
