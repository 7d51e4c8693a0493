/*
 * Builds a test's main-thread loop, thread pool and optional mock clock, and drives them until
 * nothing is left to run. RunUntilIdle() is the core: it hands out due delayed tasks, runs the
 * main queue and waits for the other sequences. The fast-forward methods repeat it and move the
 * clock between rounds, while RunLoop::Run() reaches similar logic through the wait delegate. The
 * work tracker says who is idle and the delayed task manager says what comes next; both are
 * process-wide, so set-up and tear-down must follow a strict order.
 */
#include "base/test/task_environment.h"

#include <atomic>
#include <mutex>
#include <optional>

#include "base/check.h"
#include "base/location.h"
#include "base/no_destructor.h"
#include "base/run_loop.h"
#include "base/task/common/delayed_task_manager.h"
#include "base/task/common/thread_task_loop.h"
#include "base/task/common/work_tracker.h"
#include "base/task/single_thread_task_runner.h"
#include "base/task/thread_pool/thread_pool_instance.h"
#include "base/test/scoped_run_loop_timeout.h"
#include "base/time/time_override.h"

namespace base::test {

namespace {

// Set and tested in one atomic exchange, so two environments cannot both pass the check.
std::atomic<bool> g_environment_exists{false};

constexpr TimeDelta kRunLoopTimeout = Seconds(60);

}  // namespace

// The mock clock. Time and TimeTicks move together; both start at the real
// clocks' values. One process-wide instance that is never destroyed: a thread
// that read the overridden clock function just before an environment ends may
// still call into it.
class TaskEnvironment::MockTimeDomain {
 public:
  static MockTimeDomain& Get() {
    static NoDestructor<MockTimeDomain> domain;
    return *domain;
  }

  // Restarts the clock at the real clocks' current values.
  void Reset() {
    std::lock_guard<std::mutex> lock(lock_);
    // The reads bypass any override, because an overridden Now() would call back into this class
    // and wait for the lock held here.
    start_ticks_ = subtle::TimeTicksNowIgnoringOverride();
    start_time_ = subtle::TimeNowIgnoringOverride();
    now_ticks_ = start_ticks_;
  }

  TimeTicks NowTicks() {
    std::lock_guard<std::mutex> lock(lock_);
    return now_ticks_;
  }
  Time Now() {
    std::lock_guard<std::mutex> lock(lock_);
    // Wall time is derived from the ticks, so the two cannot drift apart: 90 minutes of ticks
    // after the start is the start time plus 90 minutes.
    return start_time_ + (now_ticks_ - start_ticks_);
  }
  // Never moves backwards.
  void AdvanceTo(TimeTicks ticks) {
    std::lock_guard<std::mutex> lock(lock_);
    // A run time that already lies in the past, as after AdvanceClock(), leaves the clock where it
    // is.
    if (ticks > now_ticks_) {
      now_ticks_ = ticks;
    }
  }

  static TimeTicks MockTimeTicksNow() { return Get().NowTicks(); }
  static Time MockTimeNow() { return Get().Now(); }

