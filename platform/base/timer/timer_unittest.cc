/*
 * Tests for both timer classes, driven by a mock clock, so minutes of delay pass at once and
 * firing times can be compared exactly. The tests start a timer, move the clock with
 * FastForwardBy(), which also runs the tasks that fall due, and then check counters or recorded
 * times. They cover firing, restarting, stopping and destroying a timer, also from within its own
 * task. The last test stands apart from the fixture because it needs a thread without a task
 * runner.
 */
#include "base/timer/timer.h"

#include <memory>
#include <vector>

#include "base/functional/bind.h"
#include "base/test/task_environment.h"
#include "gtest/gtest.h"

namespace base {
namespace {

// Gives each test its own mock clock and the default task runner that Start() looks up.
class TimerTest : public testing::Test {
 public:
  // Public because the recording lambdas call it through a TimerTest pointer, which protected
  // access would not allow.
  TimeDelta Elapsed() const { return task_environment_.NowTicks() - start_; }

 protected:
  test::TaskEnvironment task_environment_{
      test::TaskEnvironment::TimeSource::MOCK_TIME};
  // Must stay declared after task_environment_, whose clock its initializer reads.
  const TimeTicks start_ = task_environment_.NowTicks();
};

TEST_F(TimerTest, RepeatingTimerKeepsItsPeriodExactly) {
  std::vector<TimeDelta> fired_at;
  RepeatingTimer timer;
  timer.Start(FROM_HERE, Seconds(10),
              BindRepeating(
                  [](std::vector<TimeDelta>* fired, const TimerTest* test) {
                    fired->push_back(test->Elapsed());
                  },
                  &fired_at, this));
  EXPECT_TRUE(timer.IsRunning());
  EXPECT_EQ(timer.GetCurrentDelay(), Seconds(10));
  // The sixth run falls due exactly at 60 s and still counts as reached.
  task_environment_.FastForwardBy(Seconds(60));
  EXPECT_EQ(fired_at,
            (std::vector<TimeDelta>{Seconds(10), Seconds(20), Seconds(30),
                                    Seconds(40), Seconds(50), Seconds(60)}));
  EXPECT_TRUE(timer.IsRunning());
}

TEST_F(TimerTest, OneShotTimerNeverFiresEarlyAndOnlyOnce) {
  int fired = 0;
  OneShotTimer timer;
  timer.Start(FROM_HERE, Minutes(5), BindOnce([](int* f) { ++*f; }, &fired));
  // Stops one microsecond short of the deadline to prove that the delay is not rounded down.
  task_environment_.FastForwardBy(Minutes(5) - Microseconds(1));
  EXPECT_EQ(fired, 0);
  EXPECT_TRUE(timer.IsRunning());
  task_environment_.FastForwardBy(Microseconds(1));
  EXPECT_EQ(fired, 1);
  EXPECT_FALSE(timer.IsRunning());
  task_environment_.FastForwardBy(Hours(1));
  EXPECT_EQ(fired, 1);
}

// Table of ways to end a running timer: none of them lets the pending run fire.
TEST_F(TimerTest, StoppedOrDestroyedTimerNeverFires) {
  // Declared before the timers, so the counter outlives them.
  int fired = 0;
  auto count = BindRepeating([](int* f) { ++*f; }, &fired);

  RepeatingTimer stopped;
  stopped.Start(FROM_HERE, Seconds(30), count);
  OneShotTimer stopped_once;
  stopped_once.Start(FROM_HERE, Seconds(30), count);
  auto destroyed = std::make_unique<RepeatingTimer>();
  destroyed->Start(FROM_HERE, Seconds(30), count);
  auto destroyed_once = std::make_unique<OneShotTimer>();
  destroyed_once->Start(FROM_HERE, Seconds(30), count);

  // One second before all four runs are due, so each is still pending when its timer ends.
  task_environment_.FastForwardBy(Seconds(29));
  stopped.Stop();
  stopped_once.Stop();
  destroyed.reset();
  destroyed_once.reset();
  EXPECT_FALSE(stopped.IsRunning());
  task_environment_.FastForwardBy(Minutes(10));
  EXPECT_EQ(fired, 0);
}

// Restarting discards the time already waited: Reset() at 5 s moves the run from 10 s to 15 s. The
// 3 s period started there fires at 18 s and 21 s, and Reset() at 22 s gives 25 s.
TEST_F(TimerTest, RestartAndResetMoveTheNextRun) {
  std::vector<TimeDelta> fired_at;
  auto record = BindRepeating(
      [](std::vector<TimeDelta>* fired, const TimerTest* test) {
        fired->push_back(test->Elapsed());
      },
      &fired_at, this);
  RepeatingTimer timer;
  timer.Start(FROM_HERE, Seconds(10), record);
  task_environment_.FastForwardBy(Seconds(5));
  timer.Reset();  // the period starts again now
  task_environment_.FastForwardBy(Seconds(10));
  timer.Start(FROM_HERE, Seconds(3), record);  // restart with a new period
  task_environment_.FastForwardBy(Seconds(7));
  timer.Stop();
  timer.Reset();  // a stopped RepeatingTimer restarts with its task
  task_environment_.FastForwardBy(Seconds(3));
  EXPECT_EQ(fired_at, (std::vector<TimeDelta>{Seconds(15), Seconds(18),
                                              Seconds(21), Seconds(25)}));

  OneShotTimer one_shot;
  int fired = 0;
  one_shot.Start(FROM_HERE, Seconds(10),
                 BindOnce([](int* f) { ++*f; }, &fired));
  task_environment_.FastForwardBy(Seconds(9));
  // Nine of ten seconds have passed; the full ten now start again.
  one_shot.Reset();
  task_environment_.FastForwardBy(Seconds(9));
  EXPECT_EQ(fired, 0);
  task_environment_.FastForwardBy(Seconds(1));
  EXPECT_EQ(fired, 1);
}

class Receiver {
 public:
  void OnTimer() {
    ++count_;
    if (count_ == 3) {
      timer_.Stop();  // a repeating timer may be stopped from its own task
    }
  }
  void StartTimer() {
    timer_.Start(FROM_HERE, Milliseconds(100), this, &Receiver::OnTimer);
  }
  int count() const { return count_; }

