// Mirrors the platform's base::DefaultClock: the Clock that answers Time::Now()
// (so it follows mock time in tests).
#ifndef BASE_TIME_DEFAULT_CLOCK_H_
#define BASE_TIME_DEFAULT_CLOCK_H_

#include "base/time/clock.h"

namespace base {

class DefaultClock : public Clock {
 public:
  ~DefaultClock() override;

  // Clock:
  Time Now() const override;

  // A process-wide instance that is never destroyed.
  static DefaultClock* GetInstance();
};

}  // namespace base

#endif  // BASE_TIME_DEFAULT_CLOCK_H_
