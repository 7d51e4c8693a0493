/*
 * Checks number formatting and parsing and the hex functions with values at the edges: type
 * limits, the points where doubles change notation, and malformed text. Parsing tests look at the
 * stored value as well as the returned flag, since a failed integer parse still stores something.
 */
#include "base/strings/string_number_conversions.h"

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "gtest/gtest.h"

namespace base {
namespace {

TEST(StringNumberConversionsTest, NumberToString) {
  EXPECT_EQ(NumberToString(0), "0");
  EXPECT_EQ(NumberToString(-42), "-42");
  EXPECT_EQ(NumberToString(std::numeric_limits<int64_t>::min()),
            "-9223372036854775808");
  EXPECT_EQ(NumberToString(std::numeric_limits<uint64_t>::max()),
            "18446744073709551615");
  EXPECT_EQ(NumberToString(4000000000u), "4000000000");

  // 1e20 and 1e-6 are the last powers of ten written out in full on each side; 1e21 and 1e-7
  // switch to an exponent. 0.30000000000000004 needs all its 17 digits to read back unchanged.
  struct {
    double value;
    const char* expected;
  } doubles[] = {
      {0.0, "0"},
      {-0.0, "0"},
      {1.0, "1"},
      {0.1, "0.1"},
      {-2.5, "-2.5"},
      {1e21, "1e+21"},
      {1e20, "100000000000000000000"},
      {123456.789, "123456.789"},
      {1e-6, "0.000001"},
      {1e-7, "1e-7"},
      {1.5e-7, "1.5e-7"},
      {1.7976931348623157e308, "1.7976931348623157e+308"},
      {4294967296.0, "4294967296"},
      {0.30000000000000004, "0.30000000000000004"},
  };
  for (const auto& c : doubles) {
    EXPECT_EQ(NumberToString(c.value), c.expected);
  }
  EXPECT_EQ(NumberToString(std::numeric_limits<double>::infinity()),
            "Infinity");
  EXPECT_EQ(NumberToString(std::numeric_limits<double>::quiet_NaN()), "NaN");
}

// Three outcomes are told apart on failure: a clamped limit when the digits overflow, the leading
// number when other text surrounds it, and 0 when no digit follows the optional sign.
TEST(StringNumberConversionsTest, StringToIntKeepsBestEffortOnFailure) {
  struct {
    const char* input;
    int value;
    bool success;
  } cases[] = {
      {"0", 0, true},
      {"42", 42, true},
      {"-2147483648", std::numeric_limits<int>::min(), true},
      {"2147483647", std::numeric_limits<int>::max(), true},
      {"+7", 7, true},
      {"2147483648", std::numeric_limits<int>::max(), false},   // Clamped.
      {"-2147483649", std::numeric_limits<int>::min(), false},  // Clamped.
      {"99999999999999999999", std::numeric_limits<int>::max(), false},
      {"", 0, false},
      {"-", 0, false},
      {"+", 0, false},
      {" 42", 42, false},
      {"42 ", 42, false},
      {"42abc", 42, false},
      {"abc", 0, false},
      {"0x1f", 0, false},
      {"--1", 0, false},
      {"1.5", 1, false},
  };
  for (const auto& c : cases) {
    // No case expects -999, so a parse that stores nothing is noticed.
    int value = -999;
    EXPECT_EQ(StringToInt(c.input, &value), c.success) << "'" << c.input << "'";
    EXPECT_EQ(value, c.value) << "'" << c.input << "'";
  }
}

TEST(StringNumberConversionsTest, WiderAndUnsignedConversions) {
  int64_t i64 = 0;
  EXPECT_TRUE(StringToInt64("-9223372036854775808", &i64));
  EXPECT_EQ(i64, std::numeric_limits<int64_t>::min());
  // One past the maximum: the call fails but stores the clamped limit, which the next line reads.
  EXPECT_FALSE(StringToInt64("9223372036854775808", &i64));
  EXPECT_EQ(i64, std::numeric_limits<int64_t>::max());

  uint64_t u64 = 0;
  EXPECT_TRUE(StringToUint64("18446744073709551615", &u64));
  EXPECT_EQ(u64, std::numeric_limits<uint64_t>::max());
  EXPECT_FALSE(StringToUint64("18446744073709551616", &u64));
  // The failed call before left the maximum in u64, so the 0 read below must come from this one.
  EXPECT_FALSE(StringToUint64("-1", &u64));
  EXPECT_EQ(u64, 0u);
  unsigned u = 1;
  EXPECT_TRUE(StringToUint("7778", &u));
  EXPECT_EQ(u, 7778u);
  size_t size = 0;
  EXPECT_TRUE(StringToSizeT("1048576", &size));
  EXPECT_EQ(size, 1048576u);

  double d = 0;
  EXPECT_TRUE(StringToDouble("1.5e3", &d));
  EXPECT_EQ(d, 1500.0);
  EXPECT_TRUE(StringToDouble("-0.25", &d));
  EXPECT_EQ(d, -0.25);
  EXPECT_TRUE(StringToDouble("+2", &d));
  EXPECT_EQ(d, 2.0);
  // "1e400" is well formed but too large for a double, and "1.2.3" parses only up to the second
  // point.
  for (const char* bad :
       {"", " 1", "1 ", "inf", "nan", "0x10", "1e400", "1.2.3", "+-1"}) {
    EXPECT_FALSE(StringToDouble(bad, &d)) << bad;
  }
}

TEST(StringNumberConversionsTest, HexRoundTrip) {
  const std::vector<uint8_t> bytes = {0x00, 0x01, 0xab, 0xff};
  EXPECT_EQ(HexEncode(bytes), "0001ABFF");
  EXPECT_EQ(HexEncode(bytes.data(), bytes.size()), "0001ABFF");
  EXPECT_EQ(HexEncode(std::string_view("Zk")), "5A6B");
  EXPECT_EQ(HexEncode(std::vector<uint8_t>()), "");

  std::vector<uint8_t> decoded;
  EXPECT_TRUE(HexStringToBytes("0001abFF", &decoded));
  EXPECT_EQ(decoded, bytes);
  // The decoder appends, so the four bytes from before have to go first.
  decoded.clear();
  EXPECT_FALSE(HexStringToBytes("abc", &decoded));  // Odd length.
  EXPECT_TRUE(decoded.empty());
  // The pair "01" is decoded before "zz" fails, and "02" is not reached.
  EXPECT_FALSE(HexStringToBytes("01zz02", &decoded));
  EXPECT_EQ(decoded, std::vector<uint8_t>{0x01});
}

}  // namespace
}  // namespace base
