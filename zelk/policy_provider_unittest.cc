/*
 * Tests the provider against a testing profile, with its configuration in place, removed, and
 * created late. The fixture makes extensions with a chosen identifier, name and location, collects
 * the decisions handed to the install callback and captures the log, so a test can compare the
 * verdict, the refusal text and the logged lines of one question. Tests that do not call
 * RemoveConfiguration rely on the profile having a configuration from the start.
 */
#include "zelk/policy_provider.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/functional/bind.h"
#include "base/values.h"
#include "chrome/browser/extensions/test/test_extension_environment.h"
#include "chrome/test/base/testing_profile.h"
#include "extensions/common/extension.h"
#include "gmock/gmock.h"
#include "gtest/gtest.h"
#include "zelk/config.h"
#include "zelk/configuration_manager.h"
#include "zelk/test/scoped_log_capture.h"
#include "zelk/zelk_extension.h"

namespace zelk {
namespace {

using ::testing::ElementsAre;

constexpr char kAllowedId[] = "pbgcmjoaelfkhdinpamgcobkedjlhfni";
constexpr char kOtherId[] = "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa";
constexpr char kConfigIsNull[] =
    "zelk::PolicyProvider::IsAllowed - Config is null";

class PolicyProviderTest : public ::testing::Test {
 protected:
  scoped_refptr<const extensions::Extension> Make(
      const std::string& id,
      const std::string& name,
      extensions::mojom::ManifestLocation location =
          extensions::mojom::ManifestLocation::kInternal) {
    base::Value::Dict manifest;
    manifest.Set("name", name);
    return env_.MakeExtension(manifest, id, location);
  }

  // Leaves the profile without a configuration, as a profile the factory does
  // not serve.
  void RemoveConfiguration() {
    // A null testing factory makes the keyed-service lookup yield null for this profile, and the
    // check below confirms it before a test relies on it.
    ConfigurationManager::GetInstance()->SetTestingFactory(
        env_.profile(), BrowserContextKeyedServiceFactory::TestingFactory());
    ASSERT_EQ(ConfigurationManager::get_config(env_.profile()), nullptr);
  }

  // install_check's decisions, one per run of its callback.
  std::vector<extensions::ManagementPolicy::Decision> InstallCheck(
      const PolicyProvider& provider,
      scoped_refptr<const extensions::Extension> extension) {
    std::vector<extensions::ManagementPolicy::Decision> decisions;
    // The callback writes through a plain pointer to the local vector. That works because
    // install_check runs it before returning; a callback run later would write to a vector that is
    // gone.
    provider.install_check(
        extension,
        base::BindOnce(
            [](std::vector<extensions::ManagementPolicy::Decision>* decisions,
               extensions::ManagementPolicy::Decision decision) {
              decisions->push_back(std::move(decision));
            },
            &decisions));
    return decisions;
  }

