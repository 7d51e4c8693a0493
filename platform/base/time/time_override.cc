/*
 * Reads the system clocks and lets one scoped object at a time replace the functions behind both
 * Now() calls. The constructor stores the replacements in two global atomics, and the destructor
 * puts the real clocks back.
 */
#include "base/time/time_override.h"

#include "base/check.h"

namespace base {

namespace internal {

// Constant-initialised, so Time::Now() already works inside other static initialisers.
std::atomic<TimeNowFunction> g_time_now_function{
    &subtle::TimeNowIgnoringOverride};
std::atomic<TimeTicksNowFunction> g_time_ticks_now_function{
    &subtle::TimeTicksNowIgnoringOverride};

}  // namespace internal

namespace subtle {

namespace {
std::atomic<bool> g_overrides_active{false};
}  // namespace

ScopedTimeClockOverrides::ScopedTimeClockOverrides(
    TimeNowFunction time_override,
    TimeTicksNowFunction time_ticks_override,
    std::nullptr_t) {
  // exchange() tests and sets in one step, so two threads cannot both get through.
  CHECK(!g_overrides_active.exchange(true))
      << "Only one ScopedTimeClockOverrides may exist";
  if (time_override) {
    internal::g_time_now_function.store(time_override);
  }
  if (time_ticks_override) {
    internal::g_time_ticks_now_function.store(time_ticks_override);
  }
}

ScopedTimeClockOverrides::~ScopedTimeClockOverrides() {
  internal::g_time_now_function.store(&TimeNowIgnoringOverride);
  internal::g_time_ticks_now_function.store(&TimeTicksNowIgnoringOverride);
  // Cleared last; otherwise a new override could start and be overwritten by the stores above.
  g_overrides_active.store(false);
}

// static
bool ScopedTimeClockOverrides::overrides_active() {
  return g_overrides_active.load();
}

Time TimeNowIgnoringOverride() {
  timespec ts;
  clock_gettime(CLOCK_REALTIME, &ts);
  return Time::FromTimeSpec(ts);
}

Time TimeNowFromSystemTimeIgnoringOverride() {
  return TimeNowIgnoringOverride();
}

TimeTicks TimeTicksNowIgnoringOverride() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return TimeTicks::FromInternalValue(static_cast<int64_t>(ts.tv_sec) *
                                          Time::kMicrosecondsPerSecond +
                                      ts.tv_nsec / 1000);
}

}  // namespace subtle

}  // namespace base
