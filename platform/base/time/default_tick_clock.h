// Mirrors the platform's base::DefaultTickClock: the TickClock that answers
// TimeTicks::Now() (so it follows mock time in tests).
#ifndef BASE_TIME_DEFAULT_TICK_CLOCK_H_
#define BASE_TIME_DEFAULT_TICK_CLOCK_H_

#include "base/time/tick_clock.h"

namespace base {

class DefaultTickClock : public TickClock {
 public:
  ~DefaultTickClock() override;

  // TickClock:
  TimeTicks NowTicks() const override;

  // A process-wide instance that is never destroyed.
  static const DefaultTickClock* GetInstance();
};

}  // namespace base

#endif  // BASE_TIME_DEFAULT_TICK_CLOCK_H_
