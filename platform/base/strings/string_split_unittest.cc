/*
 * Checks splitting with a table of inputs that runs through both the copying and the
 * view-returning form, and with single calls for delimiters matched as a whole string.
 */
#include "base/strings/string_split.h"

#include <string>
#include <vector>

#include "gtest/gtest.h"

namespace base {
namespace {

using V = std::vector<std::string>;

TEST(StringSplitTest, SplitStringModes) {
  struct {
    const char* input;
    const char* separators;
    WhitespaceHandling whitespace;
    SplitResult result;
    V expected;
  } cases[] = {
      {"a,b,,c", ",", KEEP_WHITESPACE, SPLIT_WANT_ALL, V{"a", "b", "", "c"}},
      {"a,b,,c", ",", KEEP_WHITESPACE, SPLIT_WANT_NONEMPTY, V{"a", "b", "c"}},
      {" a , b ,  ,c", ",", TRIM_WHITESPACE, SPLIT_WANT_ALL,
       V{"a", "b", "", "c"}},
      {" a , b ,  ,c", ",", TRIM_WHITESPACE, SPLIT_WANT_NONEMPTY,
       V{"a", "b", "c"}},
      {" a , b ", ",", KEEP_WHITESPACE, SPLIT_WANT_ALL, V{" a ", " b "}},
      {"a,b;c", ",;", KEEP_WHITESPACE, SPLIT_WANT_ALL, V{"a", "b", "c"}},
      {",", ",", KEEP_WHITESPACE, SPLIT_WANT_ALL, V{"", ""}},
      {"", ",", KEEP_WHITESPACE, SPLIT_WANT_ALL, V{}},
      {"abc", ",", KEEP_WHITESPACE, SPLIT_WANT_ALL, V{"abc"}},
      {"line1\nline2\n", "\n", KEEP_WHITESPACE, SPLIT_WANT_NONEMPTY,
       V{"line1", "line2"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SplitString(c.input, c.separators, c.whitespace, c.result),
              c.expected)
        << "'" << c.input << "'";
    // The views point into the string literal of the case, which outlives them. They are copied
    // into a V for the comparison, since a vector of views has no equality with a vector of
    // strings.
    const auto pieces =
        SplitStringPiece(c.input, c.separators, c.whitespace, c.result);
    EXPECT_EQ(V(pieces.begin(), pieces.end()), c.expected);
  }
}

TEST(StringSplitTest, SplitStringUsingSubstr) {
  // The matches are at 1 and 4, and the search goes on at 6 after the second, so the third colon
  // in the row stays with "c". The parentheses around V keep its commas from splitting the macro's
  // arguments.
  EXPECT_EQ(
      SplitStringUsingSubstr("a::b:::c", "::", KEEP_WHITESPACE, SPLIT_WANT_ALL),
      (V{"a", "b", ":c"}));
  // The raw pieces are "a ", " " and "b"; the middle one is empty once trimmed and is dropped.
  EXPECT_EQ(SplitStringUsingSubstr("a :: ::b", "::", TRIM_WHITESPACE,
                                   SPLIT_WANT_NONEMPTY),
            (V{"a", "b"}));
  EXPECT_EQ(SplitStringUsingSubstr("abc", "", KEEP_WHITESPACE, SPLIT_WANT_ALL),
            V{"abc"});
  EXPECT_EQ(SplitStringUsingSubstr("", "::", KEEP_WHITESPACE, SPLIT_WANT_ALL),
            V{});
}

}  // namespace
}  // namespace base
