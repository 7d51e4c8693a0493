// Mirrors the platform's base::TimeDelta, base::Time and base::TimeTicks:
// microsecond resolution, saturating arithmetic with infinite Max()/Min(), the
// free factories base::Seconds() and friends, conversions to and from time_t
// and the JavaScript millisecond convention, and explosion into calendar fields
// in UTC or local time. Time::Now() and TimeTicks::Now() honour the overrides
// of base/time/time_override.h (mock time in tests). Leaves out ThreadTicks,
// LiveTicks, string parsing and the Windows/Mac conversions.
#ifndef BASE_TIME_TIME_H_
#define BASE_TIME_TIME_H_

#include <time.h>

#include <compare>
#include <concepts>
#include <cstdint>
#include <limits>
#include <ostream>
#include <type_traits>

namespace base {

// Represents lengths of time and points on two clocks as signed 64-bit microsecond counts, in
// separate types so that a wall-clock time cannot be mixed with a tick count. The unit factories
// scale their argument through ToMicroseconds, which clamps, and the two ends of the integer range
// stand for the infinities. Time and TimeTicks add and subtract by wrapping their count in a
// TimeDelta, so the rules for saturation and infinities live in that one type. Subtracting two
// points of one clock gives a TimeDelta; adding a TimeDelta to a point gives a point on the same
// clock.
class TimeDelta;

namespace time_internal {

inline constexpr int64_t kMicrosecondsPerMillisecond = 1000;
inline constexpr int64_t kMicrosecondsPerSecond =
    1000 * kMicrosecondsPerMillisecond;
inline constexpr int64_t kMicrosecondsPerMinute = 60 * kMicrosecondsPerSecond;
inline constexpr int64_t kMicrosecondsPerHour = 60 * kMicrosecondsPerMinute;
inline constexpr int64_t kMicrosecondsPerDay = 24 * kMicrosecondsPerHour;

// An addition can overflow only when both operands have the same sign, so the sign of b alone
// tells which end to clamp to.
constexpr int64_t SaturatedAdd(int64_t a, int64_t b) {
  int64_t result = 0;
  if (__builtin_add_overflow(a, b, &result)) {
    return b < 0 ? std::numeric_limits<int64_t>::min()
                 : std::numeric_limits<int64_t>::max();
  }
  return result;
}

// A subtraction can overflow only when the signs differ: taking away a positive b runs off the low
// end, a negative b off the high end.
constexpr int64_t SaturatedSub(int64_t a, int64_t b) {
  int64_t result = 0;
  if (__builtin_sub_overflow(a, b, &result)) {
    return b > 0 ? std::numeric_limits<int64_t>::min()
                 : std::numeric_limits<int64_t>::max();
  }
  return result;
}

// Converts a count of |unit| microseconds to a clamped microsecond count.
template <typename T>
constexpr int64_t ToMicroseconds(T value, int64_t unit) {
  if constexpr (std::is_floating_point_v<T>) {
    // The product is formed in double and the final cast drops any fraction, so 1.5 with a unit of
    // 1000000 gives 1500000.
    const double us = static_cast<double>(value) * static_cast<double>(unit);
    // NaN is the one value unequal to itself. It has to be caught before the cast, because it
    // would pass both range checks and converting it to an integer is undefined.
    if (us != us) {  // NaN
      return 0;
    }
    // The largest int64_t is not representable as a double and rounds up to 2^63, which no longer
    // fits. The comparison must therefore include equality, or the cast would be undefined for
    // that value.
    if (us >= static_cast<double>(std::numeric_limits<int64_t>::max())) {
      return std::numeric_limits<int64_t>::max();
    }
    if (us <= static_cast<double>(std::numeric_limits<int64_t>::min())) {
      return std::numeric_limits<int64_t>::min();
    }
    return static_cast<int64_t>(us);
  } else {
    int64_t result = 0;
    // The unit constants used by the factories are positive, so for them an overflowing product
    // lies on the side given by the sign of value.
    if (__builtin_mul_overflow(static_cast<int64_t>(value), unit, &result)) {
      return value < 0 ? std::numeric_limits<int64_t>::min()
                       : std::numeric_limits<int64_t>::max();
    }
    return result;
  }
}

// Division rounding towards negative infinity.
constexpr int64_t FloorDiv(int64_t a, int64_t b) {
  // C++ division truncates towards zero, so the quotient is one too high when there is a remainder
  // and the signs differ. For -1500000 / 1000000, q is -1 with a remainder, and the result is -2.
  // b must not be zero.
  const int64_t q = a / b;
  return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

}  // namespace time_internal

// A signed length of time with microsecond resolution. Max() and Min() are
// infinities that arithmetic keeps.
class TimeDelta {
 public:
  constexpr TimeDelta() = default;

