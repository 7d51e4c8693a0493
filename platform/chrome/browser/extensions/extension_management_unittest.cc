/*
 * Checks that the force-pinned list is worked out from the management preference and that an
 * incognito profile resolves to its original's ExtensionManagement. The first test writes settings
 * as JSON into the profile's preferences and reads the answer back through the service.
 */
#include "chrome/browser/extensions/extension_management.h"

#include "base/json/json_reader.h"
#include "base/values.h"
#include "chrome/browser/extensions/extension_management_factory.h"
#include "chrome/browser/extensions/test/test_extension_environment.h"
#include "chrome/test/base/testing_profile.h"
#include "components/prefs/pref_service.h"
#include "extensions/browser/pref_names.h"
#include "gmock/gmock.h"
#include "gtest/gtest.h"

namespace extensions {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// An extension identifier is 32 letters from a to p, which these two satisfy.
constexpr char kA[] = "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa";
constexpr char kB[] = "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb";

// Replaces the whole dictionary, so entries from an earlier call do not survive into the next. A
// failed ASSERT_TRUE leaves only this helper: the preference keeps its old value and the calling
// test carries on.
void SetManagement(PrefService* prefs, const char* json) {
  std::optional<base::Value> value = base::JSONReader::Read(json);
  ASSERT_TRUE(value && value->is_dict()) << json;
  prefs->SetDict(pref_names::kExtensionManagement,
                 std::move(*value).TakeDict());
}

TEST(ExtensionManagementTest,
     ForcePinsOnlyExtensionsWhoseToolbarPinIsForcePinned) {
  TestExtensionEnvironment env;
  ExtensionManagement* management =
      ExtensionManagementFactory::GetForBrowserContext(env.profile());
  ASSERT_TRUE(management);
  EXPECT_THAT(management->GetForcePinnedList(), IsEmpty());

  // Just the first entry joins a real identifier with the exact text "force_pinned". The rest each
  // miss in one way: another text (twice), a boolean, an entry that is no dictionary, no
  // "toolbar_pin" key, the "*" entry, and a malformed identifier.
  SetManagement(env.profile()->GetPrefs(), R"({
    "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa": {"toolbar_pin": "force_pinned"},
    "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb": {"toolbar_pin": "default_unpinned"},
    "cccccccccccccccccccccccccccccccc": {"toolbar_pin": "forced"},
    "dddddddddddddddddddddddddddddddd": {"toolbar_pin": true},
    "eeeeeeeeeeeeeeeeeeeeeeeeeeeeeeee": "force_pinned",
    "ffffffffffffffffffffffffffffffff": {"installation_mode": "allowed"},
    "*": {"toolbar_pin": "force_pinned"},
    "not-an-id": {"toolbar_pin": "force_pinned"}
  })");
  EXPECT_THAT(management->GetForcePinnedList(), ElementsAre(kA));

  // Each answer follows the settings of the moment.
  SetManagement(
      env.profile()->GetPrefs(),
      R"({"bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb": {"toolbar_pin": "force_pinned"}})");
  EXPECT_THAT(management->GetForcePinnedList(), ElementsAre(kB));
}

TEST(ExtensionManagementTest, IncognitoProfileSharesItsOriginalsSettings) {
  TestExtensionEnvironment env;
  TestingProfile* incognito =
      TestingProfile::Builder().BuildIncognito(env.profile());
  EXPECT_EQ(ExtensionManagementFactory::GetForBrowserContext(incognito),
            ExtensionManagementFactory::GetForBrowserContext(env.profile()));
}

}  // namespace
}  // namespace extensions
