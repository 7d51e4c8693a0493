/*
 * Tests the time types, the scoped clock overrides and the manual test clocks. Conversions are
 * checked against fixed moments with known calendar fields and then reversed, so both directions
 * have to agree. Tests that depend on process-wide state, the time zone or the Now() functions,
 * change it through scoped objects that put it back on exit.
 */
#include "base/time/time.h"

#include <stdlib.h>
#include <time.h>

#include <optional>
#include <string>

#include "base/test/simple_test_clock.h"
#include "base/test/simple_test_tick_clock.h"
#include "base/time/default_clock.h"
#include "base/time/time_override.h"
#include "gtest/gtest.h"

namespace base {
namespace {

// Sets the process time zone for one test and restores it afterwards.
class ScopedTimeZone {
 public:
  explicit ScopedTimeZone(const char* tz) {
    if (const char* old = getenv("TZ")) {
      // Copies the text before setenv() runs, because the pointer from getenv() may not survive a
      // change to the environment.
      old_ = old;
    }
    setenv("TZ", tz, 1);
    // Makes the C library reread TZ; localtime_r() is not required to do so by itself.
    tzset();
  }
  ~ScopedTimeZone() {
    if (old_) {
      setenv("TZ", old_->c_str(), 1);
    } else {
      // An empty old_ means TZ was not set at all, which is different from being set to an empty
      // string, so the variable is removed.
      unsetenv("TZ");
    }
    tzset();
  }

