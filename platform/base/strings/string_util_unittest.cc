/*
 * Checks the string helpers with literal cases, several of them tables that run each input through
 * two or three related functions. The emphasis is on the edges: non-ASCII bytes, empty strings,
 * output that aliases input, offsets past the end, and malformed UTF-8.
 */
#include "base/strings/string_util.h"

#include <string>
#include <vector>

#include "gtest/gtest.h"

namespace base {
namespace {

TEST(StringUtilTest, CaseConversionAndComparison) {
  EXPECT_EQ(ToLowerASCII("ZeLk 1.1 \xc3\x89"),
            "zelk 1.1 \xc3\x89");  // Non-ASCII untouched.
  EXPECT_EQ(ToUpperASCII("zelk-Browser"), "ZELK-BROWSER");
  EXPECT_TRUE(EqualsCaseInsensitiveASCII("HTTPS", "https"));
  EXPECT_FALSE(EqualsCaseInsensitiveASCII("https", "http"));
  // These are the UTF-8 forms of an upper-case and a lower-case accented letter. Their second
  // bytes differ and aren't folded, so they compare unequal.
  EXPECT_FALSE(EqualsCaseInsensitiveASCII("\xc3\x89", "\xc3\xa9"));

  EXPECT_TRUE(StartsWith("https://zelk.example", "https://"));
  EXPECT_FALSE(StartsWith("http", "https"));
  EXPECT_TRUE(StartsWith("HTTPS://x", "https", CompareCase::INSENSITIVE_ASCII));
  EXPECT_FALSE(StartsWith("HTTPS://x", "https"));
  EXPECT_TRUE(EndsWith("zelk_browser.log", ".log"));
  EXPECT_TRUE(EndsWith("A.LOG", ".log", CompareCase::INSENSITIVE_ASCII));
  // An empty prefix matches any string, as the head taken from it is empty too.
  EXPECT_TRUE(StartsWith("anything", ""));
  EXPECT_FALSE(EndsWith("g", ".log"));
}

// Each case checks the form that fills a string and reports the trimmed ends, then the view form,
// which must yield the same text.
TEST(StringUtilTest, TrimWhitespaceASCII) {
  struct {
    const char* input;
    TrimPositions positions;
    const char* output;
    TrimPositions trimmed;
  } cases[] = {
      {" \t a b \r\n", TRIM_ALL, "a b", TRIM_ALL},
      {" \t a b \r\n", TRIM_LEADING, "a b \r\n", TRIM_LEADING},
      {" \t a b \r\n", TRIM_TRAILING, " \t a b", TRIM_TRAILING},
      {"a b", TRIM_ALL, "a b", TRIM_NONE},
      {"   ", TRIM_ALL, "", TRIM_ALL},
      {"   ", TRIM_TRAILING, "", TRIM_TRAILING},
      {"", TRIM_ALL, "", TRIM_NONE},
      {"\va\f", TRIM_NONE, "\va\f", TRIM_NONE},
  };
  for (const auto& c : cases) {
    // The old content makes sure that the output is overwritten even when the result is empty or
    // nothing was trimmed.
    std::string output = "stale";
    EXPECT_EQ(TrimWhitespaceASCII(c.input, c.positions, &output), c.trimmed)
        << c.input;
    EXPECT_EQ(output, c.output);
    EXPECT_EQ(TrimWhitespaceASCII(std::string_view(c.input), c.positions),
              c.output);
  }
  // The output may be the input.
  std::string in_place = "  x  ";
  // Both indexes come out as 2 in this five-byte string, so one byte is copied out before in_place
  // is overwritten.
  TrimWhitespaceASCII(in_place, TRIM_ALL, &in_place);
  EXPECT_EQ(in_place, "x");
  std::string trimmed;
  EXPECT_TRUE(TrimString("--a--", "-", &trimmed));
  EXPECT_EQ(trimmed, "a");
}

TEST(StringUtilTest, ReplaceAndJoin) {
  std::string s = "a%sb%sc";
  ReplaceSubstringsAfterOffset(&s, 0, "%s",
                               "%s%s");  // Replaced text is not rescanned.
  EXPECT_EQ(s, "a%s%sb%s%sc");
  s = "aaa";
  // The "a" before offset 1 is copied as it is, and only the two after it are replaced.
  ReplaceSubstringsAfterOffset(&s, 1, "a", "b");
  EXPECT_EQ(s, "abb");
  ReplaceSubstringsAfterOffset(&s, 0, "", "x");
  EXPECT_EQ(s, "abb");
  // The offset lies beyond the three bytes of s, so the call returns without touching it.
  ReplaceSubstringsAfterOffset(&s, 99, "a", "x");
  EXPECT_EQ(s, "abb");
  s = "x.x.x";
  // The search starts at the dot, so the match is the "x" at index 2; the one at index 4 stays.
  ReplaceFirstSubstringAfterOffset(&s, 1, "x", "y");
  EXPECT_EQ(s, "x.y.x");

  const std::vector<std::string> parts = {"a", "", "c"};
  // An empty part still gets its separators, which puts two of them side by side.
  EXPECT_EQ(JoinString(parts, ", "), "a, , c");
  EXPECT_EQ(JoinString({"one"}, "-"), "one");
  EXPECT_EQ(JoinString(std::vector<std::string>(), "-"), "");
}

TEST(StringUtilTest, ASCIIAndUTF8Validity) {
  struct {
    // A std::string with an explicit length is needed for the case with an embedded NUL, where a
    // plain char pointer would end after "nul".
    std::string input;
    bool ascii;
    bool utf8;
    bool utf8_allowing_noncharacters;
  } cases[] = {
      {"plain", true, true, true},
      {"", true, true, true},
      {std::string("nul\0inside", 10), true, true, true},
      {"caf\xc3\xa9", false, true, true},
      {"\xe2\x82\xac \xf0\x9f\x98\x80", false, true,
       true},                                     // Euro sign, emoji.
      {"\xc3", false, false, false},              // Cut short.
      {"\xc0\xaf", false, false, false},          // Overlong "/".
      {"\xe0\x80\xaf", false, false, false},      // Overlong, three bytes.
      {"\xed\xa0\x80", false, false, false},      // A surrogate.
      {"\xf4\x90\x80\x80", false, false, false},  // Above U+10FFFF.
      {"\xff", false, false, false},
      {"\x80", false, false, false},
      {"\xef\xb7\x90", false, false, true},      // U+FDD0, a noncharacter.
      {"\xef\xbf\xbe", false, false, true},      // U+FFFE.
      {"\xf4\x8f\xbf\xbf", false, false, true},  // U+10FFFF.
  };
  // The three answers are nested: ASCII text is also valid UTF-8, and what the strict test accepts
  // the one allowing noncharacters accepts too.
  for (const auto& c : cases) {
    EXPECT_EQ(IsStringASCII(c.input), c.ascii) << c.input;
    EXPECT_EQ(IsStringUTF8(c.input), c.utf8) << c.input;
    EXPECT_EQ(IsStringUTF8AllowingNoncharacters(c.input),
              c.utf8_allowing_noncharacters)
        << c.input;
  }
}

}  // namespace
}  // namespace base
