/*
 * Lets one thread block for a value that another thread supplies through an Answerer. Wait()
 * sleeps on the shared condition until Deliver() marks the wait answered, the shutdown flag is set
 * or the deadline passes, all of it tested under the one shared lock. A wait that ends without an
 * answer marks itself abandoned, so Deliver() throws a later value away.
 */
#include "zelk/ui_thread_wait.h"

#include <utility>

#include "base/no_destructor.h"
#include "base/synchronization/condition_variable.h"
#include "base/synchronization/lock.h"
#include "base/time/time_override.h"

namespace zelk {

namespace {

struct WaitGlobals {
  base::Lock lock;
  base::ConditionVariable condition{&lock};
  bool shutdown_started = false;
  base::TimeDelta timeout = kUiThreadWaitTimeout;
  int blocked_waits = 0;
};

WaitGlobals& Globals() {
  static base::NoDestructor<WaitGlobals> globals;
  return *globals;
}

}  // namespace

void EndUiThreadWaitsForShutdown() {
  WaitGlobals& globals = Globals();
  base::AutoLock lock(globals.lock);
  globals.shutdown_started = true;
  globals.condition.Broadcast();
}

bool HaveUiThreadWaitsEnded() {
  WaitGlobals& globals = Globals();
  base::AutoLock lock(globals.lock);
  return globals.shutdown_started;
}

void ResetUiThreadWaitsForTesting() {
  WaitGlobals& globals = Globals();
  base::AutoLock lock(globals.lock);
  globals.shutdown_started = false;
  globals.timeout = kUiThreadWaitTimeout;
}

void SetUiThreadWaitTimeoutForTesting(base::TimeDelta timeout) {
  WaitGlobals& globals = Globals();
  base::AutoLock lock(globals.lock);
  globals.timeout = timeout;
}

int GetBlockedUiThreadWaitCountForTesting() {
  WaitGlobals& globals = Globals();
  base::AutoLock lock(globals.lock);
  return globals.blocked_waits;
}

UiThreadWait::Answerer::Answerer(scoped_refptr<UiThreadWait> wait)
    : wait_(std::move(wait)) {}

UiThreadWait::Answerer::Answerer(Answerer&& other) noexcept = default;

UiThreadWait::Answerer::~Answerer() {
  if (wait_) {
    wait_->Deliver(std::nullopt);
  }
}

void UiThreadWait::Answerer::Answer(std::optional<base::Value> value) {
  if (wait_) {
    // Clearing wait_ first keeps the destructor from delivering a second time.
    std::exchange(wait_, nullptr)->Deliver(std::move(value));
  }
}

UiThreadWait::UiThreadWait() = default;
UiThreadWait::~UiThreadWait() = default;

void UiThreadWait::Deliver(std::optional<base::Value> value) {
  WaitGlobals& globals = Globals();
  base::AutoLock lock(globals.lock);
  if (answered_) {
    return;
  }
  answered_ = true;
  if (!abandoned_) {
    slot_ = std::move(value);
  }
  // A broadcast, since a single signal could wake the thread of some other wait.
  globals.condition.Broadcast();
}

bool UiThreadWait::HoldsAnswerForTesting() const {
  WaitGlobals& globals = Globals();
  base::AutoLock lock(globals.lock);
  return slot_.has_value();
}

UiThreadWait::Outcome UiThreadWait::Wait(std::optional<base::Value>* answer) {
  WaitGlobals& globals = Globals();
  base::AutoLock lock(globals.lock);
  // Real time: a test's mock clock must not stop the deadline from coming.
  const base::TimeTicks deadline =
      base::subtle::TimeTicksNowIgnoringOverride() + globals.timeout;
  Outcome outcome = Outcome::kAnswered;
  // The lock is released only inside TimedWait(), so another thread that reads this count sees
  // only waits that have got that far.
  ++globals.blocked_waits;
  // The answer is tested before shutdown and time, so one already delivered wins. A wake-up meant
  // for another wait just goes round again with the time left: woken 10 s into 30 s, this one
  // sleeps for at most 20 s more.
  while (!answered_) {
    if (globals.shutdown_started) {
      outcome = Outcome::kShutdown;
      break;
    }
    const base::TimeDelta remaining =
        deadline - base::subtle::TimeTicksNowIgnoringOverride();
    if (remaining <= base::TimeDelta()) {
      outcome = Outcome::kTimedOut;
      break;
    }
    globals.condition.TimedWait(remaining);
  }
  --globals.blocked_waits;
  if (outcome == Outcome::kAnswered) {
    *answer = std::move(slot_);
    // A moved-from optional still has a value; without the reset HoldsAnswerForTesting() would
    // stay true.
    slot_.reset();
  } else {
    abandoned_ = true;
  }
  return outcome;
}

}  // namespace zelk