  // Takes a raw microsecond count without scaling; the two extreme int64_t values become the
  // infinities.
  static constexpr TimeDelta FromInternalValue(int64_t delta) {
    return TimeDelta(delta);
  }
  static constexpr TimeDelta Max() {
    return TimeDelta(std::numeric_limits<int64_t>::max());
  }
  static constexpr TimeDelta Min() {
    return TimeDelta(std::numeric_limits<int64_t>::min());
  }
  // The largest value that still counts as finite, one microsecond below Max().
  static constexpr TimeDelta FiniteMax() {
    return TimeDelta(std::numeric_limits<int64_t>::max() - 1);
  }

  constexpr int64_t ToInternalValue() const { return delta_; }
  constexpr bool is_zero() const { return delta_ == 0; }
  constexpr bool is_positive() const { return delta_ > 0; }
  constexpr bool is_negative() const { return delta_ < 0; }
  constexpr bool is_max() const {
    return delta_ == std::numeric_limits<int64_t>::max();
  }
  constexpr bool is_min() const {
    return delta_ == std::numeric_limits<int64_t>::min();
  }
  constexpr bool is_inf() const { return is_max() || is_min(); }
  // Min() is mapped to Max() because negating the smallest int64_t overflows.
  constexpr TimeDelta magnitude() const {
    return is_min() ? Max() : TimeDelta(delta_ < 0 ? -delta_ : delta_);
  }

  // Whole units, rounded down (towards negative infinity); infinities stay
  // infinite.
  constexpr int InDays() const {
    // Infinities are handled before dividing; otherwise Max() would come out as an ordinary count
    // of about 106 million days.
    return is_inf()
               ? InfAs<int>()
               : static_cast<int>(Floor(time_internal::kMicrosecondsPerDay));
  }
  constexpr int InHours() const {
    return is_inf()
               ? InfAs<int>()
               : static_cast<int>(Floor(time_internal::kMicrosecondsPerHour));
  }
  constexpr int InMinutes() const {
    return is_inf()
               ? InfAs<int>()
               : static_cast<int>(Floor(time_internal::kMicrosecondsPerMinute));
  }
  constexpr int64_t InSeconds() const {
    return is_inf() ? InfAs<int64_t>()
                    : Floor(time_internal::kMicrosecondsPerSecond);
  }
  constexpr int64_t InMilliseconds() const {
    return is_inf() ? InfAs<int64_t>()
                    : Floor(time_internal::kMicrosecondsPerMillisecond);
  }
  // Needs no test for infinities, since they already are the extreme values of int64_t.
  constexpr int64_t InMicroseconds() const { return delta_; }
  // The floating-point getters keep fractions and turn Max() and Min() into positive and negative
  // floating-point infinity.
  constexpr double InSecondsF() const {
    return InF(time_internal::kMicrosecondsPerSecond);
  }
  constexpr double InMillisecondsF() const {
    return InF(time_internal::kMicrosecondsPerMillisecond);
  }
  constexpr double InMicrosecondsF() const { return InF(1); }

  // An infinite operand decides the result, and the left one wins if both are infinite, so Max() +
  // Min() is Max(). A finite sum that overflows becomes an infinity.
  constexpr TimeDelta operator+(TimeDelta other) const {
    if (is_inf() || other.is_inf()) {
      return is_inf() ? *this : other;
    }
    return TimeDelta(time_internal::SaturatedAdd(delta_, other.delta_));
  }
  // The left infinity wins here too, so Max() - Max() is Max(), not zero. A finite value minus
  // Max() is Min().
  constexpr TimeDelta operator-(TimeDelta other) const {
    if (is_inf() || other.is_inf()) {
      return is_inf() ? *this : -other;
    }
    return TimeDelta(time_internal::SaturatedSub(delta_, other.delta_));
  }
  // The infinities are swapped by hand: -Max() computed as an integer would be one above Min() and
  // count as finite, and negating Min() would overflow.
  constexpr TimeDelta operator-() const {
    if (is_max())
      return Min();
    if (is_min())
      return Max();
    return TimeDelta(-delta_);
  }
  constexpr TimeDelta& operator+=(TimeDelta other) {
    return *this = *this + other;
  }
  constexpr TimeDelta& operator-=(TimeDelta other) {
    return *this = *this - other;
  }

