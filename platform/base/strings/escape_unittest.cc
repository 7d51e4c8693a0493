/*
 * Checks the escaper and both decoders against tables of literal text and against each other. The
 * round-trip test feeds escaper output to the decoders, while the remaining tests pin down exact
 * output, including what happens to incomplete escapes and to bytes that are not valid UTF-8.
 */
#include "base/strings/escape.h"

#include <string>

#include "gtest/gtest.h"

namespace base {
namespace {

// The two expected columns differ only in the row with a space; a literal '+' becomes "%2B" in
// both, which keeps it distinct from an escaped space.
TEST(EscapeTest, EscapeQueryParamValue) {
  struct {
    const char* input;
    const char* with_plus;
    const char* without_plus;
  } kCases[] = {
      {"", "", ""},
      {"abcXYZ019-_.!~*'()", "abcXYZ019-_.!~*'()", "abcXYZ019-_.!~*'()"},
      {"a b", "a+b", "a%20b"},
      {"a+b&c=d%e", "a%2Bb%26c%3Dd%25e", "a%2Bb%26c%3Dd%25e"},
      {"https://a.com/p?q=1#f", "https%3A%2F%2Fa.com%2Fp%3Fq%3D1%23f",
       "https%3A%2F%2Fa.com%2Fp%3Fq%3D1%23f"},
      {"\xc3\xa9\xe2\x82\xac", "%C3%A9%E2%82%AC", "%C3%A9%E2%82%AC"},
      {"tab\tnew\nline", "tab%09new%0Aline", "tab%09new%0Aline"},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(EscapeQueryParamValue(c.input, true), c.with_plus) << c.input;
    EXPECT_EQ(EscapeQueryParamValue(c.input, false), c.without_plus) << c.input;
  }
  // The explicit length keeps the NUL inside the string; built from the literal alone it would end
  // after "a".
  EXPECT_EQ(EscapeQueryParamValue(std::string("a\0b", 3), true), "a%00b");
}

TEST(EscapeTest, QueryValueRoundTrip) {
  // Each flag covers characters the escaper turns into escapes or '+'; leaving one out would keep
  // some of the values below from coming back unchanged.
  const UnescapeRule::Type kQueryRules =
      UnescapeRule::SPACES | UnescapeRule::PATH_SEPARATORS |
      UnescapeRule::URL_SPECIAL_CHARS_EXCEPT_PATH_SEPARATORS |
      UnescapeRule::REPLACE_PLUS_WITH_SPACE;
  // The "%41" inside the URL must survive as text: it is escaped to "%2541", and a single decoding
  // pass gives "%41" back.
  const char* kValues[] = {
      "plain",
      "with space and + plus",
      "a&b=c%d#e?f",
      "https://user@example.com:8080/p a/t?h=1&x=%41#frag",
      "\xc3\xa9t\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80",
      "100%",
      "back\\slash/and;semi,comma$@[]",
  };
  for (const char* value : kValues) {
    // With false the escaper writes "%20" and no bare '+', so REPLACE_PLUS_WITH_SPACE has nothing
    // to change.
    for (bool use_plus : {true, false}) {
      EXPECT_EQ(UnescapeURLComponent(EscapeQueryParamValue(value, use_plus),
                                     kQueryRules),
                value)
          << value;
      EXPECT_EQ(
          UnescapeBinaryURLComponent(
              EscapeQueryParamValue(value, use_plus),
              UnescapeRule::NORMAL | UnescapeRule::REPLACE_PLUS_WITH_SPACE),
          value)
          << value;
    }
  }
}

TEST(EscapeTest, UnescapeURLComponentFollowsRules) {
  struct {
    const char* input;
    UnescapeRule::Type rules;
    const char* output;
  } kCases[] = {
      {"%41%62c", UnescapeRule::NONE, "%41%62c"},
      {"%41%62c", UnescapeRule::NORMAL, "Abc"},
      // Spaces, separators and URL delimiters only when asked for.
      {"a%20b", UnescapeRule::NORMAL, "a%20b"},
      {"a%20b", UnescapeRule::SPACES, "a b"},
      {"a%2Fb%5Cc", UnescapeRule::NORMAL, "a%2Fb%5Cc"},
      {"a%2Fb%5Cc", UnescapeRule::PATH_SEPARATORS, "a/b\\c"},
      {"%23%25%26%3D%3F", UnescapeRule::NORMAL, "%23%25%26%3D%3F"},
      {"%23%25%26%3D%3F",
       UnescapeRule::URL_SPECIAL_CHARS_EXCEPT_PATH_SEPARATORS, "#%&=?"},
      // '+' only with REPLACE_PLUS_WITH_SPACE, and never "%2B".
      {"a+b%2Bc", UnescapeRule::NORMAL, "a+b%2Bc"},
      {"a+b%2Bc",
       UnescapeRule::REPLACE_PLUS_WITH_SPACE |
           UnescapeRule::URL_SPECIAL_CHARS_EXCEPT_PATH_SEPARATORS,
       "a b+c"},
      // Control characters and DEL stay escaped.
      {"%00%0A%1f%7F", UnescapeRule::NORMAL | UnescapeRule::SPACES,
       "%00%0A%1f%7F"},
      // Broken escapes stay as typed.
      {"%", UnescapeRule::NORMAL, "%"},
      {"%4", UnescapeRule::NORMAL, "%4"},
      {"%zz%4g", UnescapeRule::NORMAL, "%zz%4g"},
      {"a%", UnescapeRule::NORMAL, "a%"},
      // UTF-8 only when the escaped bytes form a whole valid sequence.
      {"%C3%A9", UnescapeRule::NORMAL, "\xc3\xa9"},
      {"%E2%82%AC", UnescapeRule::NORMAL, "\xe2\x82\xac"},
      {"%C3", UnescapeRule::NORMAL, "%C3"},
      {"%C3%41", UnescapeRule::NORMAL, "%C3A"},
      {"%E2%82", UnescapeRule::NORMAL, "%E2%82"},
      {"%C0%AF", UnescapeRule::NORMAL, "%C0%AF"},
      {"%ED%A0%80", UnescapeRule::NORMAL, "%ED%A0%80"},
      {"%FF", UnescapeRule::NORMAL, "%FF"},
  };
  // In "%E2%82" the sequence ends after two of three bytes, 0xC0 is no valid lead byte, and
  // "%ED%A0%80" has the right length but encodes a surrogate, so all three stay escaped.
  for (const auto& c : kCases) {
    EXPECT_EQ(UnescapeURLComponent(c.input, c.rules), c.output) << c.input;
  }
}

TEST(EscapeTest, UnescapeBinaryDecodesEveryEscape) {
  // The default rules leave '+' alone, and the expected length of 7 counts the NUL and the
  // unfinished '%' at the end.
  EXPECT_EQ(UnescapeBinaryURLComponent("%00%0a%FF%2F+x%"),
            std::string("\0\n\xff/+x%", 7));
  EXPECT_EQ(
      UnescapeBinaryURLComponent(
          "a+b", UnescapeRule::NORMAL | UnescapeRule::REPLACE_PLUS_WITH_SPACE),
      "a b");
  EXPECT_EQ(UnescapeBinaryURLComponent("%zz%4"), "%zz%4");
}

}  // namespace
}  // namespace base
