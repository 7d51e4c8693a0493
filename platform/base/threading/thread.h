// Mirrors the platform's base::Thread: a named thread with its own task loop.
// Start() creates it (task_runner() is usable as soon as Start() returns); on
// the thread, Init() runs before the first task and CleanUp() after the last.
// Stop() asks the loop to quit after the tasks already queued ahead of the
// request (delayed tasks not yet due are not waited for), then joins the
// thread; tasks queued behind the request, posted later, or still delayed are
// destroyed on the thread after CleanUp() without running, and the runner
// refuses tasks from then on. A stopped thread may be started again. The
// destructor stops the thread; a subclass that overrides CleanUp() calls Stop()
// in its own destructor, as in the platform. The thread's delayed tasks (and so
// timers started on it) follow a TaskEnvironment's mock clock while one runs
// with MOCK_TIME, as every sequence does there; a timer started on the thread
// is stopped there, typically in CleanUp(). Leaves out thread types/priorities
// and the SequenceManager-based options.
#ifndef BASE_THREADING_THREAD_H_
#define BASE_THREADING_THREAD_H_

#include <cstddef>
#include <mutex>
#include <string>
#include <thread>

#include "base/memory/scoped_refptr.h"
#include "base/message_loop/message_pump_type.h"
#include "base/synchronization/waitable_event.h"
#include "base/threading/platform_thread.h"

namespace base {

class RunLoop;
class SingleThreadTaskRunner;

namespace internal {
class ThreadTaskRunner;
}  // namespace internal

class Thread {
 public:
  struct Options {
    Options();
    Options(MessagePumpType type, size_t size);
    Options(Options&& other);
    Options& operator=(Options&& other);
    ~Options();

    // Accepted and ignored: one kind of loop here.
    MessagePumpType message_pump_type = MessagePumpType::DEFAULT;
    // 0 means the system's default.
    size_t stack_size = 0;
  };

  explicit Thread(const std::string& name);
  Thread(const Thread&) = delete;
  Thread& operator=(const Thread&) = delete;
  virtual ~Thread();

  // Returns false if the thread could not be created.
  bool Start();
  bool StartWithOptions(Options options);
  // Starts and waits until the thread has run Init() and entered its loop.
  bool StartAndWaitForTesting();
  // Waits until the started thread has entered its loop.
  bool WaitUntilThreadStarted() const;

  // Quits the loop after the tasks queued so far and joins the thread. Does
  // nothing if the thread is not running. Must not be called on the thread
  // itself.
  void Stop();
  // Asks the loop to quit after the tasks queued so far, without waiting.
  void StopSoon();

  // Null before Start() and after Stop().
  scoped_refptr<SingleThreadTaskRunner> task_runner() const;

  const std::string& thread_name() const { return name_; }

  // The OS thread id; waits for the thread to have started. kInvalidThreadId
  // when not started.
  PlatformThreadId GetThreadId() const;

  // True from Start() until Stop() begins, and while the thread is still inside
  // its loop.
  bool IsRunning() const;

 protected:
  // Called on the thread before the first task.
  virtual void Init() {}
  // Runs the loop; an override must call run_loop->Run().
  virtual void Run(RunLoop* run_loop);
  // Called on the thread after the last task.
  virtual void CleanUp() {}

 private:
  void ThreadMain();
  void ThreadQuitHelper();

  const std::string name_;

  mutable std::mutex lock_;
  std::thread thread_;
  scoped_refptr<internal::ThreadTaskRunner> task_runner_;
  PlatformThreadId id_ = kInvalidThreadId;
  bool stopping_ = false;
  bool running_ = false;
  RunLoop* run_loop_ = nullptr;  // only touched on the thread

  mutable WaitableEvent id_event_;
  mutable WaitableEvent start_event_;
};

}  // namespace base

#endif  // BASE_THREADING_THREAD_H_
