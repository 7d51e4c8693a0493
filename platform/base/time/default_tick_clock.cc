/*
 * Reads monotonic time through TimeTicks::Now(), so an override installed there also reaches code
 * holding this shared instance.
 */
#include "base/time/default_tick_clock.h"

#include "base/no_destructor.h"

namespace base {

DefaultTickClock::~DefaultTickClock() = default;

TimeTicks DefaultTickClock::NowTicks() const {
  return TimeTicks::Now();
}

// static
const DefaultTickClock* DefaultTickClock::GetInstance() {
  static const NoDestructor<DefaultTickClock> instance;
  return instance.get();
}

}  // namespace base
