/*
 * Builds and moves task records that cannot be copied, because declaring the move operations
 * removes copying; the constructor takes over the closure and leaves sequence_num at 0.
 */
#include "base/pending_task.h"

#include <utility>

namespace base {

PendingTask::PendingTask() = default;

PendingTask::PendingTask(const Location& posted_from,
                         OnceClosure task,
                         TimeTicks delayed_run_time)
    : posted_from(posted_from),
      task(std::move(task)),
      delayed_run_time(delayed_run_time) {}

PendingTask::PendingTask(PendingTask&& other) = default;
PendingTask& PendingTask::operator=(PendingTask&& other) = default;
PendingTask::~PendingTask() = default;

}  // namespace base
