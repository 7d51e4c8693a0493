/*
 * Runs extensions through the installer, the load check and the extension system of a testing
 * profile, and compares the error texts and the enabled set. The profile starts with a
 * configuration, which refuses an extension outside its allowed set; tests of the platform's own
 * rules remove it first. The usual order is to settle the configuration, start the extension
 * system and then install. Install turns the installer's asynchronous answer into a return value
 * by draining the task queue.
 */
#include "chrome/browser/extensions/crx_installer.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/functional/bind.h"
#include "base/json/json_reader.h"
#include "base/strings/utf_string_conversions.h"
#include "base/values.h"
#include "chrome/browser/extensions/extension_management.h"
#include "chrome/browser/extensions/extension_management_factory.h"
#include "chrome/browser/extensions/extension_system_impl.h"
#include "chrome/browser/extensions/test/test_extension_environment.h"
#include "chrome/test/base/testing_profile.h"
#include "components/keyed_service/content/browser_context_keyed_service_factory.h"
#include "components/prefs/pref_service.h"
#include "content/public/test/browser_task_environment.h"
#include "extensions/browser/extension_registry.h"
#include "extensions/browser/extension_system.h"
#include "extensions/browser/management_policy.h"
#include "extensions/browser/pref_names.h"
#include "extensions/common/extension.h"
#include "gmock/gmock.h"
#include "gtest/gtest.h"
#include "zelk/config.h"
#include "zelk/configuration_manager.h"
#include "zelk/test/scoped_log_capture.h"

namespace extensions {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;

// An extension id is 32 letters from a to p, and both constants have that form. The configuration
// accepts the first and refuses the second.
constexpr char kAllowedId[] = "jdoakfnhbmelgicpnhafjkoldbmgepci";
constexpr char kOtherId[] = "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa";

class CrxInstallerTest : public ::testing::Test {
 protected:
  // Has to run before an install can succeed; the last test shows the error that comes without it.
  void StartExtensionSystem() {
    ExtensionSystem::Get(env_.profile())->InitForRegularProfile(true);
  }

  // An empty factory makes the keyed service null for this profile, and a service that already
  // exists is shut down.
  void RemoveConfiguration() {
    zelk::ConfigurationManager::GetInstance()->SetTestingFactory(
        env_.profile(), BrowserContextKeyedServiceFactory::TestingFactory());
    // A failed ASSERT leaves this helper but not the test that called it.
    ASSERT_EQ(zelk::ConfigurationManager::get_config(env_.profile()), nullptr);
  }
  // Replaces the empty factory. The Config is built when the service is next asked for, not here.
  void CreateConfiguration() {
    zelk::ConfigurationManager::GetInstance()->SetTestingFactory(
        env_.profile(),
        base::BindRepeating([](content::BrowserContext* context) {
          // The conversion gives the lambda the return type that the factory callback requires.
          return std::unique_ptr<KeyedService>(std::make_unique<zelk::Config>(
              Profile::FromBrowserContext(context)));
        }));
  }

  scoped_refptr<const Extension> Make(const std::string& id,
                                      const std::string& name) {
    base::Value::Dict manifest;
    // The refusal texts that the tests compare quote this name.
    manifest.Set("name", name);
    return env_.MakeExtension(manifest, id);
  }

  // Installs and returns the installer's error text, or nullopt on success;
  // the callback must run exactly once.
  std::optional<std::u16string> Install(
      scoped_refptr<const Extension> extension) {
    // One element for each run of the callback: nullopt for success, a text for a failure. The
    // vector's size is therefore the number of answers.
    std::vector<std::optional<std::u16string>> results;
    scoped_refptr<CrxInstaller> installer =
        CrxInstaller::Create(env_.profile());
    installer->set_installer_callback(base::BindOnce(
        [](std::vector<std::optional<std::u16string>>* results,
           const std::optional<CrxInstallError>& error) {
          results->push_back(
              error ? std::optional<std::u16string>(error->message())
                    : std::nullopt);
        },
        &results));
    installer->InstallUnpackedExtension(extension);
    // Runs the posted work now, while the vector that the callback points to still exists.
    env_.task_environment().RunUntilIdle();
    EXPECT_EQ(results.size(), 1u);
    // EXPECT_EQ does not stop the function, so an empty vector has to be handled. The made-up text
    // differs from nullopt, so a missing answer cannot pass for success.
    return results.empty() ? std::u16string(u"no answer") : results[0];
  }

  // Looks in the enabled set alone, so an extension that is installed but disabled gives false.
  bool IsEnabled(const std::string& id) {
    return ExtensionRegistry::Get(env_.profile())
        ->enabled_extensions()
        .Contains(id);
  }

