// Mirrors the platform's base::test::TaskEnvironment: the task setup of a unit
// test. It gives the test's thread a task loop (the "main thread", also the UI
// thread of BrowserTaskEnvironment) and creates the thread pool. With
// TimeSource::MOCK_TIME it replaces Time::Now() and TimeTicks::Now() by a mock
// clock that only moves when the test says so; delayed tasks on every sequence
// (the main thread, thread-pool sequences and base::Threads) follow that clock:
//  - RunUntilIdle() runs until the main thread and every other sequence are
//  idle, again and again
//    until nothing is left that can run now;
//  - FastForwardBy() moves the clock in steps to the next due delayed task
//  anywhere, runs what is due
//    on its own sequence, waits until all are idle, and repeats up to the
//    target time: delayed tasks never run early and a timer's period is kept
//    exactly;
//  - RunLoop::Run() on the main thread moves the clock to the next delayed task
//  when all is idle.
// Destruction shuts the thread pool down (skipping tasks that have not
// started), destroys the main thread's queued tasks and restores the real
// clocks, so the next test starts clean. MainThreadType values are accepted and
// behave alike. RunLoop::Run() on the main thread is bounded by a 60 s (real)
// ScopedRunLoopTimeout. Leaves out ThreadPoolExecutionMode::QUEUED and
// ThreadingMode.
#ifndef BASE_TEST_TASK_ENVIRONMENT_H_
#define BASE_TEST_TASK_ENVIRONMENT_H_

#include <cstddef>
#include <memory>
#include <type_traits>

#include "base/memory/scoped_refptr.h"
#include "base/time/clock.h"
#include "base/time/tick_clock.h"
#include "base/time/time.h"

namespace base {

class SingleThreadTaskRunner;

namespace internal {
class ThreadTaskLoop;
class ThreadTaskRunner;
}  // namespace internal

namespace subtle {
class ScopedTimeClockOverrides;
}  // namespace subtle

namespace test {

class ScopedRunLoopTimeout;

class TaskEnvironment {
 public:
  enum class TimeSource {
    DEFAULT,
    SYSTEM_TIME,
    MOCK_TIME,
  };

  enum class MainThreadType {
    DEFAULT,
    UI,
    IO,
  };

  // Traits in any order, e.g. TaskEnvironment(TimeSource::MOCK_TIME,
  // MainThreadType::UI).
  template <typename... Traits>
  requires(
      (std::is_same_v<Traits, TimeSource> ||
       std::is_same_v<
           Traits,
           MainThreadType>)&&...) explicit TaskEnvironment(Traits... traits)
      : TaskEnvironment(MakeParams(traits...)) {}

  TaskEnvironment(const TaskEnvironment&) = delete;
  TaskEnvironment& operator=(const TaskEnvironment&) = delete;
  virtual ~TaskEnvironment();

  scoped_refptr<SingleThreadTaskRunner> GetMainThreadTaskRunner();

  // Runs tasks on the main thread and waits for the other sequences until all
  // are idle and nothing can run now (delayed tasks not yet due stay).
  void RunUntilIdle();

  // MOCK_TIME only.
  void FastForwardBy(TimeDelta delta);
  void FastForwardUntilNoTasksRemain();
  // Moves the mock clock without running anything; due tasks run at the next
  // RunUntilIdle().
  void AdvanceClock(TimeDelta delta);
  const TickClock* GetMockTickClock() const;
  const Clock* GetMockClock() const;

  // The current (mock or real) TimeTicks.
  TimeTicks NowTicks() const;

  size_t GetPendingMainThreadTaskCount() const;
  // Zero when a main-thread task is ready, TimeDelta::Max() when none is
  // pending.
  TimeDelta NextMainThreadPendingTaskDelay() const;
  bool NextTaskIsDelayed() const;

  class MockTimeDomain;

 protected:
  struct Params {
    TimeSource time_source = TimeSource::DEFAULT;
    MainThreadType main_thread_type = MainThreadType::DEFAULT;
  };

  explicit TaskEnvironment(const Params& params);

  template <typename... Traits>
  static Params MakeParams(Traits... traits) {
    Params params;
    (ApplyTrait(params, traits), ...);
    return params;
  }

 private:
  class MainThreadWaitDelegate;
  class MockClock;
  class MockTickClock;

  static void ApplyTrait(Params& params, TimeSource source) {
    params.time_source = source;
  }
  static void ApplyTrait(Params& params, MainThreadType type) {
    params.main_thread_type = type;
  }

  bool is_mock_time() const { return mock_time_domain_ != nullptr; }
  // Runs main-thread tasks until the main queue has nothing ready.
  void RunMainThreadUntilIdle();

  const Params params_;
  MockTimeDomain* mock_time_domain_ =
      nullptr;  // process-wide; set while mock time is on
  std::unique_ptr<subtle::ScopedTimeClockOverrides> time_overrides_;
  std::unique_ptr<MockClock> mock_clock_;
  std::unique_ptr<MockTickClock> mock_tick_clock_;
  scoped_refptr<internal::ThreadTaskRunner> main_runner_;
  std::unique_ptr<internal::ThreadTaskLoop> main_loop_;
  std::unique_ptr<MainThreadWaitDelegate> wait_delegate_;
  std::unique_ptr<ScopedRunLoopTimeout> run_loop_timeout_;
};

}  // namespace test
}  // namespace base

#endif  // BASE_TEST_TASK_ENVIRONMENT_H_
