// Internal to base: wakes task queues when their delayed tasks come due. With
// real time a service thread sleeps until the earliest wake-up; with mock time
// (a TaskEnvironment) the service thread stays idle and the environment calls
// ProcessDueWakeUps() after moving the clock, so delayed tasks on every
// sequence follow the mock clock.
#ifndef BASE_TASK_COMMON_DELAYED_TASK_MANAGER_H_
#define BASE_TASK_COMMON_DELAYED_TASK_MANAGER_H_

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "base/functional/callback.h"
#include "base/memory/scoped_refptr.h"
#include "base/no_destructor.h"
#include "base/time/time.h"

namespace base {

class SequencedTaskRunner;

namespace internal {

class TaskQueue;

class DelayedTaskManager {
 public:
  static DelayedTaskManager& Get();

  DelayedTaskManager(const DelayedTaskManager&) = delete;
  DelayedTaskManager& operator=(const DelayedTaskManager&) = delete;

  // Asks for |queue|->OnDelayedWakeUp() once TimeTicks::Now() reaches |when|.
  // |owner| keeps the queue alive until then.
  void ScheduleWakeUp(TimeTicks when,
                      scoped_refptr<SequencedTaskRunner> owner,
                      TaskQueue* queue);

  // Wakes every queue whose wake-up time has come.
  void ProcessDueWakeUps();

  // The earliest run time of any pending delayed task of a queue waiting for a
  // wake-up.
  std::optional<TimeTicks> NextDelayedRunTime();

  // With mock time on, only ProcessDueWakeUps() wakes queues.
  void SetMockTimeEnabled(bool enabled);

  // Drops the delayed tasks of every queue tagged |owner_tag| (every queue with
  // delayed tasks waits for a wake-up).
  void DropDelayedTasksOf(const void* owner_tag);

  // Forgets the wake-ups of queues that have no delayed task left (releasing
  // the runners they kept alive), e.g. those of a TaskEnvironment that is gone.
  void PruneStaleWakeUps();

 private:
  struct WakeUp {
    TimeTicks when;
    uint64_t order;
    scoped_refptr<SequencedTaskRunner> owner;
    TaskQueue* queue;
  };
  struct Later {
    bool operator()(const WakeUp& a, const WakeUp& b) const {
      return a.when != b.when ? a.when > b.when : a.order > b.order;
    }
  };

  friend class base::NoDestructor<DelayedTaskManager>;
  DelayedTaskManager();

  // Removes and returns the wake-ups due at |now|. Called with |mutex_| held.
  std::vector<WakeUp> TakeDueLocked(TimeTicks now);
  void ServiceThreadMain();

  std::mutex mutex_;
  std::condition_variable cv_;
  std::vector<WakeUp> heap_;  // a min-heap by Later
  uint64_t next_order_ = 0;
  bool mock_time_ = false;
  bool service_started_ = false;
};

}  // namespace internal
}  // namespace base

#endif  // BASE_TASK_COMMON_DELAYED_TASK_MANAGER_H_
