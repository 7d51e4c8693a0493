/*
 * Checks conversions between UTF-8 and UTF-16 against hand-written code units and bytes, for valid
 * text and for broken sequences, and also covers StringPrintf() and StringAppendF().
 */
#include "base/strings/utf_string_conversions.h"

#include <string>

#include "base/strings/stringprintf.h"
#include "gtest/gtest.h"

namespace base {
namespace {

TEST(UtfStringConversionsTest, RoundTripsAllPlanes) {
  const std::string utf8 =
      "a\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80";  // a, é, €, U+1F600.
  const std::u16string utf16 = UTF8ToUTF16(utf8);
  // U+1F600 needs a surrogate pair: 0x1F600 - 0x10000 = 0xF600, whose upper ten bits give 0xD83D
  // and lower ten 0xDE00.
  EXPECT_EQ(utf16, (std::u16string{u'a', 0x00E9, 0x20AC, 0xD83D, 0xDE00}));
  EXPECT_EQ(UTF16ToUTF8(utf16), utf8);
  EXPECT_EQ(ASCIIToUTF16("zelk"), u"zelk");
  EXPECT_EQ(UTF16ToASCII(u"zelk"), "zelk");
}

TEST(UtfStringConversionsTest, InvalidInputIsReplacedAndReported) {
  std::u16string utf16;
  // The literal is split because "\xffb" would be read as one hex escape. The cut-off pair e2 82
  // counts as one bad sequence, so five bytes give four units.
  EXPECT_FALSE(
      UTF8ToUTF16("a\xff"
                  "b\xe2\x82",
                  5, &utf16));
  EXPECT_EQ(utf16, (std::u16string{u'a', 0xFFFD, u'b', 0xFFFD}));
  EXPECT_TRUE(UTF8ToUTF16("ok", 2, &utf16));
  // The earlier four units are gone: the output is replaced, not appended to.
  EXPECT_EQ(utf16, u"ok");

  std::string utf8;
  // Neither surrogate has its partner beside it, so each becomes U+FFFD, which is ef bf bd in
  // UTF-8.
  const char16_t lone[] = {u'x', 0xD800, u'y', 0xDC00};
  EXPECT_FALSE(UTF16ToUTF8(lone, 4, &utf8));
  EXPECT_EQ(utf8, "x\xef\xbf\xbdy\xef\xbf\xbd");
}

TEST(StringPrintfTest, FormatsShortAndLongOutput) {
  EXPECT_EQ(StringPrintf("%s/%d/%.2f", "zelk", 42, 1.5), "zelk/42/1.50");
  const std::string long_text(5000, 'x');
  EXPECT_EQ(StringPrintf("[%s]", long_text.c_str()), "[" + long_text + "]");
  std::string appended = "start:";
  StringAppendF(&appended, "%05d", 7);
  EXPECT_EQ(appended, "start:00007");
  EXPECT_EQ(StringPrintf("%s", ""), "");
}

}  // namespace
}  // namespace base
