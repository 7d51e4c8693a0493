// Mirrors the platform's base::SingleThreadTaskRunner: a SequencedTaskRunner
// whose tasks all run on one thread. GetCurrentDefault() is the runner of the
// current thread's task loop (a SingleThreadTaskExecutor, a TaskEnvironment's
// main thread, a base::Thread); a CHECK failure when there is none (thread-pool
// workers have none).
#ifndef BASE_TASK_SINGLE_THREAD_TASK_RUNNER_H_
#define BASE_TASK_SINGLE_THREAD_TASK_RUNNER_H_

#include "base/memory/scoped_refptr.h"
#include "base/task/sequenced_task_runner.h"

namespace base {

class SingleThreadTaskRunner : public SequencedTaskRunner {
 public:
  // Makes |task_runner| the current default SingleThreadTaskRunner and
  // SequencedTaskRunner for the scope (on this thread).
  class CurrentDefaultHandle {
   public:
    explicit CurrentDefaultHandle(
        scoped_refptr<SingleThreadTaskRunner> task_runner);
    CurrentDefaultHandle(const CurrentDefaultHandle&) = delete;
    CurrentDefaultHandle& operator=(const CurrentDefaultHandle&) = delete;
    ~CurrentDefaultHandle();

   private:
    friend class SingleThreadTaskRunner;

    scoped_refptr<SingleThreadTaskRunner> task_runner_;
    CurrentDefaultHandle* previous_handle_;
    SequencedTaskRunner::CurrentDefaultHandle sequenced_handle_;
  };

  bool BelongsToCurrentThread() const { return RunsTasksInCurrentSequence(); }

  static const scoped_refptr<SingleThreadTaskRunner>& GetCurrentDefault();
  static bool HasCurrentDefault();

 protected:
  ~SingleThreadTaskRunner() override = default;
};

}  // namespace base

#endif  // BASE_TASK_SINGLE_THREAD_TASK_RUNNER_H_
