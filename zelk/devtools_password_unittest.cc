/*
 * Checks the password computation against digests fixed in advance, and the validation against a
 * clock that the tests set. The fixture swaps in a known base and routes base::Time::Now() to a
 * variable, so its results depend neither on the build nor on the real date. The validator reads
 * the clock by itself, so a fixture test sets the time before it validates. The plain tests need
 * no fake clock: they pass their times in, one to the day arithmetic and one to the build's own
 * base.
 */
#include "zelk/devtools_password.h"

#include <string>

#include "base/strings/string_util.h"
#include "base/time/time.h"
#include "base/time/time_override.h"
#include "gtest/gtest.h"
#include "zelk/test/devtools_password_test_base.h"

namespace zelk {
namespace {

// SHA-256 of "Zelk test base, never shipped: 0123456!" followed by the day
// number, as computed by sha256sum.
constexpr char kTestPassword20802[] =
    "0b515ce48f40b8023484df0b91e153f1ce82063bc6f44ce486f0e5f1e6d34b3c";
// Four days in a row let a clock set to day 20804 have one neighbour that is accepted, 20803, and
// two that are refused, 20802 and 20805.
constexpr char kTestPassword20803[] =
    "993f7daeb93a2ecd1b8e18b9a9eafed6c0f3c501f0e347880bca9ccfbae0a4f3";
constexpr char kTestPassword20804[] =
    "8fcea8f1af742d930b43cc83ee5052f746a561674f834c2ba88cffae29c22ea8";
constexpr char kTestPassword20805[] =
    "a5c588c19495e64800e8c8acf6585d6d6117626674b8d273b9b47f98070bda19";

// Needs static lifetime, since the scoped override keeps a pointer to it and makes no copy.
constexpr DevToolsPasswordBase kTestBase = {test::kDevToolsPasswordBasePieces,
                                            test::kDevToolsPasswordBaseMask};

base::Time Utc(int year,
               int month,
               int day,
               int hour,
               int minute,
               int second,
               int millisecond = 0) {
  // Value initialization gives the day of the week, which is not filled in below, a defined value.
  base::Time::Exploded exploded = {};
  exploded.year = year;
  exploded.month = month;
  exploded.day_of_month = day;
  exploded.hour = hour;
  exploded.minute = minute;
  exploded.second = second;
  exploded.millisecond = millisecond;
  base::Time time;
  // A date that does not exist makes the conversion return false. ASSERT_TRUE cannot be used here,
  // because it needs a function that returns void.
  EXPECT_TRUE(base::Time::FromUTCExploded(exploded, &time));
  return time;
}

// A global, because the clock override takes a plain function pointer, which can carry no state.
// It keeps its value from one test to the next.
base::Time g_now;
base::Time FakeNow() {
  return g_now;
}

class DevToolsPasswordTest : public ::testing::Test {
 protected:
  void SetNow(base::Time now) { g_now = now; }

