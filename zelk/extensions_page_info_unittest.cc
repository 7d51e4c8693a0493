/*
 * Checks the list of named flags that DeveloperProfileInfoBuilder gives for a profile, with the
 * zelk configuration in place and with it removed. The tests write preferences into the
 * environment's testing profile, drop the configuration where the platform's own rules are wanted,
 * and then build the list. Expectations go by position, so the order of the six fields is checked
 * along with their values.
 */
#include "chrome/browser/extensions/api/developer_private/developer_private_api.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/json/json_reader.h"
#include "base/values.h"
#include "chrome/browser/extensions/test/test_extension_environment.h"
#include "chrome/common/pref_names.h"
#include "chrome/test/base/testing_profile.h"
#include "components/keyed_service/content/browser_context_keyed_service_factory.h"
#include "components/policy/core/common/policy_pref_names.h"
#include "components/sync_preferences/testing_pref_service_syncable.h"
#include "extensions/browser/pref_names.h"
#include "gmock/gmock.h"
#include "gtest/gtest.h"
#include "zelk/configuration_manager.h"

namespace extensions {
namespace {

using ::testing::ElementsAre;
using ::testing::Pair;

class DeveloperProfileInfoTest : public ::testing::Test {
 protected:
  sync_preferences::TestingPrefServiceSyncable* prefs() {
    return env_.profile()->GetTestingPrefService();
  }
  void RemoveConfiguration() {
    // An empty factory makes the keyed service lookup give null for this profile. The assertion
    // below checks that, but a fatal failure in a helper leaves only the helper, so the calling
    // test would go on.
    zelk::ConfigurationManager::GetInstance()->SetTestingFactory(
        env_.profile(), BrowserContextKeyedServiceFactory::TestingFactory());
    ASSERT_EQ(zelk::ConfigurationManager::get_config(env_.profile()), nullptr);
  }
  // The "*" entry is the default for extensions without an entry of their own. SetManagedPref
  // replaces the whole dictionary, so a later call does not add to this one.
  void BlockAllByDefault() {
    prefs()->SetManagedPref(
        pref_names::kExtensionManagement,
        base::Value(base::JSONReader::ReadDict(
                        R"({"*": {"installation_mode": "blocked"}})")
                        .value()));
  }
  // A new builder reads the preferences on each call, so a change made between two calls shows.
  // The builder is gone before the caller looks at the result, so the string_view names must point
  // at storage that outlives it.
  std::vector<std::pair<std::string_view, bool>> Info() {
    return DeveloperProfileInfoBuilder(env_.profile()).Fields();
  }

  TestExtensionEnvironment env_;
};

TEST_F(DeveloperProfileInfoTest, WithConfigurationDeveloperModeIsLocked) {
  // The stored developer mode is shown as it is, only locked.
  prefs()->SetUserPref(prefs::kExtensionsUIDeveloperMode, base::Value(true));
  EXPECT_THAT(
      Info(),
      ElementsAre(Pair("canLoadUnpacked", false), Pair("inDeveloperMode", true),
                  Pair("isDeveloperModeControlledByPolicy", true),
                  Pair("isIncognitoAvailable", true),
                  Pair("isChildAccount", false),
                  Pair("isMv2DeprecationNoticeDismissed", false)));
}

TEST_F(DeveloperProfileInfoTest, WithoutConfigurationThePlatformDecides) {
  RemoveConfiguration();
  EXPECT_THAT(
      Info(),
      ElementsAre(Pair("canLoadUnpacked", true), Pair("inDeveloperMode", false),
                  Pair("isDeveloperModeControlledByPolicy", false),
                  Pair("isIncognitoAvailable", true),
                  Pair("isChildAccount", false),
                  Pair("isMv2DeprecationNoticeDismissed", false)));

  // The platform's own policies: developer mode managed, all extensions
  // blocked but one, incognito disabled.
  prefs()->SetManagedPref(prefs::kExtensionsUIDeveloperMode,
                          base::Value(false));
  prefs()->SetManagedPref(policy::policy_prefs::kIncognitoModeAvailability,
                          base::Value(1));
  BlockAllByDefault();
  // One snapshot serves the three checks; 0, 2 and 3 are positions in the list expected above.
  std::vector<std::pair<std::string_view, bool>> info = Info();
  EXPECT_THAT(info[0], Pair("canLoadUnpacked", false));
  EXPECT_THAT(info[2], Pair("isDeveloperModeControlledByPolicy", true));
  EXPECT_THAT(info[3], Pair("isIncognitoAvailable", false));

  // One allowed id is enough to turn canLoadUnpacked back on, even with developer mode still
  // managed as false.
  prefs()->SetManagedPref(pref_names::kExtensionManagement,
                          base::Value(base::JSONReader::ReadDict(R"({
        "*": {"installation_mode": "blocked"},
        "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa": {"installation_mode": "allowed"}
      })")
                                          .value()));
  EXPECT_THAT(Info()[0], Pair("canLoadUnpacked", true));
}

TEST_F(DeveloperProfileInfoTest, IncognitoAvailabilityOtherThanDisabled) {
  RemoveConfiguration();
  // The value 1 made incognito unavailable in the test above; these numbers must leave it
  // available.
  for (int availability : {0, 2, 7}) {
    prefs()->SetUserPref(policy::policy_prefs::kIncognitoModeAvailability,
                         base::Value(availability));
    EXPECT_THAT(Info()[3], Pair("isIncognitoAvailable", true)) << availability;
  }
}

TEST_F(DeveloperProfileInfoTest, PreferencesOfTheWrongTypeAreIgnored) {
  // A damaged policy or file cannot change a preference's type: the default
  // is used and nothing crashes.
  prefs()->SetManagedPref(prefs::kExtensionsUIDeveloperMode,
                          base::Value("yes"));
  prefs()->SetUserPref(policy::policy_prefs::kIncognitoModeAvailability,
                       base::Value("disabled"));
  prefs()->SetManagedPref(pref_names::kExtensionManagement,
                          base::Value("blocked"));
  EXPECT_THAT(Info(),
              ElementsAre(Pair("canLoadUnpacked", false),
                          Pair("inDeveloperMode", false),
                          Pair("isDeveloperModeControlledByPolicy", true),
                          Pair("isIncognitoAvailable", true),
                          Pair("isChildAccount", false),
                          Pair("isMv2DeprecationNoticeDismissed", false)));
  RemoveConfiguration();
  // The configuration locks both fields by itself, which would hide what the damaged policies do.
  // Without it, the string "blocked" blocks nothing and the string "yes" does not count as
  // managed.
  EXPECT_THAT(Info()[0], Pair("canLoadUnpacked", true));
  EXPECT_THAT(Info()[2], Pair("isDeveloperModeControlledByPolicy", false));
}

}  // namespace
}  // namespace extensions