  extensions::TestExtensionEnvironment env_;
  test::ScopedLogCapture log_;
};

TEST_F(PolicyProviderTest, WithConfigurationOnlyTheAllowedSetPasses) {
  PolicyProvider provider(env_.profile());
  struct Case {
    std::string id;
    std::string name;
    extensions::mojom::ManifestLocation location;
    bool allowed;
  } cases[] = {
      {kAllowedId, "Allowed", extensions::mojom::ManifestLocation::kInternal,
       true},
      {kZelkExtensionId, "Zelk",
       extensions::mojom::ManifestLocation::kComponent, true},
      {kOtherId, "Other", extensions::mojom::ManifestLocation::kInternal,
       false},
      // Neither the source nor the kind exempts an extension.
      {kOtherId, "Other component",
       extensions::mojom::ManifestLocation::kComponent, false},
      {kOtherId, "Other unpacked",
       extensions::mojom::ManifestLocation::kUnpacked, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Cleared for each case, so a line logged for an earlier extension cannot satisfy the log
    // check of this one.
    log_.Clear();
    scoped_refptr<const extensions::Extension> extension =
        Make(c.id, c.name, c.location);
    // A marker text: finding it unchanged after an approval shows that `error` is written on
    // refusal only.
    std::u16string error = u"untouched";
    EXPECT_EQ(provider.load_check(extension.get(), &error), c.allowed);
    // The name is widened one char at a time, which matches the provider's UTF-8 decoding only
    // while the names in the table are ASCII. For "Other" the expected text is "Extension
    // installation Other is not allowed by corporate policy".
    EXPECT_EQ(error, c.allowed
                         ? u"untouched"
                         : u"Extension installation " +
                               std::u16string(c.name.begin(), c.name.end()) +
                               u" is not allowed by corporate policy");
    EXPECT_THAT(
        log_.Messages("ZELK"),
        testing::Contains("zelk::PolicyProvider::IsAllowed - installation of "
                          "extension " +
                          c.name + " is allowed: " + (c.allowed ? "1" : "0")));
    EXPECT_FALSE(log_.Contains(kConfigIsNull));
    // The platform's interface answers the same.
    EXPECT_EQ(provider.UserMayLoad(extension.get(), nullptr), c.allowed);
  }
}

TEST_F(PolicyProviderTest, InstallCheckAnswersOnceBeforeReturning) {
  PolicyProvider provider(env_.profile());
  std::vector<extensions::ManagementPolicy::Decision> refused =
      InstallCheck(provider, Make(kOtherId, "Notes"));
  // A size of one right after the call shows two things: the callback ran before install_check
  // returned, and it did not run twice. The check is fatal because the lines below index the
  // vector.
  ASSERT_EQ(refused.size(), 1u);
  EXPECT_FALSE(refused[0].allowed);
  EXPECT_EQ(refused[0].error,
            u"Extension installation Notes is not allowed by corporate policy");

  std::vector<extensions::ManagementPolicy::Decision> allowed =
      InstallCheck(provider, Make(kAllowedId, "Allowed"));
  ASSERT_EQ(allowed.size(), 1u);
  EXPECT_TRUE(allowed[0].allowed);
  EXPECT_EQ(allowed[0].error, u"");
}

TEST_F(PolicyProviderTest, NameOutsideAsciiStaysReadableInTheRefusal) {
  PolicyProvider provider(env_.profile());
  std::u16string error;
  // The temporary reference from Make lives until the end of the whole expression, so the raw
  // pointer stays valid during the call.
  EXPECT_FALSE(provider.IsAllowed(Make(kOtherId, "Grüße").get(), &error));
  // In UTF-8 the name takes seven bytes, two each for "ü" and "ß", but it is five UTF-16 units.
  // Widening byte by byte would give seven units and fail here.
  EXPECT_EQ(error,
            u"Extension installation Grüße is not allowed by corporate policy");
}

TEST_F(PolicyProviderTest, WithoutConfigurationEveryDecisionAllowsAndLogs) {
  RemoveConfiguration();
  PolicyProvider provider(env_.profile());
  // Cleared after the set-up, because the exact list of ERROR lines below must hold nothing but
  // the provider's own.
  log_.Clear();
  std::u16string error = u"untouched";
  EXPECT_TRUE(provider.load_check(Make(kOtherId, "Other").get(), &error));
  EXPECT_EQ(error, u"untouched");
  std::vector<extensions::ManagementPolicy::Decision> decisions =
      InstallCheck(provider, Make(kOtherId, "Other"));
  ASSERT_EQ(decisions.size(), 1u);
  EXPECT_TRUE(decisions[0].allowed);
  // One line comes from load_check and one from install_check. The match is exact, so a further
  // ERROR line fails it too.
  EXPECT_THAT(log_.Messages("ERROR"),
              ElementsAre(kConfigIsNull, kConfigIsNull));
  // Without a configuration IsAllowed returns before it reaches the ZELK line.
  EXPECT_TRUE(log_.Messages("ZELK").empty());
}

TEST_F(PolicyProviderTest, AConfigurationCreatedLaterTakesEffect) {
  RemoveConfiguration();
  PolicyProvider provider(env_.profile());
  scoped_refptr<const extensions::Extension> extension = Make(kOtherId, "Old");
  EXPECT_TRUE(provider.load_check(extension.get(), nullptr));
  // The new factory lets the next lookup build a Config while the provider stays the same object.
  // Its changed answer for the same extension shows that the earlier null was not remembered.
  ConfigurationManager::GetInstance()->SetTestingFactory(
      env_.profile(), base::BindRepeating([](content::BrowserContext* context) {
        return std::unique_ptr<KeyedService>(
            std::make_unique<Config>(Profile::FromBrowserContext(context)));
      }));
  EXPECT_FALSE(provider.load_check(extension.get(), nullptr));
}

using PolicyProviderDeathTest = PolicyProviderTest;

// GoogleTest runs suites whose names end in "DeathTest" ahead of the others, which is why this
// test uses the alias and not the fixture's own name.
TEST_F(PolicyProviderDeathTest, InstallCheckWithoutCallbackStops) {
  PolicyProvider provider(env_.profile());
  // The empty pattern accepts whatever the dying process prints; what counts is that it dies.
  EXPECT_DEATH(provider.install_check(
                   Make(kAllowedId, "Allowed"),
                   extensions::ManagementPolicy::InstallCheckCallback()),
               "");
}

}  // namespace
}  // namespace zelk
