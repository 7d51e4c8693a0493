/*
 * Takes tasks from one thread's queue and runs them in turn until the RunLoop is quit, the queue
 * is idle or a deadline passes. Posts go through ThreadTaskRunner into that queue, from which the
 * loop draws on its own thread. A thread-local pointer records the installed loop, and installing
 * a second one on the same thread fails a CHECK.
 */
#include "base/task/common/thread_task_loop.h"

#include <utility>

#include "base/check.h"
#include "base/run_loop.h"
#include "base/time/time_override.h"

namespace base::internal {

namespace {
thread_local ThreadTaskLoop* g_current_loop = nullptr;
}  // namespace

ThreadTaskRunner::ThreadTaskRunner() : queue_(this, nullptr) {}

ThreadTaskRunner::~ThreadTaskRunner() = default;

bool ThreadTaskRunner::PostDelayedTask(const Location& from_here,
                                       OnceClosure task,
                                       TimeDelta delay) {
  return queue_.Post(from_here, std::move(task), delay);
}

// Compares sequence tokens rather than thread ids, so it relies on the token sequence_scope_ sets
// while the loop is installed.
bool ThreadTaskRunner::RunsTasksInCurrentSequence() const {
  return SequenceToken::GetForCurrentThread() == queue_.token();
}

ThreadTaskLoop::ThreadTaskLoop(scoped_refptr<ThreadTaskRunner> task_runner)
    : task_runner_(std::move(task_runner)),
      previous_(g_current_loop),
      sequence_scope_(task_runner_->queue().token()),
      default_handle_(task_runner_) {
  CHECK(!previous_) << "This thread already has a task loop";
  g_current_loop = this;
}

ThreadTaskLoop::~ThreadTaskLoop() {
  CHECK_EQ(g_current_loop, this);
  g_current_loop = previous_;
}

// static
ThreadTaskLoop* ThreadTaskLoop::GetCurrent() {
  return g_current_loop;
}

bool ThreadTaskLoop::RunOneTask() {
  std::optional<PendingTask> task = queue().TakeTask();
  if (!task) {
    return false;
  }
  std::move(task->task).Run();
  // The task (and what it bound) is gone before the queue hears it finished, so
  // anything its destruction posts is counted first.
  task.reset();
  queue().DidRunTask();
  return true;
}

bool ThreadTaskLoop::Run(RunLoop* run_loop,
                         bool until_idle,
                         TimeTicks real_deadline) {
  for (;;) {
    // Tested before every task, so a task that quits the loop leaves later ready tasks queued.
    if (run_loop->quit_called_) {
      return true;
    }
    if (RunOneTask()) {
      continue;
    }
    if (until_idle || run_loop->quit_when_idle_called_) {
      return true;
    }
    const bool woken = wait_delegate_
                           ? wait_delegate_->WaitForWork(this, real_deadline)
                           : queue().WaitForReadyTask(real_deadline);
    // A task may become ready just as the wait times out, so look once more before giving up.
    if (!woken && !queue().HasReadyTask()) {
      return false;
    }
  }
}

}  // namespace base::internal
