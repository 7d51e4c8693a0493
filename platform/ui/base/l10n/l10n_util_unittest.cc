#include "ui/base/l10n/l10n_util.h"

#include <string>

#include "gtest/gtest.h"
#include "ui/base/resource/resource_bundle.h"

namespace l10n_util {
namespace {

const ui::DataPackEntry kMessages[] = {
    {1, "Signed in as $1."},
    {2, "$1 and $1"},
    {3, "Costs $$5, not $2 or $x; ends with $"},
    {4, "No placeholder"},
    {5, "Caf\xc3\xa9 $1"},
    {6, "Version $1$2 ($3) $4 $5"},
};

class L10nUtilTest : public testing::Test {
 protected:
  void SetUp() override {
    ui::ResourceBundle::GetSharedInstance().AddLocaleDataPackFromEntries(kMessages);
  }
};

TEST_F(L10nUtilTest, FormatsTheFirstPlaceholder) {
  struct Case {
    int id;
    std::u16string replacement;
    std::string expected;
  } cases[] = {
      {1, u"ann@example.com", "Signed in as ann@example.com."},
      {2, u"x", "x and x"},
      // "$$" is one "$"; a placeholder without a replacement and a "$" before anything else are
      // left as the platform leaves them.
      {3, u"unused", "Costs $5, not  or $x; ends with $"},
      {4, u"unused", "No placeholder"},
      {5, u"\u00fc", "Caf\xc3\xa9 \xc3\xbc"},
      // The replacement is text: its own "$1" is not expanded again.
      {1, u"$1 $$", "Signed in as $1 $$."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(GetStringFUTF8(c.id, c.replacement), c.expected);
  }
}

TEST_F(L10nUtilTest, PlainMessagesAndMissingOnes) {
  EXPECT_EQ(GetStringUTF8(1), "Signed in as $1.");
  EXPECT_EQ(GetStringUTF16(5), u"Caf\u00e9 $1");
  EXPECT_EQ(GetStringUTF8(999), "");
  EXPECT_EQ(GetStringFUTF16(999, u"a"), u"");
}

TEST_F(L10nUtilTest, FormatsSeveralPlaceholdersInTheirOrder) {
  EXPECT_EQ(
      GetStringFUTF16(6, {u"1.0", u"", u"Official", u"stable", u"$1"}, nullptr),
      u"Version 1.0 (Official) stable $1");
  // Fewer replacements than placeholders: the rest are dropped.
  EXPECT_EQ(GetStringFUTF16(6, {u"1.0"}, nullptr), u"Version 1.0 ()  ");
}

}  // namespace
}  // namespace l10n_util
