/*
 * Exercises the task environment across the main thread, the pool and separate threads, then the
 * run-loop limit, TestFuture and the lambda binder. Tasks report through pointers to locals or
 * through a locked log, and the tests drain the queues, join the threads or destroy the
 * environment before reading the results. Under mock time the expected times are exact values
 * rather than ranges, because the clock stands still while tasks run.
 */
#include "base/test/task_environment.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "base/functional/bind.h"
#include "base/memory/weak_ptr.h"
#include "base/run_loop.h"
#include "base/synchronization/waitable_event.h"
#include "base/task/sequenced_task_runner.h"
#include "base/task/single_thread_task_runner.h"
#include "base/task/thread_pool.h"
#include "base/task/thread_pool/thread_pool_instance.h"
#include "base/test/bind.h"
#include "base/test/scoped_run_loop_timeout.h"
#include "base/test/test_future.h"
#include "base/threading/thread.h"
#include "base/time/time_override.h"
#include "base/timer/timer.h"
#include "gtest/gtest-spi.h"
#include "gtest/gtest.h"

namespace base::test {
namespace {

// What ran where and when (mock time since the start), from any thread.
class TimedLog {
 public:
  // The start is subtracted from each entry, because the mock clock begins at the real clock's
  // value and not at zero.
  explicit TimedLog(TimeTicks start) : start_(start) {}
  void Add(const std::string& what) {
    std::lock_guard<std::mutex> lock(lock_);
    // Now() is the mocked clock here, so an entry carries the exact mock time at which its task
    // ran.
    entries_.emplace_back(TimeTicks::Now() - start_, what);
  }
  // Returns a copy made under the lock, so the caller can compare it while other threads may still
  // add entries.
  std::vector<std::pair<TimeDelta, std::string>> entries() {
    std::lock_guard<std::mutex> lock(lock_);
    return entries_;
  }

 private:
  const TimeTicks start_;
  std::mutex lock_;
  std::vector<std::pair<TimeDelta, std::string>> entries_;
};

// A thread whose timer is started and stopped on the thread itself, like the
// product's control thread.
class TimerThread : public Thread {
 public:
  TimerThread(TimedLog* log, TimeDelta period)
      : Thread("TimerThread"), log_(log), period_(period) {}
  // Stopping must happen in this destructor: by the time the base destructor runs, timer_ and the
  // CleanUp() override are gone.
  ~TimerThread() override { Stop(); }

 protected:
  // Starting the timer here binds it to this thread. The log is held unretained, so it must
  // outlive the thread; the test declares it first for that reason.
  void Init() override {
    timer_ = std::make_unique<RepeatingTimer>();
    timer_->Start(
        FROM_HERE, period_,
        BindRepeating(&TimedLog::Add, Unretained(log_), "thread timer"));
  }
  // Destroys the timer on the thread that started it, before the thread ends.
  void CleanUp() override { timer_.reset(); }