  template <typename T>
  requires std::is_arithmetic_v<T>
  constexpr TimeDelta operator*(T factor) const {
    if constexpr (std::is_floating_point_v<T>) {
      // The scaled value passes through ToMicroseconds with a unit of 1 for its NaN check,
      // clamping and cut to whole microseconds.
      return TimeDelta(time_internal::ToMicroseconds(
          static_cast<double>(delta_) * factor, 1));
    } else {
      return TimeDelta(
          time_internal::ToMicroseconds(delta_, static_cast<int64_t>(factor)));
    }
  }
  template <typename T>
  requires std::is_arithmetic_v<T>
  constexpr TimeDelta operator/(T divisor) const {
    if constexpr (std::is_floating_point_v<T>) {
      return TimeDelta(time_internal::ToMicroseconds(
          static_cast<double>(delta_) / divisor, 1));
    } else {
      // Integer division drops the fraction towards zero, so 7 us / 2 is 3 us. The divisor must
      // not be zero.
      return TimeDelta(delta_ / static_cast<int64_t>(divisor));
    }
  }
  template <typename T>
  requires std::is_arithmetic_v<T>
  constexpr TimeDelta& operator*=(T factor) { return *this = *this * factor; }
  template <typename T>
  requires std::is_arithmetic_v<T>
  constexpr TimeDelta& operator/=(T divisor) { return *this = *this / divisor; }

  // Gives the ratio of two lengths as a plain number: 10 s / 4 s is 10000000 / 4000000, or 2.5.
  constexpr double operator/(TimeDelta other) const {
    return static_cast<double>(delta_) / static_cast<double>(other.delta_);
  }
  // Truncates towards zero, unlike the whole-unit getters: -3 s by 2 s gives -1, not -2. The other
  // length must not be zero.
  constexpr int64_t IntDiv(TimeDelta other) const {
    return delta_ / other.delta_;
  }
  // The remainder that goes with IntDiv() takes the sign of the left side: -3 s % 2 s is -1 s. The
  // right side must not be zero.
  constexpr TimeDelta operator%(TimeDelta other) const {
    return TimeDelta(delta_ % other.delta_);
  }

  // Compares the raw counts and also supplies ==. As the infinities are the extreme counts, they
  // sort outside every finite length.
  constexpr auto operator<=>(const TimeDelta&) const = default;

 private:
  friend class Time;
  friend class TimeTicks;

  // Explicit, so a bare integer cannot turn into a length without naming its unit.
  constexpr explicit TimeDelta(int64_t delta) : delta_(delta) {}

  // Call only when is_inf() holds, since anything other than Max() is reported as the minimum. It
  // suits integer types only: for double, min() is the smallest positive normal value, which is
  // why InF() handles infinities itself.
  template <typename T>
  constexpr T InfAs() const {
    return is_max() ? std::numeric_limits<T>::max()
                    : std::numeric_limits<T>::min();
  }
  constexpr int64_t Floor(int64_t unit) const {
    return time_internal::FloorDiv(delta_, unit);
  }
  constexpr double InF(int64_t unit) const {
    if (is_max())
      return std::numeric_limits<double>::infinity();
    if (is_min())
      return -std::numeric_limits<double>::infinity();
    return static_cast<double>(delta_) / static_cast<double>(unit);
  }

