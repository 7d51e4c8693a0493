// Mirrors the platform's base::PendingTask: one posted task with where it was
// posted from and, for a delayed task, when it may run. Leaves out the task's
// trace and IPC context.
#ifndef BASE_PENDING_TASK_H_
#define BASE_PENDING_TASK_H_

#include <cstdint>

#include "base/functional/callback.h"
#include "base/location.h"
#include "base/time/time.h"

namespace base {

struct PendingTask {
  PendingTask();
  PendingTask(const Location& posted_from,
              OnceClosure task,
              TimeTicks delayed_run_time = TimeTicks());
  PendingTask(PendingTask&& other);
  PendingTask& operator=(PendingTask&& other);
  ~PendingTask();

  Location posted_from;
  OnceClosure task;
  // Null for a task that may run at once.
  TimeTicks delayed_run_time;
  // Order of posting within the task's queue; breaks ties between equal run
  // times.
  uint64_t sequence_num = 0;
};

}  // namespace base

#endif  // BASE_PENDING_TASK_H_
