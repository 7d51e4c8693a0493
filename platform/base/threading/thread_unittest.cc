/*
 * Drives Thread from the test's own thread and mostly judges it by a log: hooks and tasks append
 * to an EventLog, and once Stop() or the destructor has joined, the whole sequence is compared, so
 * a missing, extra or misplaced event fails. Where stopping is tested, a blocking task fixes the
 * queue order first. The timer test counts runs under a mock clock instead.
 */
#include "base/threading/thread.h"

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "base/functional/bind.h"
#include "base/run_loop.h"
#include "base/synchronization/waitable_event.h"
#include "base/task/single_thread_task_runner.h"
#include "base/test/task_environment.h"
#include "base/threading/platform_thread.h"
#include "base/time/time.h"
#include "base/timer/timer.h"
#include "gtest/gtest.h"

namespace base {
namespace {

// Records, under a lock, what happens and on which thread.
class EventLog {
 public:
  // Both vectors grow under one lock, so entry i of one belongs to entry i of the other.
  void Add(const std::string& event) {
    std::lock_guard<std::mutex> lock(lock_);
    events_.push_back(event);
    threads_.push_back(PlatformThread::CurrentId());
  }
  std::vector<std::string> events() {
    std::lock_guard<std::mutex> lock(lock_);
    return events_;
  }
  std::vector<PlatformThreadId> threads() {
    std::lock_guard<std::mutex> lock(lock_);
    return threads_;
  }

 private:
  std::mutex lock_;
  std::vector<std::string> events_;
  std::vector<PlatformThreadId> threads_;
};

class LoggingThread : public Thread {
 public:
  explicit LoggingThread(EventLog* log) : Thread("LoggingThread"), log_(log) {}
  // Stops here rather than in the base destructor: by then this part of the object is gone, and
  // the virtual call would reach the base's empty CleanUp() instead of the one that logs.
  ~LoggingThread() override { Stop(); }

 protected:
  void Init() override {
    // The logged text shows that the thread's name and its default task runner are both in place
    // before Init() runs.
    log_->Add(
        std::string("init:") + PlatformThread::GetName() + ":" +
        (SingleThreadTaskRunner::HasCurrentDefault() ? "runner" : "no runner"));
  }
  void CleanUp() override { log_->Add("cleanup"); }

