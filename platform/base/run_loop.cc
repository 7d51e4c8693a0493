/*
 * Runs task loops, nested ones included, by handing each run to the thread's ThreadTaskLoop along
 * with this RunLoop, whose quit flags that loop can reach as a friend. A running RunLoop is its
 * thread's g_running_loop and remembers the one it displaced, so nested loops unwind like a stack.
 * Quitting only sets a flag, and only on the origin thread; calls from other threads are posted
 * there first, so the flags need no lock.
 */
#include "base/run_loop.h"

#include "base/check.h"
#include "base/functional/bind.h"
#include "base/task/common/thread_task_loop.h"
#include "base/task/single_thread_task_runner.h"
#include "base/time/time_override.h"

namespace base {

namespace {

// The innermost loop running on this thread, or null when there is none.
thread_local RunLoop* g_running_loop = nullptr;
// Borrowed, not copied: the object has to outlive its registration and any Run() that started
// under it.
thread_local const RunLoop::RunLoopTimeout* g_timeout = nullptr;

internal::ThreadTaskLoop* CurrentLoopOrDie() {
  internal::ThreadTaskLoop* loop = internal::ThreadTaskLoop::GetCurrent();
  CHECK(loop) << "RunLoop needs a task loop on this thread (a "
                 "SingleThreadTaskExecutor, a "
                 "TaskEnvironment or a base::Thread)";
  return loop;
}

// Runs |closure| on |task_runner|'s thread: at once when already there, else
// posted.
void ProxyToTaskRunner(const scoped_refptr<SingleThreadTaskRunner>& task_runner,
                       const RepeatingClosure& closure) {
  // Running at once lets a quit take effect right after the current task; a posted one would wait
  // behind tasks already queued.
  if (task_runner->RunsTasksInCurrentSequence()) {
    closure.Run();
    return;
  }
  task_runner->PostTask(FROM_HERE, closure);
}

}  // namespace

RunLoop::RunLoop(Type)
    : loop_(CurrentLoopOrDie()), origin_task_runner_(loop_->task_runner()) {}

RunLoop::~RunLoop() {
  CHECK(!running_) << "RunLoop destroyed while running";
}

void RunLoop::Run(const Location& location) {
  CHECK(origin_task_runner_->RunsTasksInCurrentSequence())
      << "RunLoop run on another thread";
  TimeTicks deadline = TimeTicks::Max();
  // Held in a local, so the deadline and the callback come from the same setting even if a task
  // registers another.
  const RunLoopTimeout* timeout = g_timeout;
  if (timeout) {
    // Uses the real clock, so the bound holds under mocked time.
    deadline = subtle::TimeTicksNowIgnoringOverride() + timeout->timeout;
  }
  running_ = true;
  previous_running_ = g_running_loop;
  g_running_loop = this;
  const bool finished = loop_->Run(this, /*until_idle=*/false, deadline);
  // Restored before the timeout callback, which therefore no longer sees this loop as running.
  g_running_loop = previous_running_;
  running_ = false;
  if (!finished && timeout && timeout->on_timeout) {
    timeout->on_timeout.Run(location);
  }
}

void RunLoop::RunUntilIdle() {
  CHECK(origin_task_runner_->RunsTasksInCurrentSequence())
      << "RunLoop run on another thread";
  running_ = true;
  previous_running_ = g_running_loop;
  g_running_loop = this;
  // The thread's timeout is not applied here; the deadline is Max.
  loop_->Run(this, /*until_idle=*/true, TimeTicks::Max());
  g_running_loop = previous_running_;
  running_ = false;
}

void RunLoop::Quit() {
  if (!origin_task_runner_->RunsTasksInCurrentSequence()) {
    // Bound to a weak pointer, so the posted call does nothing if the RunLoop is destroyed first.
    origin_task_runner_->PostTask(
        FROM_HERE, BindOnce(&RunLoop::Quit, weak_factory_.GetWeakPtr()));
    return;
  }
  // Also counts when set before Run(), which then returns at once.
  quit_called_ = true;
}

void RunLoop::QuitWhenIdle() {
  if (!origin_task_runner_->RunsTasksInCurrentSequence()) {
    origin_task_runner_->PostTask(
        FROM_HERE,
        BindOnce(&RunLoop::QuitWhenIdle, weak_factory_.GetWeakPtr()));
    return;
  }
  quit_when_idle_called_ = true;
}

RepeatingClosure RunLoop::QuitClosure() {
  // The WeakPtr is only checked on the origin thread; other threads post there.
  return BindRepeating(
      &ProxyToTaskRunner, origin_task_runner_,
      BindRepeating(&RunLoop::Quit, weak_factory_.GetWeakPtr()));
}

RepeatingClosure RunLoop::QuitWhenIdleClosure() {
  return BindRepeating(
      &ProxyToTaskRunner, origin_task_runner_,
      BindRepeating(&RunLoop::QuitWhenIdle, weak_factory_.GetWeakPtr()));
}

// static
bool RunLoop::IsRunningOnCurrentThread() {
  return g_running_loop != nullptr;
}

// static
const RunLoop::RunLoopTimeout* RunLoop::GetTimeoutForCurrentThread() {
  return g_timeout;
}

// static
void RunLoop::SetTimeoutForCurrentThread(const RunLoopTimeout* timeout) {
  g_timeout = timeout;
}

}  // namespace base