  // Microseconds. The largest and smallest int64_t are reserved for Max() and Min().
  int64_t delta_ = 0;
};

template <typename T>
requires std::is_arithmetic_v<T>
constexpr TimeDelta operator*(T factor, TimeDelta delta) {
  return delta * factor;
}

// Like the other unit factories, takes integers or fractions, so Days(0.5) equals Hours(12). A
// count too large for the range becomes an infinity instead of wrapping.
template <typename T>
requires std::is_arithmetic_v<T>
constexpr TimeDelta Days(T n) {
  return TimeDelta::FromInternalValue(
      time_internal::ToMicroseconds(n, time_internal::kMicrosecondsPerDay));
}
template <typename T>
requires std::is_arithmetic_v<T>
constexpr TimeDelta Hours(T n) {
  return TimeDelta::FromInternalValue(
      time_internal::ToMicroseconds(n, time_internal::kMicrosecondsPerHour));
}
template <typename T>
requires std::is_arithmetic_v<T>
constexpr TimeDelta Minutes(T n) {
  return TimeDelta::FromInternalValue(
      time_internal::ToMicroseconds(n, time_internal::kMicrosecondsPerMinute));
}
template <typename T>
requires std::is_arithmetic_v<T>
constexpr TimeDelta Seconds(T n) {
  return TimeDelta::FromInternalValue(
      time_internal::ToMicroseconds(n, time_internal::kMicrosecondsPerSecond));
}
template <typename T>
requires std::is_arithmetic_v<T>
constexpr TimeDelta Milliseconds(T n) {
  return TimeDelta::FromInternalValue(time_internal::ToMicroseconds(
      n, time_internal::kMicrosecondsPerMillisecond));
}
// With a unit of 1 there is nothing finer to hold a fraction, so Microseconds(2.9) is 2 us.
template <typename T>
requires std::is_arithmetic_v<T>
constexpr TimeDelta Microseconds(T n) {
  return TimeDelta::FromInternalValue(time_internal::ToMicroseconds(n, 1));
}

std::ostream& operator<<(std::ostream& out, TimeDelta delta);

// Wall-clock time: microseconds since 1601-01-01 00:00:00 UTC, as the platform
// keeps it. The default-constructed value is the null time.
class Time {
 public:
  static constexpr int64_t kMicrosecondsPerMillisecond =
      time_internal::kMicrosecondsPerMillisecond;
  static constexpr int64_t kMicrosecondsPerSecond =
      time_internal::kMicrosecondsPerSecond;
  // Seconds between the Windows epoch (1601) and the Unix epoch (1970).
  static constexpr int64_t kTimeTToMicrosecondsOffset =
      INT64_C(11644473600) * kMicrosecondsPerSecond;

  // Calendar fields. month is 1-12, day_of_week 0-6 with Sunday 0, day_of_month
  // 1-31.
  struct Exploded {
    int year = 0;
    // The zero defaults for month and day_of_month are out of range, so an Exploded that was never
    // filled in fails HasValidValues().
    int month = 0;
    int day_of_week = 0;
    int day_of_month = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;

    // Whether every field is in its range (leap seconds allowed); day_of_week
    // is not checked against the date.
    bool HasValidValues() const;
  };

  constexpr Time() = default;

  static Time Now();
  // Follows an installed override as well, because it goes through Now().
  static Time NowFromSystemTime() { return Now(); }
  // Stored as 11644473600000000 us, so the Unix epoch is an ordinary time and not the null one.
  static constexpr Time UnixEpoch() { return Time(kTimeTToMicrosecondsOffset); }
  static constexpr Time Max() {
    return Time(std::numeric_limits<int64_t>::max());
  }
  static constexpr Time Min() {
    return Time(std::numeric_limits<int64_t>::min());
  }
  static constexpr Time FromInternalValue(int64_t us) { return Time(us); }
  // An infinite delta becomes the matching infinite time, since both types use the same extreme
  // values.
  static constexpr Time FromDeltaSinceWindowsEpoch(TimeDelta delta) {
    return Time(delta.delta_);
  }

  // time_t 0 maps to the null time and back, as in the platform.
  static Time FromTimeT(time_t tt);
  static Time FromSecondsSinceUnixEpoch(double dt);
  // Integers take this path instead of the double overload, which is exact only up to 2^53. Here 0
  // gives the Unix epoch, not the null time as FromTimeT(0) does.
  template <typename T>
  requires std::integral<T>
  static Time FromMillisecondsSinceUnixEpoch(T ms) {
    return UnixEpoch() + Milliseconds(static_cast<int64_t>(ms));
  }
  static Time FromMillisecondsSinceUnixEpoch(double ms);
  static Time FromTimeSpec(const timespec& ts);

  // Convert calendar fields to a time. Return false (and set *time to the null
  // time) when a field is out of range or the date does not exist (for example
  // 30 February).
  [[nodiscard]] static bool FromUTCExploded(const Exploded& exploded,
                                            Time* time);
  // Reads the fields in the process's current time zone, so the same fields can give another time
  // after the zone changes.
  [[nodiscard]] static bool FromLocalExploded(const Exploded& exploded,
                                              Time* time);

  // Null is the same value as 1601-01-01 00:00:00 UTC, so that moment cannot be told apart from
  // "not set".
  constexpr bool is_null() const { return us_ == 0; }
  constexpr bool is_max() const {
    return us_ == std::numeric_limits<int64_t>::max();
  }
  constexpr bool is_min() const {
    return us_ == std::numeric_limits<int64_t>::min();
  }
  constexpr bool is_inf() const { return is_max() || is_min(); }
  constexpr int64_t ToInternalValue() const { return us_; }
  constexpr TimeDelta ToDeltaSinceWindowsEpoch() const {
    return TimeDelta(us_);
  }