 private:
  EventLog* const log_;
};

// The task keeps a bare pointer to the log, so the tests declare the log before the thread and it
// is destroyed after the join.
OnceClosure LogTask(EventLog* log, const std::string& event) {
  return BindOnce([](EventLog* log, const std::string& e) { log->Add(e); }, log,
                  event);
}

TEST(ThreadTest, InitTasksAndCleanUpRunInOrderOnTheThread) {
  EventLog log;
  LoggingThread thread(&log);
  EXPECT_FALSE(thread.IsRunning());
  EXPECT_EQ(thread.task_runner(), nullptr);
  ASSERT_TRUE(thread.Start());
  // Holds at once, without waiting for the loop, because a runner exists and no stop was
  // requested.
  EXPECT_TRUE(thread.IsRunning());
  EXPECT_EQ(thread.thread_name(), "LoggingThread");
  scoped_refptr<SingleThreadTaskRunner> runner = thread.task_runner();
  ASSERT_TRUE(runner);
  EXPECT_FALSE(runner->BelongsToCurrentThread());
  runner->PostTask(FROM_HERE, LogTask(&log, "task 1"));
  runner->PostTask(
      FROM_HERE,
      BindOnce(
          [](EventLog* log, scoped_refptr<SingleThreadTaskRunner> runner) {
            log->Add(runner->BelongsToCurrentThread() ? "task 2 on thread"
                                                      : "task 2 elsewhere");
          },
          &log, runner));
  // Asked for before Stop(), which resets the id to kInvalidThreadId.
  const PlatformThreadId id = thread.GetThreadId();
  EXPECT_NE(id, kInvalidThreadId);
  EXPECT_NE(id, PlatformThread::CurrentId());
  thread.Stop();
  EXPECT_FALSE(thread.IsRunning());
  EXPECT_EQ(thread.task_runner(), nullptr);
  EXPECT_EQ(log.events(),
            (std::vector<std::string>{"init:LoggingThread:runner", "task 1",
                                      "task 2 on thread", "cleanup"}));
  // Covers Init() and CleanUp() as well as the tasks: all four events must carry the thread's id.
  for (PlatformThreadId event_thread : log.threads()) {
    EXPECT_EQ(event_thread, id);
  }
}

// Stop() lets the tasks queued ahead of it run; what is queued behind it,
// posted later, or still delayed is dropped, and the runner refuses tasks
// afterwards.
TEST(ThreadTest, StopRunsTasksAheadAndDropsTheRest) {
  EventLog log;
  LoggingThread thread(&log);
  ASSERT_TRUE(thread.Start());
  scoped_refptr<SingleThreadTaskRunner> runner = thread.task_runner();
  WaitableEvent release;
  WaitableEvent blocked;
  // Holds the thread inside its first task, so the tasks and the quit request below are queued in
  // a known order before any of them can run.
  runner->PostTask(FROM_HERE,
                   BindOnce(
                       [](WaitableEvent* blocked, WaitableEvent* release) {
                         blocked->Signal();
                         release->Wait();
                       },
                       &blocked, &release));
  runner->PostTask(
      FROM_HERE,
      BindOnce(
          [](EventLog* log, scoped_refptr<SingleThreadTaskRunner> runner) {
            log->Add("ahead");
            // Posted after Stop() began: behind the quit request.
            runner->PostTask(FROM_HERE, LogTask(log, "posted by ahead"));
          },
          &log, runner));
  runner->PostDelayedTask(FROM_HERE, LogTask(&log, "delayed"), Hours(1));
  // From here on the thread is known to be inside the blocking task, not still starting.
  blocked.Wait();
  thread.StopSoon();  // queues the quit request behind "ahead"
  runner->PostTask(FROM_HERE, LogTask(&log, "posted after stop"));
  release.Signal();
  // The quit request is already queued, so this adds no second one and just joins.
  thread.Stop();
  EXPECT_EQ(log.events(), (std::vector<std::string>{"init:LoggingThread:runner",
                                                    "ahead", "cleanup"}));
  // The local reference keeps the runner alive after the thread has let go of its own; its queue
  // was closed when the leftovers were dropped.
  EXPECT_FALSE(runner->PostTask(FROM_HERE, LogTask(&log, "too late")));
}

TEST(ThreadTest, StopWithoutStartAndRestart) {
  EventLog log;
  LoggingThread thread(&log);
  thread.Stop();  // not started: nothing happens
  // Returns at once because there is no runner; no thread would signal the id.
  EXPECT_EQ(thread.GetThreadId(), kInvalidThreadId);
  ASSERT_TRUE(thread.StartAndWaitForTesting());
  thread.Stop();
  thread.Stop();  // twice: ignored
  ASSERT_TRUE(thread.Start());
  // Posted without waiting for the thread to start: the new run's runner already takes tasks.
  thread.task_runner()->PostTask(FROM_HERE, LogTask(&log, "second run"));
  thread.Stop();
  // One log spans both runs, so Init() and CleanUp() must each appear once per run.
  EXPECT_EQ(log.events(),
            (std::vector<std::string>{"init:LoggingThread:runner", "cleanup",
                                      "init:LoggingThread:runner", "second run",
                                      "cleanup"}));
}

TEST(ThreadTest, DestructorStops) {
  EventLog log;
  {
    // The inner scope destroys the thread, and so joins it, before the log is read.
    LoggingThread thread(&log);
    ASSERT_TRUE(thread.Start());
    thread.task_runner()->PostTask(FROM_HERE, LogTask(&log, "task"));
  }
  EXPECT_EQ(log.events(), (std::vector<std::string>{"init:LoggingThread:runner",
                                                    "task", "cleanup"}));
}

// The control thread's pattern: a repeating timer started by a task on the
// thread and stopped in CleanUp(), under a test's mock clock.
class TimerThread : public Thread {
 public:
  explicit TimerThread(std::atomic<int>* runs)
      : Thread("TimerThread"), runs_(runs) {}
  // Joins while timer_ still exists, since CleanUp() uses it on the thread.
  ~TimerThread() override { Stop(); }

  // Has to run on the thread itself, so the test posts it as a task instead of calling it
  // directly.
  void StartTimer() {
    timer_.Start(FROM_HERE, Seconds(60),
                 BindRepeating([](std::atomic<int>* runs) { ++*runs; }, runs_));
  }

 protected:
  void CleanUp() override { timer_.Stop(); }

 private:
  // Atomic because the timer increments it on the thread while the test reads it from its own.
  std::atomic<int>* const runs_;
  RepeatingTimer timer_;
};

TEST(ThreadTest, TimersOnTheThreadFollowTheMockClockAndStopInCleanUp) {
  test::TaskEnvironment env(test::TaskEnvironment::TimeSource::MOCK_TIME);
  std::atomic<int> runs{0};
  TimerThread thread(&runs);
  ASSERT_TRUE(thread.Start());
  thread.task_runner()->PostTask(
      FROM_HERE, BindOnce(&TimerThread::StartTimer, Unretained(&thread)));
  // Lets StartTimer() run before the clock moves, so the first run is due at 60 seconds: none at
  // 59, one after one more second.
  env.RunUntilIdle();
  env.FastForwardBy(Seconds(59));
  EXPECT_EQ(runs, 0);
  env.FastForwardBy(Seconds(1));
  EXPECT_EQ(runs, 1);
  // Moves the clock from 60 to 180 seconds, which adds the runs due at 120 and 180 and makes
  // three.
  env.FastForwardBy(Seconds(120));
  EXPECT_EQ(runs, 3);
  thread.Stop();
  // Ten more periods pass; a timer that was still active would bring the count to 13.
  env.FastForwardBy(Seconds(600));
  EXPECT_EQ(runs, 3);
}

}  // namespace
}  // namespace base
