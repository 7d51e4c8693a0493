// Mirrors the platform's base/time/time_override.h: a scoped replacement of the
// functions behind Time::Now() and TimeTicks::Now(), process-wide, used by mock
// time in tests. Leaves out ThreadTicks and LiveTicks (the stand-in has
// neither); their override slot only accepts nullptr.
#ifndef BASE_TIME_TIME_OVERRIDE_H_
#define BASE_TIME_TIME_OVERRIDE_H_

#include <atomic>
#include <cstddef>

#include "base/time/time.h"

namespace base {

using TimeNowFunction = decltype(&Time::Now);
using TimeTicksNowFunction = decltype(&TimeTicks::Now);

namespace internal {

// The functions Time::Now() and TimeTicks::Now() call; swapped by
// ScopedTimeClockOverrides.
extern std::atomic<TimeNowFunction> g_time_now_function;
extern std::atomic<TimeTicksNowFunction> g_time_ticks_now_function;

}  // namespace internal

namespace subtle {

// Replaces Time::Now() and/or TimeTicks::Now() (a null function leaves that
// clock alone) for the life of the object. Only one may exist at a time. Other
// threads see the change at once; the functions must be callable from any
// thread.
class ScopedTimeClockOverrides {
 public:
  ScopedTimeClockOverrides(TimeNowFunction time_override,
                           TimeTicksNowFunction time_ticks_override,
                           std::nullptr_t thread_ticks_override = nullptr);
  ScopedTimeClockOverrides(const ScopedTimeClockOverrides&) = delete;
  ScopedTimeClockOverrides& operator=(const ScopedTimeClockOverrides&) = delete;
  ~ScopedTimeClockOverrides();

  static bool overrides_active();
};

// The real clocks, whatever the overrides.
Time TimeNowIgnoringOverride();
Time TimeNowFromSystemTimeIgnoringOverride();
TimeTicks TimeTicksNowIgnoringOverride();

}  // namespace subtle

}  // namespace base

#endif  // BASE_TIME_TIME_OVERRIDE_H_
