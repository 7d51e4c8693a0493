// Mirrors the platform's base::SimpleTestClock: a Clock that only moves when
// told to. Safe to read from any thread.
#ifndef BASE_TEST_SIMPLE_TEST_CLOCK_H_
#define BASE_TEST_SIMPLE_TEST_CLOCK_H_

#include <mutex>

#include "base/time/clock.h"

namespace base {

class SimpleTestClock : public Clock {
 public:
  SimpleTestClock();
  ~SimpleTestClock() override;

  // Clock:
  Time Now() const override;

  void Advance(TimeDelta delta);
  void SetNow(Time now);

 private:
  mutable std::mutex lock_;
  Time now_;
};

}  // namespace base

#endif  // BASE_TEST_SIMPLE_TEST_CLOCK_H_