 private:
  int count_ = 0;
  RepeatingTimer timer_;
};

TEST_F(TimerTest, ReceiverMethodOverloadAndStopFromOwnTask) {
  Receiver receiver;
  receiver.StartTimer();
  // Long enough for a hundred runs, so a count of 3 shows that Stop() took effect.
  task_environment_.FastForwardBy(Seconds(10));
  EXPECT_EQ(receiver.count(), 3);
}

TEST_F(TimerTest, TaskMayDestroyItsTimer) {
  auto timer = std::make_unique<RepeatingTimer>();
  int fired = 0;
  timer->Start(FROM_HERE, Seconds(1),
               BindRepeating(
                   [](std::unique_ptr<RepeatingTimer>* timer, int* fired) {
                     ++*fired;
                     // Deletes the timer while its task runs; RunUserTask() runs a local copy of
                     // the closure, which survives this.
                     timer->reset();
                   },
                   &timer, &fired));
  task_environment_.FastForwardBy(Seconds(5));
  EXPECT_EQ(fired, 1);
  EXPECT_EQ(timer, nullptr);
}

// Uses TEST, not the fixture, so no default task runner exists when Start() asks for one.
TEST(TimerDeathTest, StartNeedsASequence) {
  OneShotTimer timer;
  EXPECT_DEATH(timer.Start(FROM_HERE, Seconds(1), BindOnce([] {})),
               "No SequencedTaskRunner");
}

}  // namespace
}  // namespace base
