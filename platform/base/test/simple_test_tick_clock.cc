/*
 * Holds settable ticks behind a mutex, so one thread can move them while others read.
 */
#include "base/test/simple_test_tick_clock.h"

namespace base {

// A default TimeTicks is null, and code often reads null as "not set".
SimpleTestTickClock::SimpleTestTickClock()
    : now_ticks_(TimeTicks() + Microseconds(1)) {}
SimpleTestTickClock::~SimpleTestTickClock() = default;

TimeTicks SimpleTestTickClock::NowTicks() const {
  std::lock_guard<std::mutex> lock(lock_);
  return now_ticks_;
}

void SimpleTestTickClock::Advance(TimeDelta delta) {
  std::lock_guard<std::mutex> lock(lock_);
  now_ticks_ += delta;
}

void SimpleTestTickClock::SetNowTicks(TimeTicks ticks) {
  std::lock_guard<std::mutex> lock(lock_);
  now_ticks_ = ticks;
}

}  // namespace base
