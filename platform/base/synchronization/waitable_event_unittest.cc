#include "base/synchronization/waitable_event.h"

#include <memory>
#include <thread>

#include "base/synchronization/condition_variable.h"
#include "base/synchronization/lock.h"
#include "gtest/gtest.h"

namespace base {
namespace {

TEST(WaitableEventTest, ManualResetStaysSignaledUntilReset) {
  WaitableEvent event(WaitableEvent::ResetPolicy::MANUAL,
                      WaitableEvent::InitialState::NOT_SIGNALED);
  EXPECT_FALSE(event.IsSignaled());
  event.Signal();
  EXPECT_TRUE(event.IsSignaled());
  EXPECT_TRUE(event.IsSignaled());
  event.Wait();
  EXPECT_TRUE(event.TimedWait(Milliseconds(1)));
  event.Reset();
  EXPECT_FALSE(event.IsSignaled());
}

TEST(WaitableEventTest, AutomaticResetConsumesTheSignal) {
  WaitableEvent event(WaitableEvent::ResetPolicy::AUTOMATIC,
                      WaitableEvent::InitialState::SIGNALED);
  EXPECT_TRUE(event.IsSignaled());
  EXPECT_FALSE(event.IsSignaled());
  event.Signal();
  event.Wait();
  EXPECT_FALSE(event.TimedWait(TimeDelta()));
}

TEST(WaitableEventTest, TimedWaitTimesOutWhenNotSignaled) {
  WaitableEvent event;
  EXPECT_FALSE(event.TimedWait(TimeDelta()));
  EXPECT_FALSE(event.TimedWait(Milliseconds(-5)));
  EXPECT_FALSE(event.TimedWait(
      Milliseconds(20)));  // short real wait; elapsed time not asserted
}

TEST(WaitableEventTest, SignalFromAnotherThreadWakesTimedWait) {
  WaitableEvent event;
  std::thread signaller([&] { event.Signal(); });
  // Generous: the other thread signals at once, the limit only guards against a
  // hang.
  EXPECT_TRUE(event.TimedWait(Seconds(60)));
  signaller.join();
}

// The waiter destroys the event as soon as its wait returns, while the
// signalling thread may still be inside Signal(); ASan/TSan report a use after
// free if Signal() touches the event too late.
TEST(WaitableEventTest, EventMayBeDestroyedRightAfterWaitReturns) {
  for (int i = 0; i < 200; ++i) {
    auto event = std::make_unique<WaitableEvent>();
    WaitableEvent* raw = event.get();
    std::thread signaller([raw] { raw->Signal(); });
    event->Wait();
    event.reset();
    signaller.join();
  }
}

TEST(ConditionVariableTest, WaitReleasesAndRetakesTheLock) {
  Lock lock;
  ConditionVariable cv(&lock);
  bool ready = false;
  std::thread producer([&] {
    AutoLock hold(lock);
    ready = true;
    cv.Signal();
  });
  {
    AutoLock hold(lock);
    while (!ready) {
      cv.Wait();
    }
    lock.AssertAcquired();
  }
  producer.join();
  EXPECT_TRUE(lock.Try());
  lock.Release();
}

TEST(LockDeathTest, AssertAcquiredFailsWhenNotHeld) {
  Lock lock;
  EXPECT_DEATH(lock.AssertAcquired(), "not held");
}

}  // namespace
}  // namespace base
