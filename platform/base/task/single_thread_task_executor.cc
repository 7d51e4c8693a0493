#include "base/task/single_thread_task_executor.h"

#include "base/task/common/thread_task_loop.h"

namespace base {

SingleThreadTaskExecutor::SingleThreadTaskExecutor(MessagePumpType type)
    : type_(type),
      runner_(MakeRefCounted<internal::ThreadTaskRunner>()),
      task_runner_(runner_),
      loop_(std::make_unique<internal::ThreadTaskLoop>(runner_)) {}

SingleThreadTaskExecutor::~SingleThreadTaskExecutor() {
  // Queued tasks are destroyed while the thread is still in the loop's
  // sequence, as they would be had they run.
  runner_->queue().DropAllTasks(/*reject_new=*/true);
  loop_.reset();
}

}  // namespace base