  TestExtensionEnvironment env_;
  zelk::test::ScopedLogCapture log_;
};

TEST_F(CrxInstallerTest, ProvidersAreTheConfigurationsThenThePlatforms) {
  std::vector<std::string> names;
  for (const ManagementPolicy::Provider* provider :
       ExtensionManagementFactory::GetForBrowserContext(env_.profile())
           ->GetProviders()) {
    names.push_back(provider->GetDebugPolicyProviderName());
  }
  // ElementsAre checks the order too. The provider with the empty name has to come first.
  EXPECT_THAT(names,
              ElementsAre("", "extension management policy controlled settings",
                          "Controlled by enterprise policy, restricting "
                          "extension permissions."));
  StartExtensionSystem();
  // The factory's list and the registration with ManagementPolicy are separate things, so the
  // count is checked there as well.
  EXPECT_EQ(ExtensionSystem::Get(env_.profile())
                ->management_policy()
                ->GetNumProviders(),
            3u);
}

TEST_F(CrxInstallerTest, WithConfigurationOnlyTheAllowedSetInstalls) {
  StartExtensionSystem();
  EXPECT_EQ(Install(Make(kOtherId, "Notes")),
            u"Extension installation Notes is not allowed by corporate policy");
  EXPECT_FALSE(IsEnabled(kOtherId));

  // Drops what the refused install logged, so the message found below belongs to the second
  // install.
  log_.Clear();
  EXPECT_EQ(Install(Make(kAllowedId, "Allowed")), std::nullopt);
  EXPECT_TRUE(IsEnabled(kAllowedId));
  EXPECT_THAT(log_.Messages("ZELK"),
              Contains("zelk::PolicyProvider::IsAllowed - installation of "
                       "extension Allowed is allowed: 1"));
}

TEST_F(CrxInstallerTest, WithoutConfigurationThePlatformDecides) {
  RemoveConfiguration();
  StartExtensionSystem();
  EXPECT_EQ(Install(Make(kOtherId, "Notes")), std::nullopt);
  EXPECT_TRUE(IsEnabled(kOtherId));

  // The administrator's block still holds, with the platform's own text.
  env_.profile()->GetPrefs()->SetDict(
      pref_names::kExtensionManagement,
      base::JSONReader::ReadDict(
          R"({"bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb": {"installation_mode": "blocked"}})")
          .value());
  // The setting was changed while the system was running, so this also shows that a new block
  // takes effect without a restart.
  EXPECT_EQ(Install(Make("bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb", "Blocked")),
            u"The extension Blocked (bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb) is "
            u"blocked by the administrator.");
}

TEST_F(CrxInstallerTest, LoadCheckRefusesAnExtensionInstalledBeforeTheConfig) {
  RemoveConfiguration();
  StartExtensionSystem();
  scoped_refptr<const Extension> extension = Make(kOtherId, "Early");
  ASSERT_EQ(Install(extension), std::nullopt);

  // The extension is already installed and enabled. From here on a lookup finds a configuration,
  // so the same extension meets a stricter rule.
  CreateConfiguration();
  ManagementPolicy* policy =
      ExtensionSystem::Get(env_.profile())->management_policy();
  std::u16string error;
  EXPECT_FALSE(policy->UserMayLoad(extension.get(), &error));
  EXPECT_EQ(error,
            u"Extension installation Early is not allowed by corporate policy");
  // Adding it again (a reload) is refused the same way.
  auto* system =
      static_cast<ExtensionSystemImpl*>(ExtensionSystem::Get(env_.profile()));
  // Without this, the text left by the first refusal could satisfy the second comparison.
  error.clear();
  EXPECT_FALSE(system->AddExtension(extension, &error));
  EXPECT_EQ(error,
            u"Extension installation Early is not allowed by corporate policy");
}

TEST_F(CrxInstallerTest, BlockedPermissionRefusesTheLoad) {
  RemoveConfiguration();
  StartExtensionSystem();
  env_.profile()->GetPrefs()->SetDict(
      pref_names::kExtensionManagement,
      base::JSONReader::ReadDict(R"({"*": {"blocked_permissions": ["tabs"]}})")
          .value());
  // Built by hand because Make sets nothing but the name.
  base::Value::Dict manifest;
  manifest.Set("name", "Tabs");
  manifest.Set("permissions", base::Value::List().Append("tabs"));
  std::optional<std::u16string> error =
      Install(env_.MakeExtension(manifest, kOtherId));
  // An ASSERT, because the next line dereferences the optional.
  ASSERT_TRUE(error);
  // Looks for the quoted permission alone, so the platform may reword the rest of its message.
  EXPECT_NE(error->find(u"\"tabs\""), std::u16string::npos);
  EXPECT_FALSE(IsEnabled(kOtherId));
}

TEST_F(CrxInstallerTest, BeforeTheSystemStartsInstallFailsClearly) {
  // Uses the allowed id, so the configuration's policy cannot be what makes this install fail.
  EXPECT_EQ(Install(Make(kAllowedId, "Allowed")),
            u"The extension system has not started");
}

}  // namespace
}  // namespace extensions
