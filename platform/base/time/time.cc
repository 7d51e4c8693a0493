/*
 * Turns the microsecond counts behind the time types into Unix time, calendar fields and printed
 * text, and back. Unix conversions shift by the offset between 1601 and 1970; calendar conversions
 * do the same and then hand whole seconds to the C library. FromExploded runs Explode on its own
 * result to check that the requested fields name a real moment. Both Now() functions call through
 * an atomic function pointer, so an override changes the clock for their callers.
 */
#include "base/time/time.h"

#include <cmath>
#include <cstdio>

#include "base/time/time_override.h"

namespace base {

namespace {

int64_t FloorDiv(int64_t a, int64_t b) {
  return time_internal::FloorDiv(a, b);
}

}  // namespace

std::ostream& operator<<(std::ostream& out, TimeDelta delta) {
  if (delta.is_max()) {
    return out << "inf s";
  }
  if (delta.is_min()) {
    return out << "-inf s";
  }
  return out << delta.InSecondsF() << " s";
}

// Checks each field on its own and leaves the year unchecked, so 31 April passes here and is
// caught later by the round trip in FromExploded.
bool Time::Exploded::HasValidValues() const {
  return month >= 1 && month <= 12 && day_of_week >= 0 && day_of_week <= 6 &&
         day_of_month >= 1 && day_of_month <= 31 && hour >= 0 && hour <= 23 &&
         minute >= 0 && minute <= 59 && second >= 0 && second <= 60 &&
         millisecond >= 0 && millisecond <= 999;
}

// static
Time Time::Now() {
  // The atomic load keeps a swap on another thread from being a data race; relaxed order promises
  // nothing about other data written before the swap.
  return internal::g_time_now_function.load(std::memory_order_relaxed)();
}

// static
Time Time::FromTimeT(time_t tt) {
  if (tt == 0) {
    return Time();
  }
  if (tt == std::numeric_limits<time_t>::max()) {
    return Max();
  }
  return UnixEpoch() + Seconds(static_cast<int64_t>(tt));
}

// static
Time Time::FromSecondsSinceUnixEpoch(double dt) {
  // Both 0 and NaN mean "no time" here, whereas the millisecond version below maps 0 to the Unix
  // epoch.
  if (dt == 0 || std::isnan(dt)) {
    return Time();
  }
  return UnixEpoch() + Seconds(dt);
}

// static
Time Time::FromMillisecondsSinceUnixEpoch(double ms) {
  if (std::isnan(ms)) {
    return Time();
  }
  return UnixEpoch() + Milliseconds(ms);
}

// static
Time Time::FromTimeSpec(const timespec& ts) {
  // Nanoseconds are cut to whole microseconds: 1999 ns becomes 1 us. A zero timespec gives the
  // Unix epoch, not the null time.
  return UnixEpoch() + Seconds(static_cast<int64_t>(ts.tv_sec)) +
         Microseconds(ts.tv_nsec / 1000);
}

time_t Time::ToTimeT() const {
  if (is_null()) {
    return 0;
  }
  if (is_max()) {
    return std::numeric_limits<time_t>::max();
  }
  if (is_min()) {
    return std::numeric_limits<time_t>::min();
  }
  // Rounds down, so half a second before the Unix epoch gives -1 rather than 0.
  return static_cast<time_t>(
      FloorDiv(us_ - kTimeTToMicrosecondsOffset, kMicrosecondsPerSecond));
}

double Time::InSecondsFSinceUnixEpoch() const {
  if (is_null()) {
    return 0;
  }
  return (*this - UnixEpoch()).InSecondsF();
}

int64_t Time::InMillisecondsSinceUnixEpoch() const {
  // The null time has no special case here and gives -11644473600000, the distance back to 1601.
  return (*this - UnixEpoch()).InMilliseconds();
}

double Time::InMillisecondsFSinceUnixEpoch() const {
  return (*this - UnixEpoch()).InMillisecondsF();
}

void Time::Explode(bool is_local, Exploded* exploded) const {
  const int64_t us_since_unix = us_ - kTimeTToMicrosecondsOffset;
  // Flooring keeps the remainder below from going negative. For 1 ms before the epoch, -1000 us
  // floors to second -1, leaving 999000 us, which is 999 ms.
  const time_t seconds =
      static_cast<time_t>(FloorDiv(us_since_unix, kMicrosecondsPerSecond));
  const int64_t us_in_second =
      us_since_unix - static_cast<int64_t>(seconds) * kMicrosecondsPerSecond;
  struct tm tm_fields = {};
  const bool ok = is_local ? localtime_r(&seconds, &tm_fields) != nullptr
                           : gmtime_r(&seconds, &tm_fields) != nullptr;
  if (!ok) {
    *exploded = Exploded();
    return;
  }
  exploded->year = tm_fields.tm_year + 1900;
  exploded->month = tm_fields.tm_mon + 1;
  exploded->day_of_week = tm_fields.tm_wday;
  exploded->day_of_month = tm_fields.tm_mday;
  exploded->hour = tm_fields.tm_hour;
  exploded->minute = tm_fields.tm_min;
  exploded->second = tm_fields.tm_sec;
  exploded->millisecond =
      static_cast<int>(us_in_second / kMicrosecondsPerMillisecond);
}

// static
bool Time::FromUTCExploded(const Exploded& exploded, Time* time) {
  return FromExploded(false, exploded, time);
}

// static
bool Time::FromLocalExploded(const Exploded& exploded, Time* time) {
  return FromExploded(true, exploded, time);
}

// static
bool Time::FromExploded(bool is_local, const Exploded& exploded, Time* time) {
  *time = Time();
  if (!exploded.HasValidValues()) {
    return false;
  }
  struct tm tm_fields = {};
  tm_fields.tm_year = exploded.year - 1900;
  tm_fields.tm_mon = exploded.month - 1;
  tm_fields.tm_mday = exploded.day_of_month;
  tm_fields.tm_hour = exploded.hour;
  tm_fields.tm_min = exploded.minute;
  tm_fields.tm_sec = exploded.second;
  tm_fields.tm_isdst = -1;  // let the library work out daylight saving time
  // A -1 error result needs no check of its own: it reads as one second before the epoch, and the
  // round trip refuses it unless those very fields were asked for.
  const time_t seconds = is_local ? mktime(&tm_fields) : timegm(&tm_fields);
  Time candidate = UnixEpoch() + Seconds(static_cast<int64_t>(seconds)) +
                   Milliseconds(exploded.millisecond);

  // timegm/mktime normalise out-of-range dates (31 April becomes 1 May); such
  // dates do not exist, so the conversion must round-trip to be accepted. A
  // time in the gap of a daylight-saving jump moves by the jump and is refused
  // the same way.
  Exploded back;
  candidate.Explode(is_local, &back);
  // day_of_week is left out of the comparison, so a wrong weekday from the caller does not fail
  // the conversion.
  if (back.year != exploded.year || back.month != exploded.month ||
      back.day_of_month != exploded.day_of_month ||
      back.hour != exploded.hour || back.minute != exploded.minute ||
      back.second != exploded.second ||
      back.millisecond != exploded.millisecond) {
    return false;
  }
  *time = candidate;
  return true;
}

std::ostream& operator<<(std::ostream& out, Time time) {
  Time::Exploded e;
  time.UTCExplode(&e);
  char buffer[64];
  std::snprintf(buffer, sizeof(buffer),
                "%04d-%02d-%02d %02d:%02d:%02d.%03d UTC", e.year, e.month,
                e.day_of_month, e.hour, e.minute, e.second, e.millisecond);
  return out << buffer;
}

// static
TimeTicks TimeTicks::Now() {
  return internal::g_time_ticks_now_function.load(std::memory_order_relaxed)();
}

std::ostream& operator<<(std::ostream& out, TimeTicks ticks) {
  return out << ticks.since_origin().InMicroseconds() << " bogo-microseconds";
}

}  // namespace base