  time_t ToTimeT() const;
  double InSecondsFSinceUnixEpoch() const;
  int64_t InMillisecondsSinceUnixEpoch() const;
  double InMillisecondsFSinceUnixEpoch() const;

  void UTCExplode(Exploded* exploded) const { Explode(false, exploded); }
  void LocalExplode(Exploded* exploded) const { Explode(true, exploded); }

  // Going through TimeDelta makes Max() stay Max() and overflow saturate. The null time gets no
  // special treatment: adding 1 s gives one second after the start of 1601.
  constexpr Time operator+(TimeDelta delta) const {
    return Time((TimeDelta(us_) + delta).delta_);
  }
  constexpr Time operator-(TimeDelta delta) const {
    return Time((TimeDelta(us_) - delta).delta_);
  }
  // Max() minus a finite time is TimeDelta::Max(), so an unlimited deadline yields an unlimited
  // wait.
  constexpr TimeDelta operator-(Time other) const {
    return TimeDelta(us_) - TimeDelta(other.us_);
  }
  constexpr Time& operator+=(TimeDelta delta) { return *this = *this + delta; }
  constexpr Time& operator-=(TimeDelta delta) { return *this = *this - delta; }
  constexpr auto operator<=>(const Time&) const = default;

 private:
  constexpr explicit Time(int64_t us) : us_(us) {}
  void Explode(bool is_local, Exploded* exploded) const;
  static bool FromExploded(bool is_local, const Exploded& exploded, Time* time);

  // Microseconds since the 1601 epoch; 0 is null and the extreme values are Max() and Min().
  int64_t us_ = 0;
};

constexpr Time operator+(TimeDelta delta, Time time) {
  return time + delta;
}

// Prints the time in UTC as "YYYY-MM-DD HH:MM:SS.mmm UTC".
std::ostream& operator<<(std::ostream& out, Time time);

// A monotonic clock, not related to wall-clock time; only differences mean
// something.
class TimeTicks {
 public:
  constexpr TimeTicks() = default;

  static TimeTicks Now();
  static constexpr TimeTicks Max() {
    return TimeTicks(std::numeric_limits<int64_t>::max());
  }
  static constexpr TimeTicks Min() {
    return TimeTicks(std::numeric_limits<int64_t>::min());
  }
  // Takes raw microseconds on the tick scale; 0 gives the null value.
  static constexpr TimeTicks FromInternalValue(int64_t us) {
    return TimeTicks(us);
  }
  static bool IsHighResolution() { return true; }

  constexpr bool is_null() const { return us_ == 0; }
  constexpr bool is_max() const {
    return us_ == std::numeric_limits<int64_t>::max();
  }
  constexpr bool is_inf() const {
    return us_ == std::numeric_limits<int64_t>::max() ||
           us_ == std::numeric_limits<int64_t>::min();
  }
  constexpr int64_t ToInternalValue() const { return us_; }
  // Exposes the raw count as a length. It means little alone, because the origin of the scale is
  // not a calendar date.
  constexpr TimeDelta since_origin() const { return TimeDelta(us_); }

  constexpr TimeTicks operator+(TimeDelta delta) const {
    return TimeTicks((TimeDelta(us_) + delta).delta_);
  }
  constexpr TimeTicks operator-(TimeDelta delta) const {
    return TimeTicks((TimeDelta(us_) - delta).delta_);
  }
  // Gives elapsed time, negative when other is the later reading.
  constexpr TimeDelta operator-(TimeTicks other) const {
    return TimeDelta(us_) - TimeDelta(other.us_);
  }
  constexpr TimeTicks& operator+=(TimeDelta delta) {
    return *this = *this + delta;
  }
  constexpr TimeTicks& operator-=(TimeDelta delta) {
    return *this = *this - delta;
  }
  constexpr auto operator<=>(const TimeTicks&) const = default;

 private:
  // Private and explicit, so other code has to say FromInternalValue() to make ticks from a
  // number.
  constexpr explicit TimeTicks(int64_t us) : us_(us) {}

  int64_t us_ = 0;
};

constexpr TimeTicks operator+(TimeDelta delta, TimeTicks ticks) {
  return ticks + delta;
}

std::ostream& operator<<(std::ostream& out, TimeTicks ticks);

}  // namespace base

#endif  // BASE_TIME_TIME_H_