 private:
  std::mutex lock_;
  TimeTicks start_ticks_;
  Time start_time_;
  TimeTicks now_ticks_;
};

// Reads Time::Now(), which leads to the mock domain while the overrides are installed.
class TaskEnvironment::MockClock : public Clock {
 public:
  Time Now() const override { return Time::Now(); }
};

class TaskEnvironment::MockTickClock : public TickClock {
 public:
  TimeTicks NowTicks() const override { return TimeTicks::Now(); }
};

// With mock time, the main thread's RunLoop::Run() moves the clock to the next
// delayed task once every sequence is idle, instead of sleeping.
class TaskEnvironment::MainThreadWaitDelegate
    : public internal::ThreadTaskLoop::WaitDelegate {
 public:
  explicit MainThreadWaitDelegate(MockTimeDomain* domain) : domain_(domain) {}

  // Returns true once the main thread has something to run and false when the real deadline
  // passes. Mock time moves only after the other sequences are idle and nothing is due at the
  // current mock time.
  bool WaitForWork(internal::ThreadTaskLoop* loop,
                   TimeTicks real_deadline) override {
    internal::WorkTracker& tracker = internal::WorkTracker::Get();
    internal::DelayedTaskManager& manager = internal::DelayedTaskManager::Get();
    for (;;) {
      switch (tracker.WaitForMainWorkOrOthersIdle(real_deadline)) {
        case internal::WorkTracker::WaitResult::kMainHasWork:
          return true;
        case internal::WorkTracker::WaitResult::kTimedOut:
          return false;
        case internal::WorkTracker::WaitResult::kOthersIdle:
          break;
      }
      manager.ProcessDueWakeUps();
      if (loop->queue().HasReadyTask()) {
        return true;
      }
      // The wake-ups may have given work to another sequence. Moving the clock before it finishes
      // would let that work see too late a time.
      if (!tracker.OthersIdle()) {
        continue;
      }
      std::optional<TimeTicks> next = manager.NextDelayedRunTime();
      if (!next) {
        // Nothing is pending anywhere; only a thread outside the task system
        // can post now.
        return tracker.WaitForMainWork(real_deadline);
      }
      // Jumps straight to the next run time and hands out what is due there. The loop then starts
      // over, since the task may belong to any sequence.
      domain_->AdvanceTo(*next);
      manager.ProcessDueWakeUps();
    }
  }

 private:
  MockTimeDomain* const domain_;
};

TaskEnvironment::TaskEnvironment(const Params& params) : params_(params) {
  CHECK(!g_environment_exists.exchange(true))
      << "Only one TaskEnvironment may exist at a time";
  CHECK(!internal::ThreadTaskLoop::GetCurrent())
      << "TaskEnvironment on a thread that already has a task loop";
  CHECK(!ThreadPoolInstance::Get())
      << "TaskEnvironment needs to create the ThreadPoolInstance";

  if (params_.time_source == TimeSource::MOCK_TIME) {
    mock_time_domain_ = &MockTimeDomain::Get();
    // The clock gets its start values before the overrides send Now() to it, and both happen
    // before any loop or pool thread exists.
    mock_time_domain_->Reset();
    time_overrides_ = std::make_unique<subtle::ScopedTimeClockOverrides>(
        &MockTimeDomain::MockTimeNow, &MockTimeDomain::MockTimeTicksNow);
    internal::DelayedTaskManager::Get().SetMockTimeEnabled(true);
    mock_clock_ = std::make_unique<MockClock>();
    mock_tick_clock_ = std::make_unique<MockTickClock>();
  }

  main_runner_ = MakeRefCounted<internal::ThreadTaskRunner>();
  internal::WorkTracker::Get().SetMainSequence(main_runner_->queue().token());
  main_loop_ = std::make_unique<internal::ThreadTaskLoop>(main_runner_);
  if (is_mock_time()) {
    wait_delegate_ =
        std::make_unique<MainThreadWaitDelegate>(mock_time_domain_);
    main_loop_->set_wait_delegate(wait_delegate_.get());
  }
  run_loop_timeout_ =
      std::make_unique<ScopedRunLoopTimeout>(FROM_HERE, kRunLoopTimeout);

  // The pool starts last, so its tasks find the clock and the main sequence already in place.
  ThreadPoolInstance::CreateAndStartWithDefaultParams("TaskEnvironment");
}

TaskEnvironment::~TaskEnvironment() {
  // The pool goes first, so its tasks cannot post to a main thread that is
  // gone.
  ThreadPoolInstance* pool = ThreadPoolInstance::Get();
  // Threads are joined before the instance is cleared. The next environment's constructor requires
  // that there is no instance.
  pool->Shutdown();
  pool->JoinForTesting();
  ThreadPoolInstance::Set(nullptr);

  run_loop_timeout_.reset();
  // Queued main-thread tasks are destroyed while the thread is still in the
  // main sequence.
  main_runner_->queue().DropAllTasks(/*reject_new=*/true);
  // The loop lets go of the delegate before either is destroyed.
  main_loop_->set_wait_delegate(nullptr);
  main_loop_.reset();
  wait_delegate_.reset();
  internal::WorkTracker::Get().SetMainSequence(SequenceToken());
  internal::DelayedTaskManager::Get().PruneStaleWakeUps();

  if (is_mock_time()) {
    // The real clocks return only after the pool and the main loop are gone. The domain pointer is
    // cleared last because is_mock_time() depends on it.
    internal::DelayedTaskManager::Get().SetMockTimeEnabled(false);
    time_overrides_.reset();
    mock_time_domain_ = nullptr;
  }
  // Released at the very end, so no new environment can start during the tear-down.
  g_environment_exists.store(false);
}

scoped_refptr<SingleThreadTaskRunner>
TaskEnvironment::GetMainThreadTaskRunner() {
  return main_runner_;
}

void TaskEnvironment::RunMainThreadUntilIdle() {
  // Tasks posted by these tasks are run too, as long as they are ready.
  while (main_loop_->RunOneTask()) {
  }
}

void TaskEnvironment::RunUntilIdle() {
  internal::WorkTracker& tracker = internal::WorkTracker::Get();
  internal::DelayedTaskManager& manager = internal::DelayedTaskManager::Get();
  for (;;) {
    manager.ProcessDueWakeUps();
    RunMainThreadUntilIdle();
    // There is no deadline here: a sequence that never becomes idle keeps this call waiting.
    if (tracker.WaitForMainWorkOrOthersIdle(TimeTicks::Max()) ==
        internal::WorkTracker::WaitResult::kMainHasWork) {
      continue;
    }
    // Everything was idle; make sure nothing became due in the meantime.
    manager.ProcessDueWakeUps();
    // Both conditions are checked again because the wake-ups just processed may have made either
    // side busy.
    if (!main_runner_->queue().HasReadyTask() && tracker.OthersIdle()) {
      return;
    }
  }
}

void TaskEnvironment::FastForwardBy(TimeDelta delta) {
  CHECK(is_mock_time()) << "FastForwardBy needs TimeSource::MOCK_TIME";
  CHECK(!delta.is_negative()) << "cannot fast-forward by a negative delta";
  // The target is fixed up front. With tasks at 25 s and 45 s and a delta of 60 s, the clock stops
  // at 25, 45 and then 60.
  const TimeTicks target = mock_time_domain_->NowTicks() + delta;
  for (;;) {
    // Runs first, so that delayed tasks posted by ready tasks are counted when the next stop is
    // chosen.
    RunUntilIdle();
    std::optional<TimeTicks> next =
        internal::DelayedTaskManager::Get().NextDelayedRunTime();
    // A task due exactly at the target still runs.
    if (!next || *next > target) {
      break;
    }
    mock_time_domain_->AdvanceTo(*next);
  }
  mock_time_domain_->AdvanceTo(target);
  RunUntilIdle();
}

void TaskEnvironment::FastForwardUntilNoTasksRemain() {
  CHECK(is_mock_time())
      << "FastForwardUntilNoTasksRemain needs TimeSource::MOCK_TIME";
  // Ends only when no delayed task is left, so a running repeating timer would keep it going
  // forever.
  for (;;) {
    RunUntilIdle();
    std::optional<TimeTicks> next =
        internal::DelayedTaskManager::Get().NextDelayedRunTime();
    if (!next) {
      return;
    }
    mock_time_domain_->AdvanceTo(*next);
  }
}

void TaskEnvironment::AdvanceClock(TimeDelta delta) {
  CHECK(is_mock_time()) << "AdvanceClock needs TimeSource::MOCK_TIME";
  CHECK(!delta.is_negative()) << "cannot move the clock backwards";
  // The clock may pass several run times at once: a task due in 5 s sees 8 s if the clock was
  // advanced by 8 s.
  mock_time_domain_->AdvanceTo(mock_time_domain_->NowTicks() + delta);
}

const TickClock* TaskEnvironment::GetMockTickClock() const {
  CHECK(is_mock_time()) << "GetMockTickClock needs TimeSource::MOCK_TIME";
  return mock_tick_clock_.get();
}

const Clock* TaskEnvironment::GetMockClock() const {
  CHECK(is_mock_time()) << "GetMockClock needs TimeSource::MOCK_TIME";
  return mock_clock_.get();
}

TimeTicks TaskEnvironment::NowTicks() const {
  return TimeTicks::Now();
}

size_t TaskEnvironment::GetPendingMainThreadTaskCount() const {
  return main_runner_->queue().PendingTaskCount();
}

TimeDelta TaskEnvironment::NextMainThreadPendingTaskDelay() const {
  if (main_runner_->queue().HasPendingImmediateTask()) {
    return TimeDelta();
  }
  std::optional<TimeTicks> next = main_runner_->queue().NextDelayedRunTime();
  if (!next) {
    return TimeDelta::Max();
  }
  const TimeDelta delay = *next - NowTicks();
  // An overdue task gives a negative difference, for example 5 s - 8 s, which is reported as zero.
  return delay.is_negative() ? TimeDelta() : delay;
}

bool TaskEnvironment::NextTaskIsDelayed() const {
  return !main_runner_->queue().HasPendingImmediateTask() &&
         main_runner_->queue().NextDelayedRunTime().has_value();
}

}  // namespace base::test
