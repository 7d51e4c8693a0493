/*
 * Tests ExtensionPrefs directly over a testing preference service, with no factory or browser
 * context. Values are written through one side and read through the other, so the tests pin the
 * stored layout as well as the accessors' results.
 */
#include "extensions/browser/extension_prefs.h"

#include "base/values.h"
#include "components/sync_preferences/testing_pref_service_syncable.h"
#include "extensions/browser/pref_names.h"
#include "gmock/gmock.h"
#include "gtest/gtest.h"

namespace extensions {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr char kA[] = "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa";
constexpr char kB[] = "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb";

class ExtensionPrefsTest : public testing::Test {
 protected:
  // Runs after both members are built, which works because constructing ExtensionPrefs only stores
  // the pointer and reads no preference.
  ExtensionPrefsTest() {
    ExtensionPrefs::RegisterProfilePrefs(pref_service_.registry());
  }

  // Must stay declared before `prefs_`, which is built with its address and is destroyed first.
  sync_preferences::TestingPrefServiceSyncable pref_service_;
  ExtensionPrefs prefs_{&pref_service_};
};

TEST_F(ExtensionPrefsTest, IncognitoPermissionIsAPreferenceOfItsExtension) {
  EXPECT_FALSE(prefs_.IsIncognitoEnabled(kA));
  prefs_.SetIsIncognitoEnabled(kA, true);
  EXPECT_TRUE(prefs_.IsIncognitoEnabled(kA));
  EXPECT_FALSE(prefs_.IsIncognitoEnabled(kB));
  // Reads past the accessors to pin the layout: the id, then "incognito". The id has no dots, so
  // the path splits into exactly these two steps.
  const base::Value* stored =
      pref_service_.GetDict(pref_names::kExtensions)
          .FindByDottedPath(std::string(kA) + ".incognito");
  ASSERT_TRUE(stored);
  EXPECT_EQ(*stored, base::Value(true));

  prefs_.SetIsIncognitoEnabled(kA, false);
  EXPECT_FALSE(prefs_.IsIncognitoEnabled(kA));
}

TEST_F(ExtensionPrefsTest, ExtensionPreferencesKeepTheirOwnKeysAndTypes) {
  prefs_.UpdateExtensionPref(kA, "incognito", base::Value("yes"));
  prefs_.UpdateExtensionPref(kA, "other", base::Value(1));
  // Starts as true so that a failed read that wrote false would show below.
  bool value = true;
  // Only a boolean is read as one.
  EXPECT_FALSE(prefs_.ReadPrefAsBoolean(kA, "incognito", &value));
  EXPECT_FALSE(prefs_.IsIncognitoEnabled(kA));
  EXPECT_TRUE(value);

  // Removing one key must leave its sibling "other" in place.
  prefs_.UpdateExtensionPref(kA, "incognito", std::nullopt);
  EXPECT_EQ(prefs_.GetExtensionPref(kA, "incognito"), nullptr);
  EXPECT_EQ(*prefs_.GetExtensionPref(kA, "other"), base::Value(1));
}

TEST_F(ExtensionPrefsTest, PinnedListKeepsItsOrderAndSkipsWhatIsNoIdentifier) {
  EXPECT_THAT(prefs_.GetPinnedExtensions(), IsEmpty());
  prefs_.SetPinnedExtensions({kB, kA});
  EXPECT_THAT(prefs_.GetPinnedExtensions(), ElementsAre(kB, kA));

  base::Value::List stored;
  stored.Append(kA);
  // A number between two ids: the reader drops it and keeps the order of the rest.
  stored.Append(7);
  stored.Append(kB);
  pref_service_.SetList(pref_names::kPinnedExtensions, std::move(stored));
  EXPECT_THAT(prefs_.GetPinnedExtensions(), ElementsAre(kA, kB));
}

}  // namespace
}  // namespace extensions
