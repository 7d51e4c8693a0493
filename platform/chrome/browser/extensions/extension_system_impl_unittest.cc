/*
 * Runs a profile's start from end to end: the ProfileManager creates the profile, and the test
 * then expects a ready extension system with exactly three component extensions enabled. The
 * set-up order matters, since resource packs and service factories have to be in place before the
 * profile is created.
 */
#include "chrome/browser/extensions/extension_system_impl.h"

#include <memory>

#include "base/files/file_path.h"
#include "chrome/browser/extensions/browser_context_keyed_service_factories.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/profiles/profile_manager.h"
#include "chrome/grit/browser_resources.h"
#include "chrome/test/base/testing_browser_process.h"
#include "chrome/test/base/testing_profile_manager.h"
#include "components/crx_file/id_util.h"
#include "content/public/test/browser_task_environment.h"
#include "extensions/browser/extension_registry.h"
#include "extensions/browser/extension_system.h"
#include "gmock/gmock.h"
#include "gtest/gtest.h"
#include "ui/base/resource/resource_bundle.h"
#include "zelk/grit/zelk_extension_resources.h"

namespace extensions {
namespace {

using ::testing::UnorderedElementsAre;

TEST(ExtensionSystemImplTest,
     ANewProfileStartsItsExtensionSystemWithTheComponentExtensions) {
  // Declared first so that it is destroyed last, after the profiles that rely on its browser
  // threads.
  content::BrowserTaskEnvironment task_environment;
  ui::ResourceBundle::GetSharedInstance().AddDataPackFromEntries(
      {kBrowserResourcesPack, kBrowserResourcesPackSize});
  // Zelk: the browser's bundle also holds the built-in extension's files, so
  // the built-in extension starts with the other component extensions; its
  // manifest states this identifier.
  ui::ResourceBundle::GetSharedInstance().AddDataPackFromEntries(
      {kZelkExtensionResourcesPack, kZelkExtensionResourcesPackSize});
  constexpr char kZelkId[] = "hcnmodlpagfkbejihmocnpadlgfkebjo";
  // Has to precede the profile, so that the factories' preferences are registered by the time the
  // profile is made.
  chrome_extensions::EnsureBrowserContextKeyedServiceFactoriesBuilt();
  TestingBrowserProcess::CreateInstance();
  {
    // The inner scope destroys the manager and its profiles before DeleteInstance takes away the
    // browser process they were created with.
    TestingProfileManager profile_manager(TestingBrowserProcess::GetGlobal());
    ASSERT_TRUE(profile_manager.SetUp());
    Profile* profile = profile_manager.profile_manager()->GetProfile(
        profile_manager.profiles_dir().AppendASCII("Default"));
    ASSERT_TRUE(profile);

    ExtensionSystem* system = ExtensionSystem::Get(profile);
    ASSERT_TRUE(system);
    EXPECT_TRUE(system->is_ready());
    // A reference to the registry's own set, not a copy, so the last check sees the state after
    // the second start.
    const ExtensionSet& enabled =
        ExtensionRegistry::Get(profile)->enabled_extensions();
    // The first two identifiers are computed from the extension's path, so the path texts here
    // must equal those the extensions are loaded under; the third is fixed. The matcher ignores
    // order but allows no additional extension.
    const auto component_extensions = UnorderedElementsAre(
        crx_file::id_util::GenerateIdForPath(base::FilePath("web_store")),
        crx_file::id_util::GenerateIdForPath(base::FilePath("pdf")), kZelkId);
    EXPECT_THAT(enabled.GetIDs(), component_extensions);

    // An off-the-record profile shares the system (the configuration refuses
    // the incognito one); a second start changes nothing.
    Profile* incognito = profile->GetOffTheRecordProfile(
        Profile::OTRProfileID::CreateUniqueForTesting(),
        /*create_if_needed=*/true);
    EXPECT_EQ(ExtensionSystem::Get(incognito), system);
    // Takes the early return for a system that has already started, so no second loader is made
    // and the set stays as it was.
    system->InitForRegularProfile(true);
    EXPECT_THAT(enabled.GetIDs(), component_extensions);
  }
  TestingBrowserProcess::DeleteInstance();
}

}  // namespace
}  // namespace extensions