 private:
  TimedLog* const log_;
  const TimeDelta period_;
  std::unique_ptr<RepeatingTimer> timer_;
};

// Mixes a thread timer, a pool sequence, a parallel pool task and the main thread, and checks that
// one fast-forward runs them in a single time order.
TEST(TaskEnvironmentTest, MockTimeAdvancesEverySequenceTogether) {
  TaskEnvironment env(TaskEnvironment::TimeSource::MOCK_TIME);
  const TimeTicks start = env.NowTicks();
  TimedLog log(start);
  TimerThread thread(&log, Seconds(10));
  // Waiting for the start means the timer is set at mock time zero, so its first tick falls at 10
  // s.
  ASSERT_TRUE(thread.StartAndWaitForTesting());
  scoped_refptr<SequencedTaskRunner> pool_sequence =
      ThreadPool::CreateSequencedTaskRunner({MayBlock()});
  pool_sequence->PostDelayedTask(
      FROM_HERE, BindOnce(&TimedLog::Add, Unretained(&log), "pool 25s"),
      Seconds(25));
  ThreadPool::PostDelayedTask(
      FROM_HERE, {TaskPriority::BEST_EFFORT},
      BindOnce(&TimedLog::Add, Unretained(&log), "parallel 45s"), Seconds(45));
  env.GetMainThreadTaskRunner()->PostDelayedTask(
      FROM_HERE, BindOnce(&TimedLog::Add, Unretained(&log), "main 35s"),
      Seconds(35));
  // A pool task that posts a delayed task from the pool at a mock time other
  // than zero.
  pool_sequence->PostDelayedTask(
      FROM_HERE,
      BindOnce(
          [](TimedLog* log, scoped_refptr<SequencedTaskRunner> seq) {
            // Runs at 12 s, so the 30 s delay ends at 42 s. If the clock had jumped ahead too
            // early, this entry would be later.
            seq->PostDelayedTask(FROM_HERE,
                                 BindOnce(&TimedLog::Add, Unretained(log),
                                          "pool chained 12s+30s"),
                                 Seconds(30));
          },
          &log, pool_sequence),
      Seconds(12));

  env.FastForwardBy(Seconds(60));
  // Joins the thread, so no further tick can reach the log.
  thread.Stop();

  // No two entries share a time, which makes the order certain although they come from different
  // threads. The tick at 60 s is included because the target time itself counts.
  const std::vector<std::pair<TimeDelta, std::string>> expected = {
      {Seconds(10), "thread timer"},
      {Seconds(20), "thread timer"},
      {Seconds(25), "pool 25s"},
      {Seconds(30), "thread timer"},
      {Seconds(35), "main 35s"},
      {Seconds(40), "thread timer"},
      {Seconds(42), "pool chained 12s+30s"},
      {Seconds(45), "parallel 45s"},
      {Seconds(50), "thread timer"},
      {Seconds(60), "thread timer"},
  };
  EXPECT_EQ(log.entries(), expected);
  EXPECT_EQ(env.NowTicks() - start, Seconds(60));
}

TEST(TaskEnvironmentTest, TimeNowFollowsTheMockClock) {
  TaskEnvironment env(TaskEnvironment::TimeSource::MOCK_TIME);
  const Time wall_start = Time::Now();
  const TimeTicks ticks_start = TimeTicks::Now();
  // Exact equality holds because mock time does not move between two reads.
  EXPECT_EQ(env.GetMockClock()->Now(), wall_start);
  env.FastForwardBy(Minutes(90));
  EXPECT_EQ(Time::Now() - wall_start, Minutes(90));
  EXPECT_EQ(env.GetMockTickClock()->NowTicks() - ticks_start, Minutes(90));
  // Adds to the 90 minutes already passed, without running tasks.
  env.AdvanceClock(Seconds(1));
  EXPECT_EQ(TimeTicks::Now() - ticks_start, Minutes(90) + Seconds(1));
}

// A single RunUntilIdle() must follow the whole chain. After each hop one side looks idle while
// the other still holds the next step, so checking only the main queue would stop too early.
TEST(TaskEnvironmentTest, RunUntilIdleWaitsForChainsAcrossSequences) {
  TaskEnvironment env;
  std::vector<std::string> log;  // only touched on the main thread
  scoped_refptr<SingleThreadTaskRunner> main = env.GetMainThreadTaskRunner();
  // main -> pool -> main -> pool (reply) -> main.
  main->PostTask(FROM_HERE, BindLambdaForTesting([&] {
                   log.push_back("main 1");
                   // The reply comes back to the main thread, which is why the log can be changed
                   // there without a lock.
                   ThreadPool::PostTaskAndReplyWithResult(
                       FROM_HERE, {MayBlock()},
                       BindOnce([] { return std::string("pool result"); }),
                       BindLambdaForTesting([&](std::string result) {
                         log.push_back(result);
                         ThreadPool::PostTask(
                             FROM_HERE,
                             BindOnce(
                                 [](scoped_refptr<SingleThreadTaskRunner> main,
                                    std::vector<std::string>* log) {
                                   main->PostTask(
                                       FROM_HERE,
                                       BindOnce(
                                           [](std::vector<std::string>* log) {
                                             log->push_back("main last");
                                           },
                                           log));
                                 },
                                 main, &log));
                       }));
                 }));
  // Returns only after the last hop, so the locals captured by reference are still alive for each
  // step.
  env.RunUntilIdle();
  EXPECT_EQ(log,
            (std::vector<std::string>{"main 1", "pool result", "main last"}));
}

// A thread that blocks on an answer from the main thread (like the control
// thread's reads of UI data) finishes inside RunUntilIdle(): the main thread
// keeps running tasks while it waits.
TEST(TaskEnvironmentTest, RunUntilIdleServesAThreadWaitingOnTheMainThread) {
  TaskEnvironment env(TaskEnvironment::TimeSource::MOCK_TIME);
  Thread thread("Waiter");
  ASSERT_TRUE(thread.Start());
  // Taken on the main thread and passed to the waiter, which needs it to post its question back.
  scoped_refptr<SingleThreadTaskRunner> main = env.GetMainThreadTaskRunner();
  std::string answer;
  thread.task_runner()->PostTask(
      FROM_HERE,
      BindOnce(
          [](scoped_refptr<SingleThreadTaskRunner> main, std::string* answer) {
            WaitableEvent event;
            std::string slot;
            main->PostTask(FROM_HERE,
                           BindOnce(
                               [](WaitableEvent* event, std::string* slot) {
                                 *slot = "from main";
                                 // Signalled after the slot is written, so the waiter reads a
                                 // complete string once it wakes.
                                 event->Signal();
                               },
                               &event, &slot));
            // Generous real-time bound; the main thread answers at once.
            if (event.TimedWait(Seconds(60))) {
              *answer = slot;
            }
          },
          main, &answer));
  // The blocked thread is not idle, so this call cannot return yet; the posted question wakes it
  // as main-thread work, and running that releases the waiter.
  env.RunUntilIdle();
  // Joining the thread makes its write to the answer visible here.
  thread.Stop();
  EXPECT_EQ(answer, "from main");
}

TEST(TaskEnvironmentTest, AdvanceClockRunsNothingUntilRunUntilIdle) {
  TaskEnvironment env(TaskEnvironment::TimeSource::MOCK_TIME);
  int ran = 0;
  env.GetMainThreadTaskRunner()->PostDelayedTask(
      FROM_HERE, BindOnce([](int* r) { ++*r; }, &ran), Seconds(5));
  // The count includes delayed tasks that are not due yet.
  EXPECT_EQ(env.GetPendingMainThreadTaskCount(), 1u);
  EXPECT_EQ(env.NextMainThreadPendingTaskDelay(), Seconds(5));
  EXPECT_TRUE(env.NextTaskIsDelayed());
  // Now the clock stands exactly at the run time: the remaining delay is 5 s - 5 s = 0, yet the
  // task has not run.
  env.AdvanceClock(Seconds(5));
  EXPECT_EQ(ran, 0);
  EXPECT_EQ(env.NextMainThreadPendingTaskDelay(), TimeDelta());
  env.RunUntilIdle();
  EXPECT_EQ(ran, 1);
  EXPECT_EQ(env.GetPendingMainThreadTaskCount(), 0u);
  // With an empty queue the delay is the maximum, which sets it apart from the zero of a ready
  // task.
  EXPECT_EQ(env.NextMainThreadPendingTaskDelay(), TimeDelta::Max());
}

TEST(TaskEnvironmentTest, FastForwardUntilNoTasksRemainRunsTheLastDelayedTask) {
  TaskEnvironment env(TaskEnvironment::TimeSource::MOCK_TIME);
  const TimeTicks start = env.NowTicks();
  TimeDelta ran_at;
  ThreadPool::PostDelayedTask(
      FROM_HERE,
      BindOnce([](TimeDelta* at,
                  TimeTicks start) { *at = TimeTicks::Now() - start; },
               &ran_at, start),
      Hours(3));
  // The clock goes from zero to three hours in one jump, then stops there because no later task
  // exists.
  env.FastForwardUntilNoTasksRemain();
  EXPECT_EQ(ran_at, Hours(3));
  EXPECT_EQ(env.NowTicks() - start, Hours(3));
}

// RunLoop::Run() (here through TestFuture::Get()) moves the mock clock to the
// next delayed task once everything is idle.
TEST(TaskEnvironmentTest, RunLoopAdvancesMockTimeWhenIdle) {
  TaskEnvironment env(TaskEnvironment::TimeSource::MOCK_TIME);
  const TimeTicks start = env.NowTicks();
  TestFuture<int> future;
  // The value 7 is bound in advance, so running the task fills the future and ends the wait in
  // Get().
  env.GetMainThreadTaskRunner()->PostDelayedTask(
      FROM_HERE, BindOnce(future.GetCallback(), 7), Minutes(5));
  EXPECT_EQ(future.Get(), 7);
  // The five minutes are mock time only, so the real 60 s limit on the run loop is not reached.
  EXPECT_EQ(env.NowTicks() - start, Minutes(5));
}

TEST(TaskEnvironmentTest, DestructionSkipsUnstartedTasksAndResetsEverything) {
  auto tracked = std::make_shared<int>(0);
  // Watches the integer without keeping it alive, so it expires once both tasks' bound copies are
  // destroyed.
  std::weak_ptr<int> watch = tracked;
  bool pool_ran = false;
  bool main_ran = false;
  {
    TaskEnvironment env(TaskEnvironment::TimeSource::MOCK_TIME);
    // Not due for an hour, and nothing moves the clock, so this task is still waiting when the
    // environment ends.
    ThreadPool::PostDelayedTask(
        FROM_HERE,
        BindOnce([](bool* ran, std::shared_ptr<int>) { *ran = true; },
                 &pool_ran, tracked),
        Hours(1));
    // Ready at once but never given a chance to run. Moving the pointer in leaves the two tasks as
    // the only owners.
    env.GetMainThreadTaskRunner()->PostTask(
        FROM_HERE,
        BindOnce([](bool* ran, std::shared_ptr<int>) { *ran = true; },
                 &main_ran, std::move(tracked)));
    EXPECT_TRUE(subtle::ScopedTimeClockOverrides::overrides_active());
  }
  // The flags are declared outside the block, so they can be read after the environment is gone.
  EXPECT_FALSE(pool_ran);
  EXPECT_FALSE(main_ran);
  EXPECT_TRUE(watch.expired());  // the skipped tasks' bound state is destroyed
  // These three checks cover process or thread state that would otherwise leak into the next test.
  EXPECT_EQ(ThreadPoolInstance::Get(), nullptr);
  EXPECT_FALSE(SingleThreadTaskRunner::HasCurrentDefault());
  EXPECT_FALSE(subtle::ScopedTimeClockOverrides::overrides_active());

  // The next environment starts clean, and the real clock is back.
  TaskEnvironment next;
  int ran = 0;
  next.GetMainThreadTaskRunner()->PostTask(
      FROM_HERE, BindOnce([](int* r) { ++*r; }, &ran));
  // Shows that the second environment passed its constructor checks and can run tasks after the
  // first one's tear-down.
  next.RunUntilIdle();
  EXPECT_EQ(ran, 1);
}

TEST(TaskEnvironmentTest, MainThreadTaskBoundToInvalidatedWeakPtrIsDropped) {
  TaskEnvironment env;
  struct Target {
    void Hit() { ++hits; }
    int hits = 0;
    // Declared last, so it is destroyed first and weak pointers become invalid before the other
    // members go.
    WeakPtrFactory<Target> factory{this};
  } target;
  Thread thread("Poster");
  ASSERT_TRUE(thread.Start());
  // The WeakPtr is taken here and copied on the other thread, which posts the
  // bound task back.
  thread.task_runner()->PostTask(
      FROM_HERE,
      BindOnce(
          [](scoped_refptr<SingleThreadTaskRunner> main, WeakPtr<Target> weak) {
            // The other thread only copies the weak pointer; it is tested and used on the main
            // thread, where it is also invalidated.
            main->PostTask(FROM_HERE, BindOnce(&Target::Hit, weak));
          },
          env.GetMainThreadTaskRunner(), target.factory.GetWeakPtr()));
  thread.Stop();  // the task above has run: the main-thread task is queued
  // Proves that the task was queued before the invalidation, so zero hits below means it was
  // dropped and not that it was never posted.
  EXPECT_EQ(env.GetPendingMainThreadTaskCount(), 1u);
  target.factory.InvalidateWeakPtrs();
  env.RunUntilIdle();
  EXPECT_EQ(target.hits, 0);
  // A pointer taken after the invalidation works again: only the earlier ones were cut off.
  env.GetMainThreadTaskRunner()->PostTask(
      FROM_HERE, BindOnce(&Target::Hit, target.factory.GetWeakPtr()));
  env.RunUntilIdle();
  EXPECT_EQ(target.hits, 1);
}

// With nothing to run, RunLoop::Run() gives up at the (real-time) bound and
// fails the test, with real or mock time.
TEST(ScopedRunLoopTimeoutTest, RunReturnsAndFailsWhenTheBoundIsHit) {
  // Both sources are tried because an idle main thread waits differently: the wait delegate is
  // installed only with mock time.
  for (TaskEnvironment::TimeSource source :
       {TaskEnvironment::TimeSource::SYSTEM_TIME,
        TaskEnvironment::TimeSource::MOCK_TIME}) {
    TaskEnvironment env(source);
    // Catches the expected failure and passes only if its text matches. Nothing is posted, so the
    // limit alone can end Run(). The inner 20 ms limit replaces the environment's 60 s one until
    // the block ends.
    EXPECT_NONFATAL_FAILURE(
        {
          ScopedRunLoopTimeout timeout(FROM_HERE, Milliseconds(20));
          RunLoop().Run();
        },
        "RunLoop::Run() timed out");
  }
}

TEST(TestFutureTest, ValuesFromAnotherThreadAndTake) {
  TaskEnvironment env;
  // The move-only first type checks that values pass through the callback without being copied.
  TestFuture<std::unique_ptr<int>, std::string> future;
  ThreadPool::PostTask(
      FROM_HERE,
      BindOnce(
          [](OnceCallback<void(std::unique_ptr<int>, std::string)> cb) {
            std::move(cb).Run(std::make_unique<int>(3), "three");
          },
          future.GetCallback()));
  // Waits for the pool task, then leaves the values in place, so the second Get() and Take() still
  // find them.
  EXPECT_EQ(*future.Get<0>(), 3);
  EXPECT_EQ(future.Get<1>(), "three");
  // Moves the values out and empties the future, which is why it is no longer ready below.
  auto [number, text] = future.Take();
  EXPECT_EQ(*number, 3);
  EXPECT_FALSE(future.IsReady());

  TestFuture<void> done;
  EXPECT_FALSE(done.IsReady());
  // Without values the callback is a plain closure and can be posted directly as a task.
  ThreadPool::PostTask(FROM_HERE, done.GetCallback());
  EXPECT_TRUE(done.Wait());
  EXPECT_TRUE(done.IsReady());
}

TEST(TestFutureTest, RepeatingCallbackAfterTake) {
  TaskEnvironment env;
  TestFuture<int> future;
  RepeatingCallback<void(int)> cb = future.GetRepeatingCallback();
  cb.Run(1);
  // Taking the 1 makes room for the second run of the same callback; its 2 is then the value read.
  EXPECT_EQ(future.Take(), 1);
  cb.Run(2);
  EXPECT_EQ(future.Get(), 2);
}

TEST(BindLambdaForTestingTest, ConstLambdaRepeatsMutableRunsOnce) {
  int calls = 0;
  // The lambda changes a variable captured by reference, which still leaves its call operator
  // const, so it can be run repeatedly.
  RepeatingClosure repeating = BindLambdaForTesting([&] { ++calls; });
  repeating.Run();
  repeating.Run();
  // Changing its own copy of n needs a mutable lambda, which gives a once-only callback: n goes
  // from 5 to 6.
  OnceCallback<int()> once =
      BindLambdaForTesting([n = 5]() mutable { return ++n; });
  EXPECT_EQ(std::move(once).Run(), 6);
  EXPECT_EQ(calls, 2);
}

}  // namespace
}  // namespace base::test