  // The override's constructor fails its CHECK while another one exists. Each test gets its own
  // fixture, destroyed before the next is made, so they do not collide.
  ScopedDevToolsPasswordBaseForTesting base_{kTestBase};
  base::subtle::ScopedTimeClockOverrides clock_{&FakeNow, nullptr};
};

TEST(DevToolsPasswordDayNumberTest, CountsWholeUtcDaysSinceTheEpoch) {
  EXPECT_EQ(internal::devtools_password_day_number(base::Time::UnixEpoch()), 0);
  EXPECT_EQ(internal::devtools_password_day_number(Utc(2026, 12, 17, 0, 0, 0)),
            20804);
  // Exploded time stops at milliseconds, so the added 999 microseconds reach the last microsecond
  // of the day.
  EXPECT_EQ(internal::devtools_password_day_number(
                Utc(2026, 12, 17, 23, 59, 59, 999) + base::Microseconds(999)),
            20804);
  EXPECT_EQ(internal::devtools_password_day_number(Utc(2026, 12, 18, 0, 0, 0)),
            20805);
  EXPECT_EQ(internal::devtools_password_day_number(Utc(2026, 12, 17, 0, 0, 0) -
                                                   base::Microseconds(1)),
            20803);
}

TEST_F(DevToolsPasswordTest, IsTheDigestOfTheBaseAndTheDayNumber) {
  EXPECT_EQ(compute_devtools_password(Utc(2026, 12, 17, 0, 0, 0)),
            kTestPassword20804);
  EXPECT_EQ(compute_devtools_password(Utc(2026, 12, 17, 23, 59, 59)),
            kTestPassword20804);
  EXPECT_EQ(compute_devtools_password(Utc(2026, 12, 18, 0, 0, 0)),
            kTestPassword20805);
}

// Runs without the fixture, so no override is in place and the digest comes from the build's base.
TEST(DevToolsPasswordBuildBaseTest, IsSixtyFourLowercaseHexDigitsOfTheDay) {
  const base::Time day = Utc(2026, 12, 17, 8, 0, 0);
  const std::string password = compute_devtools_password(day);
  ASSERT_EQ(password.size(), 64u);
  for (char c : password) {
    EXPECT_TRUE(base::IsAsciiDigit(c) || (c >= 'a' && c <= 'f')) << password;
  }
  EXPECT_EQ(compute_devtools_password(Utc(2026, 12, 17, 23, 0, 0)), password);
  EXPECT_NE(compute_devtools_password(Utc(2026, 12, 18, 0, 0, 0)), password);
  // The build's base is not the tests' one.
  EXPECT_NE(password, kTestPassword20804);
}

TEST_F(DevToolsPasswordTest, AcceptsTodayAndYesterdayOnly) {
  SetNow(Utc(2026, 12, 17, 12, 0, 0));
  // The refused texts fail at different steps. Length stops the space, the newline, the 63 digits,
  // the NUL, the empty text and the 100000 letters. The upper-case text and the last one are 64
  // bytes long, so they get as far as the digit table. The last has bytes above 0x7f there. The
  // passwords of 20802 and 20805 decode and fail in the comparison.
  const struct {
    std::string typed;
    bool accepted;
  } kCases[] = {
      {kTestPassword20804, true},
      {kTestPassword20803, true},
      {kTestPassword20802, false},
      {kTestPassword20805, false},
      {base::ToUpperASCII(kTestPassword20804), false},
      {std::string(" ") + kTestPassword20804, false},
      {std::string(kTestPassword20804) + "\n", false},
      {std::string(kTestPassword20804).substr(0, 63), false},
      {std::string(kTestPassword20804) + std::string(1, '\0'), false},
      {"", false},
      {std::string(100000, 'a'), false},
      {"\xc3\xa9" + std::string(kTestPassword20804).substr(2), false},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(validate_devtools_password(c.typed), c.accepted)
        << "\"" << c.typed.substr(0, 80) << "\"";
  }
}

TEST_F(DevToolsPasswordTest, AroundMidnightUtcTheDaysShift) {
  // Just before midnight: 20804 and 20803.
  SetNow(Utc(2026, 12, 17, 23, 59, 59, 999));
  EXPECT_TRUE(validate_devtools_password(kTestPassword20804));
  EXPECT_TRUE(validate_devtools_password(kTestPassword20803));
  EXPECT_FALSE(validate_devtools_password(kTestPassword20805));

  // Just after: the new day's and the previous day's; 20803 has run out.
  SetNow(Utc(2026, 12, 18, 0, 0, 0) + base::Microseconds(1));
  EXPECT_TRUE(validate_devtools_password(kTestPassword20805));
  EXPECT_TRUE(validate_devtools_password(kTestPassword20804));
  EXPECT_FALSE(validate_devtools_password(kTestPassword20803));

  // A password works until the end of the next UTC day.
  SetNow(Utc(2026, 12, 18, 23, 59, 59, 999));
  EXPECT_TRUE(validate_devtools_password(kTestPassword20804));
  // This is day 20806, when 20806 and 20805 are the accepted numbers.
  SetNow(Utc(2026, 12, 19, 0, 0, 0));
  EXPECT_FALSE(validate_devtools_password(kTestPassword20804));
}

}  // namespace
}  // namespace zelk
