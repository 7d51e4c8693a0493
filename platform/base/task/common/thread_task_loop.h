// Internal to base: the task loop of one thread (the main thread of a
// SingleThreadTaskExecutor or TaskEnvironment, or a base::Thread): its
// SingleThreadTaskRunner and queue, and the loop that base::RunLoop runs. While
// a ThreadTaskLoop exists its thread is in the queue's sequence and has the
// runner as its current default.
#ifndef BASE_TASK_COMMON_THREAD_TASK_LOOP_H_
#define BASE_TASK_COMMON_THREAD_TASK_LOOP_H_

#include <optional>

#include "base/memory/scoped_refptr.h"
#include "base/sequence_token.h"
#include "base/task/common/task_queue.h"
#include "base/task/single_thread_task_runner.h"

namespace base {

class RunLoop;

namespace internal {

class ThreadTaskRunner final : public SingleThreadTaskRunner {
 public:
  ThreadTaskRunner();

  // SingleThreadTaskRunner:
  bool PostDelayedTask(const Location& from_here,
                       OnceClosure task,
                       TimeDelta delay) override;
  bool RunsTasksInCurrentSequence() const override;

  TaskQueue& queue() { return queue_; }

 private:
  ~ThreadTaskRunner() override;

  TaskQueue queue_;
};

class ThreadTaskLoop {
 public:
  // How the loop waits when it has nothing to run; a TaskEnvironment replaces
  // it on its main thread (mock time advances there).
  class WaitDelegate {
   public:
    // Returns when a task may be ready, or false once |real_deadline| has
    // passed.
    virtual bool WaitForWork(ThreadTaskLoop* loop, TimeTicks real_deadline) = 0;

   protected:
    virtual ~WaitDelegate() = default;
  };

  // Installs the loop on the calling thread.
  explicit ThreadTaskLoop(scoped_refptr<ThreadTaskRunner> task_runner);
  ThreadTaskLoop(const ThreadTaskLoop&) = delete;
  ThreadTaskLoop& operator=(const ThreadTaskLoop&) = delete;
  // Uninstalls it. The queue is left as it is; its owner shuts it down.
  ~ThreadTaskLoop();

  static ThreadTaskLoop* GetCurrent();

  const scoped_refptr<ThreadTaskRunner>& task_runner() const {
    return task_runner_;
  }
  TaskQueue& queue() { return task_runner_->queue(); }

  void set_wait_delegate(WaitDelegate* delegate) { wait_delegate_ = delegate; }

  // Runs tasks for |run_loop| until it is quit (or, with |until_idle|, until no
  // task is ready). Returns false if |real_deadline| passed first.
  bool Run(RunLoop* run_loop, bool until_idle, TimeTicks real_deadline);

  // Runs one ready task if there is one.
  bool RunOneTask();

 private:
  const scoped_refptr<ThreadTaskRunner> task_runner_;
  ThreadTaskLoop* const previous_;
  ScopedSetSequenceTokenForCurrentThread sequence_scope_;
  SingleThreadTaskRunner::CurrentDefaultHandle default_handle_;
  WaitDelegate* wait_delegate_ = nullptr;
};

}  // namespace internal
}  // namespace base

#endif  // BASE_TASK_COMMON_THREAD_TASK_LOOP_H_