 private:
  std::optional<std::string> old_;
};

TEST(TimeDeltaTest, FactoriesConversionsAndArithmetic) {
  // 90 s is one and a half minutes, and the whole-unit getter drops the half.
  EXPECT_EQ(Seconds(90).InMinutes(), 1);
  EXPECT_EQ(Minutes(5).InSeconds(), 300);
  EXPECT_EQ(Hours(2), Minutes(120));
  EXPECT_EQ(Days(1), Hours(24));
  EXPECT_EQ(Milliseconds(1500).InSeconds(), 1);
  EXPECT_DOUBLE_EQ(Milliseconds(1500).InSecondsF(), 1.5);
  EXPECT_EQ(Microseconds(2500).InMilliseconds(), 2);
  EXPECT_EQ(Seconds(60).InMicroseconds(), 60'000'000);
  EXPECT_EQ(Seconds(1.5), Milliseconds(1500));
  EXPECT_EQ(Milliseconds(-1500).InSeconds(), -2);  // rounded down
  EXPECT_EQ(Seconds(10) * 3, Seconds(30));
  EXPECT_EQ(Seconds(10) / 4, Milliseconds(2500));
  EXPECT_DOUBLE_EQ(Seconds(10) / Seconds(4), 2.5);
  // The result is a negative length, -5 s; lengths are signed and do not stop at zero.
  EXPECT_EQ(Seconds(10) - Seconds(15), -Seconds(5));
  EXPECT_TRUE(TimeDelta().is_zero());
  EXPECT_LT(Milliseconds(999), Seconds(1));
  EXPECT_TRUE((Seconds(1) - Seconds(2)).is_negative());
}

TEST(TimeDeltaTest, MaxIsInfiniteAndArithmeticSaturates) {
  EXPECT_TRUE(TimeDelta::Max().is_max());
  EXPECT_EQ(TimeDelta::Max() + Seconds(1), TimeDelta::Max());
  EXPECT_EQ(TimeDelta::Max() - Days(100000), TimeDelta::Max());
  EXPECT_EQ(-TimeDelta::Max(), TimeDelta::Min());
  // Both operands are finite, so this exercises the overflow clamp and not the early return for
  // infinities.
  EXPECT_EQ(TimeDelta::FiniteMax() + TimeDelta::FiniteMax(), TimeDelta::Max());
  EXPECT_GT(TimeDelta::Max(), Days(1000000));
  // 2^62 fits in int64_t as a number of seconds, but not once multiplied by 1000000, so the
  // factory itself has to clamp.
  EXPECT_EQ(Seconds(int64_t{1} << 62).InSeconds(),
            TimeDelta::Max().InSeconds());
  EXPECT_EQ(TimeTicks() + TimeDelta::Max(), TimeTicks::Max());
}

TEST(TimeTest, UnixConversionsRoundTrip) {
  EXPECT_TRUE(Time().is_null());
  EXPECT_TRUE(
      Time::FromTimeT(0).is_null());  // 0 means "no time", as in the platform
  EXPECT_EQ(Time().ToTimeT(), 0);
  const Time t = Time::FromTimeT(1700000000);
  EXPECT_EQ(t.ToTimeT(), 1700000000);
  EXPECT_EQ(t - Time::UnixEpoch(), Seconds(1700000000));
  EXPECT_EQ(t.InMillisecondsSinceUnixEpoch(), 1700000000000);
  // An integer argument selects the template, and the .0 literal further down selects the double
  // overload; both must give the same microsecond.
  EXPECT_EQ(Time::FromMillisecondsSinceUnixEpoch(1700000000123),
            t + Milliseconds(123));
  EXPECT_EQ(Time::FromMillisecondsSinceUnixEpoch(1700000000123.0),
            t + Milliseconds(123));
  // One millisecond before the epoch must stay -1 and not be taken for an error or a null time.
  EXPECT_EQ(Time::FromMillisecondsSinceUnixEpoch(int64_t{-1})
                .InMillisecondsSinceUnixEpoch(),
            -1);
  EXPECT_DOUBLE_EQ(t.InSecondsFSinceUnixEpoch(), 1700000000.0);
  const Time now = Time::Now();
  EXPECT_FALSE(now.is_null());
  EXPECT_GT(now, t);
}

TEST(TimeTest, UTCExplodeAndBack) {
  // 2023-11-14 22:13:20.123 UTC, a Tuesday.
  const Time t = Time::FromTimeT(1700000000) + Milliseconds(123);
  Time::Exploded e;
  t.UTCExplode(&e);
  EXPECT_EQ(e.year, 2023);
  EXPECT_EQ(e.month, 11);
  EXPECT_EQ(e.day_of_month, 14);
  EXPECT_EQ(e.day_of_week, 2);
  EXPECT_EQ(e.hour, 22);
  EXPECT_EQ(e.minute, 13);
  EXPECT_EQ(e.second, 20);
  EXPECT_EQ(e.millisecond, 123);
  Time back;
  ASSERT_TRUE(Time::FromUTCExploded(e, &back));
  EXPECT_EQ(back, t);

  // Before the Unix epoch the fields still come out right (no negative
  // milliseconds).
  const Time before = Time::UnixEpoch() - Milliseconds(1);
  // The stored count is 1000 us short of the epoch, so the fields must roll back to 23:59:59.999
  // on the previous day.
  before.UTCExplode(&e);
  EXPECT_EQ(e.year, 1969);
  EXPECT_EQ(e.month, 12);
  EXPECT_EQ(e.day_of_month, 31);
  EXPECT_EQ(e.second, 59);
  EXPECT_EQ(e.millisecond, 999);
  ASSERT_TRUE(Time::FromUTCExploded(e, &back));
  EXPECT_EQ(back, before);
}

TEST(TimeTest, FromExplodedRefusesImpossibleDates) {
  // The initialisers follow the field order of Exploded, so the third number is day_of_week and
  // the fourth the day of the month. The weekday stays 0 throughout because it is not checked
  // against the date.
  struct Case {
    Time::Exploded exploded;
    bool valid;
  } cases[] = {
      {{2024, 2, 0, 29, 12, 0, 0, 0}, true},    // leap day
      {{2023, 2, 0, 29, 12, 0, 0, 0}, false},   // no 29 February in 2023
      {{2023, 4, 0, 31, 0, 0, 0, 0}, false},    // 31 April
      {{2023, 13, 0, 1, 0, 0, 0, 0}, false},    // month out of range
      {{2023, 1, 0, 1, 24, 0, 0, 0}, false},    // hour out of range
      {{2023, 1, 0, 1, 0, 0, 0, 1000}, false},  // millisecond out of range
  };
  for (const Case& c : cases) {
    // Starts from a non-null time, so a null value afterwards shows that the failed call reset it.
    Time t = Time::Now();
    EXPECT_EQ(Time::FromUTCExploded(c.exploded, &t), c.valid)
        << c.exploded.year << "-" << c.exploded.month << "-"
        << c.exploded.day_of_month;
    EXPECT_EQ(t.is_null(), !c.valid);
  }
}

TEST(TimeTest, LocalExplodeFollowsTheTimeZone) {
  ScopedTimeZone tz("Europe/Berlin");
  // 2023-07-01 10:00:00 UTC is 12:00 summer time in Berlin; 2023-01-01 10:00
  // UTC is 11:00.
  const Time summer = Time::FromTimeT(1688205600);
  const Time winter = Time::FromTimeT(1672567200);
  Time::Exploded e;
  summer.LocalExplode(&e);
  // Berlin is two hours ahead of UTC in summer and one in winter, so the two moments also check
  // that daylight saving is worked out per date.
  EXPECT_EQ(e.hour, 12);
  Time back;
  ASSERT_TRUE(Time::FromLocalExploded(e, &back));
  EXPECT_EQ(back, summer);
  winter.LocalExplode(&e);
  EXPECT_EQ(e.hour, 11);
  ASSERT_TRUE(Time::FromLocalExploded(e, &back));
  EXPECT_EQ(back, winter);
  // 2023-03-26 02:30 does not exist in Berlin (clocks jump from 02:00 to
  // 03:00).
  Time::Exploded gap = {2023, 3, 0, 26, 2, 30, 0, 0};
  // Whichever way mktime() moves the missing 02:30, the fields read back differ from the request,
  // and the conversion is refused.
  EXPECT_FALSE(Time::FromLocalExploded(gap, &back));
}

// A plain function, since the override takes a function pointer and cannot hold a capturing
// lambda.
Time FixedNow() {
  return Time::FromTimeT(1000);
}
TimeTicks FixedTicks() {
  return TimeTicks() + Seconds(5);
}

TEST(TimeOverrideTest, ScopedOverridesReplaceAndRestoreClocks) {
  {
    // The inner block ends the override before the checks below, which need the real clocks back.
    subtle::ScopedTimeClockOverrides overrides(&FixedNow, &FixedTicks);
    EXPECT_TRUE(subtle::ScopedTimeClockOverrides::overrides_active());
    EXPECT_EQ(Time::Now(), FixedNow());
    // Shows that the override also reaches code that reads time through the Clock interface.
    EXPECT_EQ(DefaultClock::GetInstance()->Now(), FixedNow());
    EXPECT_EQ(TimeTicks::Now(), FixedTicks());
    EXPECT_NE(subtle::TimeNowIgnoringOverride(), FixedNow());
  }
  EXPECT_FALSE(subtle::ScopedTimeClockOverrides::overrides_active());
  EXPECT_NE(Time::Now(), FixedNow());
  EXPECT_NE(TimeTicks::Now(), FixedTicks());
}

TEST(TestClockTest, SimpleClocksMoveOnlyWhenTold) {
  SimpleTestClock clock;
  // The wall clock starts at the null time, while the tick clock below starts at a non-null value,
  // so ticks are compared only by difference.
  EXPECT_TRUE(clock.Now().is_null());
  clock.SetNow(Time::FromTimeT(100));
  clock.Advance(Seconds(5));
  EXPECT_EQ(clock.Now(), Time::FromTimeT(105));
  SimpleTestTickClock ticks;
  const TimeTicks start = ticks.NowTicks();
  EXPECT_FALSE(start.is_null());
  ticks.Advance(Milliseconds(100));
  EXPECT_EQ(ticks.NowTicks() - start, Milliseconds(100));
}

}  // namespace
}  // namespace base
