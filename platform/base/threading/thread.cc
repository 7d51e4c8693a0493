/*
 * Runs one OS thread around a task queue whose runner is created before the thread, so tasks can
 * be posted while it is still starting. ThreadMain() publishes the id, then runs Init(), the loop
 * and CleanUp() before it drops the leftovers. Stopping travels through the same queue: a posted
 * task quits the loop, and Stop() joins. lock_ guards the state that callers share with the
 * thread.
 */
#include "base/threading/thread.h"

#include <pthread.h>

#include <memory>
#include <system_error>
#include <utility>

#include "base/check.h"
#include "base/functional/bind.h"
#include "base/run_loop.h"
#include "base/task/common/thread_task_loop.h"

namespace base {

Thread::Options::Options() = default;
Thread::Options::Options(MessagePumpType type, size_t size)
    : message_pump_type(type), stack_size(size) {}
Thread::Options::Options(Options&& other) = default;
Thread::Options& Thread::Options::operator=(Options&& other) = default;
Thread::Options::~Options() = default;

Thread::Thread(const std::string& name) : name_(name) {}

Thread::~Thread() {
  Stop();
}

bool Thread::Start() {
  return StartWithOptions(Options());
}

bool Thread::StartWithOptions(Options options) {
  std::lock_guard<std::mutex> lock(lock_);
  CHECK(!thread_.joinable()) << "Thread \"" << name_ << "\" started twice";
  (void)options;  // the pump type and stack size make no difference here
  // A restart must clear both events, or waiters would pass on the previous run's signals and
  // could read an id that is not set yet.
  id_event_.Reset();
  start_event_.Reset();
  id_ = kInvalidThreadId;
  stopping_ = false;
  task_runner_ = MakeRefCounted<internal::ThreadTaskRunner>();
  try {
    // ThreadMain() first takes lock_, which is held here, so it cannot read the members before
    // this function has finished setting them.
    thread_ = std::thread(&Thread::ThreadMain, this);
  } catch (const std::system_error&) {
    task_runner_ = nullptr;
    return false;
  }
  return true;
}

bool Thread::StartAndWaitForTesting() {
  if (!Start()) {
    return false;
  }
  return WaitUntilThreadStarted();
}

bool Thread::WaitUntilThreadStarted() const {
  {
    std::lock_guard<std::mutex> lock(lock_);
    if (!thread_.joinable()) {
      return false;
    }
  }
  start_event_.Wait();
  return true;
}

void Thread::Stop() {
  std::thread thread;
  {
    std::lock_guard<std::mutex> lock(lock_);
    if (!thread_.joinable()) {
      return;
    }
    CHECK(thread_.get_id() != std::this_thread::get_id())
        << "Thread \"" << name_ << "\" cannot stop itself";
    // Taking the handle out lets join() run without lock_, which ThreadMain() needs to clear
    // running_; joining under the lock would deadlock.
    thread = std::move(thread_);
  }
  // Returns early if StopSoon() was called before; the join then waits for that earlier request.
  StopSoon();
  thread.join();
  std::lock_guard<std::mutex> lock(lock_);
  task_runner_ = nullptr;
  id_ = kInvalidThreadId;
  stopping_ = false;
}

void Thread::StopSoon() {
  scoped_refptr<internal::ThreadTaskRunner> runner;
  {
    std::lock_guard<std::mutex> lock(lock_);
    if (stopping_ || !task_runner_) {
      return;
    }
    stopping_ = true;
    runner = task_runner_;
  }
  // Queued behind everything posted so far; refused (harmlessly) if the loop
  // already ended.
  runner->PostTask(FROM_HERE,
                   BindOnce(&Thread::ThreadQuitHelper, Unretained(this)));
}

scoped_refptr<SingleThreadTaskRunner> Thread::task_runner() const {
  std::lock_guard<std::mutex> lock(lock_);
  return task_runner_;
}

PlatformThreadId Thread::GetThreadId() const {
  {
    std::lock_guard<std::mutex> lock(lock_);
    // A thread that was never started has nobody to signal id_event_, so waiting below would hang.
    if (!task_runner_) {
      return kInvalidThreadId;
    }
  }
  id_event_.Wait();
  std::lock_guard<std::mutex> lock(lock_);
  return id_;
}

bool Thread::IsRunning() const {
  std::lock_guard<std::mutex> lock(lock_);
  if (task_runner_ && !stopping_) {
    return true;
  }
  // After StopSoon() this stays true until the loop has returned.
  return running_;
}

void Thread::Run(RunLoop* run_loop) {
  run_loop->Run();
}

// Runs as a task inside Run(), the span in which run_loop_ is set.
void Thread::ThreadQuitHelper() {
  CHECK(run_loop_);
  run_loop_->Quit();
}

void Thread::ThreadMain() {
  scoped_refptr<internal::ThreadTaskRunner> runner;
  {
    std::lock_guard<std::mutex> lock(lock_);
    id_ = PlatformThread::CurrentId();
    runner = task_runner_;
  }
  // Signalled before Init(), so GetThreadId() does not wait for a slow Init().
  id_event_.Signal();
  PlatformThread::SetName(name_);

  {
    internal::ThreadTaskLoop loop(runner);
    Init();
    {
      std::lock_guard<std::mutex> lock(lock_);
      running_ = true;
    }
    start_event_.Signal();

    RunLoop run_loop;
    run_loop_ = &run_loop;
    Run(&run_loop);
    run_loop_ = nullptr;

    {
      std::lock_guard<std::mutex> lock(lock_);
      running_ = false;
    }
    CleanUp();
    // What is left never runs; it is destroyed here, on the thread it was meant
    // for.
    runner->queue().DropAllTasks(/*reject_new=*/true);
  }
}

}  // namespace base
