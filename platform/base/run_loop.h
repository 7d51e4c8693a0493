// Mirrors the platform's base::RunLoop: runs the current thread's task loop
// (which a SingleThreadTaskExecutor, a TaskEnvironment or a base::Thread
// provides) until Quit() (then it returns after the task that quit it) or, for
// RunUntilIdle() and QuitWhenIdle(), until no task is ready. Delayed tasks run
// once their time has come. Quit(), QuitWhenIdle() and their closures may be
// used on any thread. Loops nest: a task may run a RunLoop of its own, which
// runs every kind of task (the Type argument is accepted for source
// compatibility; both types behave as kNestableTasksAllowed). Under a mock-time
// TaskEnvironment, Run() on the main thread advances the mock clock to the next
// delayed task when every sequence is idle. A ScopedRunLoopTimeout (tests)
// bounds Run() in real time.
#ifndef BASE_RUN_LOOP_H_
#define BASE_RUN_LOOP_H_

#include "base/functional/callback.h"
#include "base/functional/callback_forward.h"
#include "base/location.h"
#include "base/memory/scoped_refptr.h"
#include "base/memory/weak_ptr.h"
#include "base/time/time.h"

namespace base {

class SingleThreadTaskRunner;

namespace internal {
class ThreadTaskLoop;
}  // namespace internal

class RunLoop {
 public:
  enum class Type {
    kDefault,
    kNestableTasksAllowed,
  };

  // A bound on how long Run() may take, set per thread by
  // test::ScopedRunLoopTimeout.
  struct RunLoopTimeout {
    TimeDelta timeout;
    // Called with the location of the Run() call when the bound is hit; Run()
    // then returns.
    RepeatingCallback<void(const Location&)> on_timeout;
  };

  explicit RunLoop(Type type = Type::kDefault);
  RunLoop(const RunLoop&) = delete;
  RunLoop& operator=(const RunLoop&) = delete;
  ~RunLoop();

  void Run(const Location& location = Location::Current());
  void RunUntilIdle();

  bool running() const { return running_; }

  void Quit();
  void QuitWhenIdle();
  RepeatingClosure QuitClosure();
  RepeatingClosure QuitWhenIdleClosure();
  bool AnyQuitCalled() const { return quit_called_ || quit_when_idle_called_; }

  static bool IsRunningOnCurrentThread();

  static const RunLoopTimeout* GetTimeoutForCurrentThread();
  static void SetTimeoutForCurrentThread(const RunLoopTimeout* timeout);

 private:
  friend class internal::ThreadTaskLoop;

  internal::ThreadTaskLoop* const loop_;
  const scoped_refptr<SingleThreadTaskRunner> origin_task_runner_;
  bool running_ = false;
  bool quit_called_ = false;
  bool quit_when_idle_called_ = false;
  RunLoop* previous_running_ = nullptr;
  WeakPtrFactory<RunLoop> weak_factory_{this};
};

}  // namespace base

#endif  // BASE_RUN_LOOP_H_
