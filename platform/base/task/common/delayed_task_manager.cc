/*
 * Keeps a heap of wake-ups ordered by time and calls OnDelayedWakeUp() on each queue whose time
 * has come. Due entries are taken out under the mutex and acted on after it is released, either by
 * the service thread in real time or by ProcessDueWakeUps(). The lock order is this manager's
 * mutex first, then a queue's, because some methods query queues while holding it; a queue must
 * not call in here with its own mutex held.
 */
#include "base/task/common/delayed_task_manager.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include "base/no_destructor.h"
#include "base/task/common/task_queue.h"
#include "base/task/sequenced_task_runner.h"
#include "base/threading/platform_thread.h"

namespace base::internal {

// static
DelayedTaskManager& DelayedTaskManager::Get() {
  // Never destroyed, so the detached service thread cannot outlive it.
  static NoDestructor<DelayedTaskManager> manager;
  return *manager;
}

DelayedTaskManager::DelayedTaskManager() = default;

void DelayedTaskManager::ScheduleWakeUp(
    TimeTicks when,
    scoped_refptr<SequencedTaskRunner> owner,
    TaskQueue* queue) {
  std::lock_guard<std::mutex> lock(mutex_);
  // The order number breaks ties: of two wake-ups for the same time, the one scheduled first comes
  // out first.
  heap_.push_back(WakeUp{when, next_order_++, std::move(owner), queue});
  std::push_heap(heap_.begin(), heap_.end(), Later());
  if (!service_started_) {
    service_started_ = true;
    // Never joined: it lives as long as the process, like the manager itself.
    std::thread(&DelayedTaskManager::ServiceThreadMain, this).detach();
  }
  // The new wake-up may be earlier than the one the service thread sleeps for, so it has to work
  // out its wait again.
  cv_.notify_all();
}

void DelayedTaskManager::ProcessDueWakeUps() {
  std::vector<WakeUp> due;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    due = TakeDueLocked(TimeTicks::Now());
  }
  // Outside the lock: waking a queue may schedule its next wake-up, and
  // dropping the last reference to a runner destroys its tasks.
  for (WakeUp& wake_up : due) {
    wake_up.queue->OnDelayedWakeUp();
  }
}

std::optional<TimeTicks> DelayedTaskManager::NextDelayedRunTime() {
  std::lock_guard<std::mutex> lock(mutex_);
  std::optional<TimeTicks> earliest;
  for (const WakeUp& wake_up : heap_) {
    // Asks the queue rather than using the heap entry's time, which may belong to a task that has
    // since run or been dropped.
    std::optional<TimeTicks> next = wake_up.queue->NextDelayedRunTime();
    if (next && (!earliest || *next < *earliest)) {
      earliest = next;
    }
  }
  return earliest;
}

void DelayedTaskManager::SetMockTimeEnabled(bool enabled) {
  std::lock_guard<std::mutex> lock(mutex_);
  mock_time_ = enabled;
  // Makes the service thread read the flag again; without this it could sleep on after mock time
  // is switched off.
  cv_.notify_all();
}

void DelayedTaskManager::DropDelayedTasksOf(const void* owner_tag) {
  std::vector<scoped_refptr<SequencedTaskRunner>> keep_alive;
  std::vector<TaskQueue*> queues;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    for (const WakeUp& wake_up : heap_) {
      if (wake_up.queue->owner_tag() == owner_tag) {
        // Holds the queue alive once the mutex is released, when another thread may take the
        // wake-up out of the heap.
        keep_alive.push_back(wake_up.owner);
        queues.push_back(wake_up.queue);
      }
    }
  }
  for (TaskQueue* queue : queues) {
    // Outside the mutex, since destroying a task's bound state may post and so reach
    // ScheduleWakeUp().
    queue->DropDelayedTasks();
  }
}

void DelayedTaskManager::PruneStaleWakeUps() {
  std::vector<WakeUp> dropped;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<WakeUp> kept;
    for (WakeUp& wake_up : heap_) {
      if (wake_up.queue->NextDelayedRunTime()) {
        kept.push_back(std::move(wake_up));
      } else {
        dropped.push_back(std::move(wake_up));
      }
    }
    heap_ = std::move(kept);
    // Removing entries from the middle can break the heap order, so it is rebuilt.
    std::make_heap(heap_.begin(), heap_.end(), Later());
  }
  // |dropped| releases its runners here, outside the lock.
}

std::vector<DelayedTaskManager::WakeUp> DelayedTaskManager::TakeDueLocked(
    TimeTicks now) {
  std::vector<WakeUp> due;
  while (!heap_.empty() && heap_.front().when <= now) {
    // Later compares in reverse, which puts the earliest wake-up at the front; pop_heap moves it
    // to the back for removal. The result is thus in time order.
    std::pop_heap(heap_.begin(), heap_.end(), Later());
    due.push_back(std::move(heap_.back()));
    heap_.pop_back();
  }
  return due;
}

void DelayedTaskManager::ServiceThreadMain() {
  PlatformThread::SetName("DelayedTaskService");
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    if (mock_time_ || heap_.empty()) {
      // No predicate is needed: after any wake-up the loop examines the flag, the heap and the
      // clock afresh.
      cv_.wait(lock);
      continue;
    }
    const TimeTicks now = TimeTicks::Now();
    const TimeTicks next = heap_.front().when;
    if (next > now) {
      // Capped so a far-off (or infinite) run time cannot overflow the clock
      // arithmetic.
      const TimeDelta wait = std::min(next - now, Hours(1));
      cv_.wait_for(lock, std::chrono::microseconds(wait.InMicroseconds()));
      continue;
    }
    std::vector<WakeUp> due = TakeDueLocked(now);
    // OnDelayedWakeUp() may schedule the queue's next wake-up, which locks this same non-recursive
    // mutex.
    lock.unlock();
    for (WakeUp& wake_up : due) {
      wake_up.queue->OnDelayedWakeUp();
    }
    // Runner references are released before relocking, as the last one may destroy tasks whose
    // bound state posts.
    due.clear();
    lock.lock();
  }
}

}  // namespace base::internal
