/*
 * Tests resource lookup with small packs defined in this file. Each test builds its own
 * ResourceBundle instead of using the shared instance, so packs added in one test cannot affect
 * another. The packs overlap on purpose: identifier 100 appears in both data packs and both locale
 * packs, which shows which entry wins and that the two kinds of resource stay apart.
 */
#include "ui/base/resource/resource_bundle.h"

#include <string>

#include "gtest/gtest.h"

namespace ui {
namespace {

// The explicit length of 8 counts four letters, the NUL and three more letters. Without it the
// view would end at the first NUL, after "with".
const DataPackEntry kFirstPack[] = {
    {100, "first"},
    {101, std::string_view("with\0nul", 8)},
};
// Identifier 100 collides with the first pack, and 65535 is the largest value a 16-bit identifier
// can hold.
const DataPackEntry kSecondPack[] = {
    {100, "second"},
    {200, "only second"},
    {65535, "highest"},
};

TEST(ResourceBundleTest, ServesResourcesOfEveryPackAndTheFirstPackWins) {
  ResourceBundle bundle;
  bundle.AddDataPackFromEntries(kFirstPack);
  bundle.AddDataPackFromEntries(kSecondPack);

  EXPECT_EQ(bundle.GetRawDataResource(100), "first");
  EXPECT_EQ(bundle.GetRawDataResource(200), "only second");
  EXPECT_EQ(bundle.GetRawDataResource(65535), "highest");
  // Binary resources keep every byte.
  EXPECT_EQ(bundle.LoadDataResourceString(101), std::string("with\0nul", 8));
  EXPECT_TRUE(bundle.HasDataResource(200));
}

TEST(ResourceBundleTest, MissingAndOutOfRangeIdentifiersGiveNothing) {
  ResourceBundle bundle;
  bundle.AddDataPackFromEntries(kSecondPack);
  // Identifier 101 exists only in kFirstPack, which is not added here. The last value, 65636,
  // would wrap to the existing 100 if it were cut to 16 bits.
  for (int id : {0, 101, -1, 65536, 100 + 65536}) {
    SCOPED_TRACE(id);
    EXPECT_FALSE(bundle.HasDataResource(id));
    EXPECT_TRUE(bundle.GetRawDataResource(id).empty());
    EXPECT_EQ(bundle.LoadDataResourceString(id), "");
  }
}

TEST(ResourceBundleTest, LocalizedStringsComeFromLocalePacksOnly) {
  // The three escaped bytes are one UTF-8 character, which becomes the single UTF-16 unit U+2026.
  static const DataPackEntry kLocalePack[] = {
      {100, "Connecting\xe2\x80\xa6"},
      {300, ""},
  };
  static const DataPackEntry kSecondLocalePack[] = {
      {100, "later pack"},
      {301, "second"},
  };
  ResourceBundle bundle;
  bundle.AddDataPackFromEntries(kFirstPack);
  bundle.AddLocaleDataPackFromEntries(kLocalePack);
  bundle.AddLocaleDataPackFromEntries(kSecondLocalePack);

  // UTF-8 in the pack, UTF-16 out; the first locale pack wins.
  EXPECT_EQ(bundle.GetLocalizedString(100), u"Connecting\u2026");
  EXPECT_EQ(bundle.GetLocalizedString(301), u"second");
  // This entry exists but is empty, so its result equals that of a missing identifier.
  EXPECT_EQ(bundle.GetLocalizedString(300), u"");
  // Data and locale resources are apart: 101 is data only, 301 locale only.
  EXPECT_EQ(bundle.GetLocalizedString(101), u"");
  EXPECT_FALSE(bundle.HasDataResource(301));
  EXPECT_EQ(bundle.GetRawDataResource(100), "first");
  for (int id : {-1, 65536, 65536 + 100}) {
    EXPECT_EQ(bundle.GetLocalizedString(id), u"") << id;
  }
}

}  // namespace
}  // namespace ui
