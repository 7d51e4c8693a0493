/*
 * Holds one sequence's tasks in two stores: a ready list run in order, and a priority queue of
 * delayed tasks that move to the ready list when due. Posting reports new ready work to the
 * delegate, and the consumer pairs each task from TakeTask() with a call to DidRunTask(). The work
 * tracker's counts change under the same mutex as the ready list, so the two agree. Calls to the
 * delegate and to the delayed task manager are made after the mutex is released.
 */
#include "base/task/common/task_queue.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include "base/check.h"
#include "base/task/common/delayed_task_manager.h"
#include "base/task/common/work_tracker.h"
#include "base/task/sequenced_task_runner.h"
#include "base/time/time_override.h"

namespace base::internal {

TaskQueue::TaskQueue(SequencedTaskRunner* owner,
                     Delegate* delegate,
                     const void* owner_tag)
    : owner_(owner),
      delegate_(delegate),
      owner_tag_(owner_tag),
      token_(SequenceToken::Create()) {}

TaskQueue::~TaskQueue() {
  // New tasks are refused because destroying a task's bound state may post back to this queue,
  // which is on its way out.
  DropAllTasks(/*reject_new=*/true);
}

bool TaskQueue::Post(const Location& from_here,
                     OnceClosure task,
                     TimeDelta delay) {
  CHECK(task) << "posting a null task from " << from_here.ToString();
  bool became_ready = false;
  std::optional<TimeTicks> wake_up;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (shut_down_) {
      // |task| is destroyed when this returns, outside the lock.
      return false;
    }
    PendingTask pending(from_here, std::move(task));
    pending.sequence_num = next_sequence_num_++;
    // A zero or negative delay makes the task immediate.
    if (delay.is_positive()) {
      pending.delayed_run_time = TimeTicks::Now() + delay;
      // Only a new earliest task needs a wake-up. With one due in 50 ms, a task due in 80 ms
      // schedules nothing, since OnDelayedWakeUp() arranges the next one; a task due in 20 ms
      // does.
      const bool earliest =
          delayed_.empty() ||
          pending.delayed_run_time < delayed_.top().delayed_run_time;
      if (earliest) {
        wake_up = pending.delayed_run_time;
      }
      delayed_.push(std::move(pending));
    } else {
      // The delegate hears only of the change from empty to non-empty; later posts join work it
      // already knows about.
      became_ready = ready_.empty();
      ready_.push_back(std::move(pending));
      // Counted before the mutex is released, so no consumer can report the task started before it
      // was reported ready.
      WorkTracker::Get().OnTasksReady(token_, 1);
      ready_cv_.notify_all();
    }
  }
  // The manager locks this queue's mutex while holding its own, so calling it with ours held could
  // deadlock.
  if (wake_up) {
    ScheduleWakeUp(*wake_up);
  }
  if (became_ready && delegate_) {
    delegate_->OnTaskQueueReady();
  }
  return true;
}

std::optional<PendingTask> TaskQueue::TakeTask() {
  std::lock_guard<std::mutex> lock(mutex_);
  // A due task can run without waiting for its wake-up. It joins behind the tasks already ready,
  // and the wake-up, when it comes, finds it gone.
  MoveDueDelayedTasksLocked(TimeTicks::Now());
  if (ready_.empty()) {
    return std::nullopt;
  }
  PendingTask task = std::move(ready_.front());
  ready_.pop_front();
  WorkTracker::Get().OnTaskStarted(token_);
  return task;
}

void TaskQueue::DidRunTask() {
  WorkTracker::Get().OnTaskFinished(token_);
}

bool TaskQueue::HasReadyTask() {
  std::lock_guard<std::mutex> lock(mutex_);
  // Looks at the ready list alone; a delayed task that is due but not yet moved does not count.
  return !ready_.empty();
}

bool TaskQueue::WaitForReadyTask(TimeTicks real_deadline) {
  std::unique_lock<std::mutex> lock(mutex_);
  while (ready_.empty()) {
    if (real_deadline.is_max()) {
      ready_cv_.wait(lock);
      continue;
    }
    // Measured on the real clock, because under mock time the overridden clock may stand still and
    // the deadline would not arrive.
    const TimeDelta remaining =
        real_deadline - subtle::TimeTicksNowIgnoringOverride();
    if (!remaining.is_positive()) {
      return false;
    }
    // Capped at an hour to keep the clock arithmetic in range; the loop then recomputes what
    // remains.
    ready_cv_.wait_for(lock,
                       std::chrono::microseconds(
                           std::min(remaining, Hours(1)).InMicroseconds()));
  }
  return true;
}

void TaskQueue::OnDelayedWakeUp() {
  bool became_ready = false;
  std::optional<TimeTicks> next;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    const bool was_empty = ready_.empty();
    const int64_t moved = MoveDueDelayedTasksLocked(TimeTicks::Now());
    became_ready = was_empty && moved > 0;
    // Whatever is left lies in the future, so it gets its own wake-up, even if this one moved
    // nothing because TakeTask() came first.
    if (!delayed_.empty()) {
      next = delayed_.top().delayed_run_time;
    }
  }
  if (next) {
    ScheduleWakeUp(*next);
  }
  if (became_ready && delegate_) {
    delegate_->OnTaskQueueReady();
  }
}

std::optional<TimeTicks> TaskQueue::NextDelayedRunTime() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (delayed_.empty()) {
    return std::nullopt;
  }
  return delayed_.top().delayed_run_time;
}

size_t TaskQueue::PendingTaskCount() {
  std::lock_guard<std::mutex> lock(mutex_);
  return ready_.size() + delayed_.size();
}

bool TaskQueue::HasPendingImmediateTask() {
  std::lock_guard<std::mutex> lock(mutex_);
  return !ready_.empty();
}

void TaskQueue::DropAllTasks(bool reject_new) {
  std::deque<PendingTask> ready;
  DelayedQueue delayed;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (reject_new) {
      shut_down_ = true;
    }
    ready.swap(ready_);
    delayed.swap(delayed_);
    if (!ready.empty()) {
      // Takes back what was reported as ready. With three ready and five delayed tasks this is -3,
      // since delayed ones are not reported until they move.
      WorkTracker::Get().OnTasksReady(token_,
                                      -static_cast<int64_t>(ready.size()));
    }
  }
  // |ready| and |delayed| are destroyed here, outside the lock: a task's bound
  // state may post.
}

void TaskQueue::DropDelayedTasks() {
  DelayedQueue delayed;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // The tasks are destroyed when the method returns, after the mutex is released. Their wake-ups
    // stay in the manager until they fire or are pruned.
    delayed.swap(delayed_);
  }
}

int64_t TaskQueue::MoveDueDelayedTasksLocked(TimeTicks now) {
  int64_t moved = 0;
  // A task due exactly at |now| is included.
  while (!delayed_.empty() && delayed_.top().delayed_run_time <= now) {
    // priority_queue only exposes a const top; the element is removed right
    // after the move.
    ready_.push_back(std::move(const_cast<PendingTask&>(delayed_.top())));
    delayed_.pop();
    ++moved;
  }
  if (moved > 0) {
    WorkTracker::Get().OnTasksReady(token_, moved);
    ready_cv_.notify_all();
  }
  return moved;
}

void TaskQueue::ScheduleWakeUp(TimeTicks run_time) {
  // The reference made here lives in the manager's heap, so the raw queue pointer beside it stays
  // valid until the wake-up is handled.
  DelayedTaskManager::Get().ScheduleWakeUp(
      run_time, scoped_refptr<SequencedTaskRunner>(owner_), this);
}

}  // namespace base::internal
