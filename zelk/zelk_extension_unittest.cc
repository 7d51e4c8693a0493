// The platform's handling of the built-in extension: its files in the component
// resource table, its manifest in the component allow-list, its place among the
// default component extensions, and its pin on the toolbar.
#include "zelk/zelk_extension.h"

#include <string>

#include "base/files/file_path.h"
#include "chrome/browser/extensions/chrome_component_extension_resource_manager.h"
#include "chrome/browser/extensions/component_extensions_allowlist/allowlist.h"
#include "chrome/browser/extensions/test/test_extension_environment.h"
#include "chrome/browser/ui/extensions/extension_context_menu_model.h"
#include "chrome/browser/ui/toolbar/toolbar_actions_model.h"
#include "chrome/test/base/testing_profile.h"
#include "content/public/test/browser_task_environment.h"
#include "extensions/browser/extension_prefs.h"
#include "extensions/browser/extension_registry.h"
#include "extensions/browser/extension_system.h"
#include "extensions/common/extension.h"
#include "gmock/gmock.h"
#include "gtest/gtest.h"
#include "zelk/config.h"
#include "zelk/configuration_manager.h"
#include "zelk/grit/zelk_extension_resources.h"

namespace zelk {
namespace {

// Walks the generated resource table and looks each file up in the manager by its path relative to
// the extension's root, so a file that is missing there or has another id fails with its path in
// the trace.
TEST(ZelkExtensionResourcesTest, EveryFileOfTheExtensionIsAComponentResource) {
  extensions::ChromeComponentExtensionResourceManager manager;
  const base::FilePath root("zelk_extension/extension");
  const std::string prefix = "zelk_extension/extension/";
  // With an empty table the loop below would pass without checking anything.
  ASSERT_GT(kZelkExtensionResourcesSize, 0u);
  for (size_t i = 0; i < kZelkExtensionResourcesSize; ++i) {
    const std::string path = kZelkExtensionResources[i].path;
    SCOPED_TRACE(path);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // It has to hold before substr cuts the prefix off, as in
    // "zelk_extension/extension/manifest.json" giving "manifest.json".
    ASSERT_EQ(path.rfind(prefix, 0), 0u);
    int id = 0;
    EXPECT_TRUE(manager.IsComponentExtensionResource(
        root, base::FilePath(path.substr(prefix.size())), &id));
    EXPECT_EQ(id, kZelkExtensionResources[i].id);
  }
  int id = 0;
  EXPECT_TRUE(manager.IsComponentExtensionResource(
      root, base::FilePath("manifest.json"), &id));
  // The literal is the value of IDR_ZELK_EXTENSION_MANIFEST_JSON, as the next test asserts; if the
  // resources are renumbered, the literals in these tests must follow.
  EXPECT_EQ(id, 18833);
  // The platform's own tables are still there.
  EXPECT_TRUE(manager.IsComponentExtensionResource(
      base::FilePath("pdf"), base::FilePath("index.html"), &id));
}

// The allow-list is asked by numeric resource id, so the constant is first tied to its literal; if
// the two drifted apart, the second check would be about another resource.
TEST(ZelkExtensionResourcesTest, OnlyTheManifestIsAllowListed) {
  EXPECT_EQ(IDR_ZELK_EXTENSION_MANIFEST_JSON, 18833);
  EXPECT_TRUE(extensions::IsComponentExtensionAllowlisted(18833));
  for (int id : {247, 250, 16601, 16602}) {
    EXPECT_TRUE(extensions::IsComponentExtensionAllowlisted(id)) << id;
  }
}

// For an id outside the list the call ends the process instead of returning false, hence a death
// test: the statement runs in a child process and its error output is matched against the message.
// The 18830 in it is the id of the file passed in.
TEST(ZelkExtensionResourcesDeathTest, OtherFilesOfTheExtensionAreNoManifests) {
  EXPECT_DEATH(extensions::IsComponentExtensionAllowlisted(
                   IDR_ZELK_EXTENSION_LICENSE_HTML),
               "Component extension with manifest 18830 not in allowlist");
}

using ::testing::ElementsAre;

// Ids of extensions that these tests never install. They can stand in the stored pinned list but
// have no action on the toolbar.
constexpr char kA[] = "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa";
constexpr char kB[] = "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb";

// Gives each test a fresh profile through env_. A test that needs a certain stored list writes it
// before StartExtensionSystem, since the start is what adds the built-in extension; the registry
// and the toolbar model are read after it.
class ZelkExtensionToolbarTest : public ::testing::Test {
 protected:
  TestingProfile* profile() { return env_.profile(); }
  extensions::ExtensionPrefs* prefs() {
    return extensions::ExtensionPrefs::Get(profile());
  }
  ToolbarActionsModel* model() { return ToolbarActionsModel::Get(profile()); }

  // Starts the extension system (which loads the default component
  // extensions) and lets the toolbar build its lists.
  void StartExtensionSystem() {
    // Called for its effect: the service is created on first use, so the model already exists
    // while the extensions load.
    model();
    extensions::ExtensionSystem::Get(profile())->InitForRegularProfile(true);
    // Runs the tasks posted during the start, so that the registry and the model have settled
    // before a test reads them.
    env_.task_environment().RunUntilIdle();
  }

  // Leaves the profile without a configuration, as a profile the factory does
  // not serve.
  void RemoveConfiguration() {
    // With a null factory the keyed-service framework returns no service for this profile, and a
    // configuration created earlier is dropped, so this also works after the start.
    ConfigurationManager::GetInstance()->SetTestingFactory(
        profile(), BrowserContextKeyedServiceFactory::TestingFactory());
    ASSERT_EQ(ConfigurationManager::get_config(profile()), nullptr);
  }

  // Null while the extension is not enabled. The registry keeps the reference, so callers must not
  // hold the pointer past an unload.
  const extensions::Extension* zelk_extension() {
    return extensions::ExtensionRegistry::Get(profile())
        ->enabled_extensions()
        .GetByID(kZelkExtensionId);
  }

  // Finds the entry by command id, so its position in the menu does not matter; a missing entry
  // shows up as "(none)" in the failed comparison.
  std::u16string ToggleLabel(
      const extensions::ExtensionContextMenuModel& menu) {
    std::optional<size_t> index = menu.GetIndexOfCommandId(
        extensions::ExtensionContextMenuModel::TOGGLE_VISIBILITY);
    return index ? menu.GetLabelAt(*index) : u"(none)";
  }

  extensions::TestExtensionEnvironment env_;
};

// Nothing in this test asks for a configuration until the extension has been found in the
// registry, so the extension cannot depend on one.
TEST_F(ZelkExtensionToolbarTest, LoadsWithTheDefaultComponentsBeforeAConfig) {
  StartExtensionSystem();
  const extensions::Extension* extension = zelk_extension();
  ASSERT_TRUE(extension);
  EXPECT_EQ(extension->path(), base::FilePath("zelk_extension/extension"));
  EXPECT_EQ(extension->location(),
            extensions::mojom::ManifestLocation::kComponent);
  // The configuration made afterwards reads the extension at once.
  Config* config = ConfigurationManager::get_config(profile());
  ASSERT_TRUE(config);
  // Work that the configuration posts while loading has to run before its two flags are read.
  env_.task_environment().RunUntilIdle();
  EXPECT_TRUE(config->is_loaded());
  EXPECT_TRUE(config->is_listening());
}

TEST_F(ZelkExtensionToolbarTest, StoredPinnedListGainsTheExtensionAtItsEnd) {
  // Stored in reverse alphabetical order, so a sorted result would fail the check below as well as
  // a misplaced extension.
  prefs()->SetPinnedExtensions({kB, kA});
  StartExtensionSystem();
  EXPECT_THAT(prefs()->GetPinnedExtensions(),
              ElementsAre(kB, kA, kZelkExtensionId));
  EXPECT_TRUE(prefs()->IsIncognitoEnabled(kZelkExtensionId));
  // The stored list keeps ids that are not installed, while the model reports just the actions it
  // has, so the other two are absent here.
  EXPECT_THAT(model()->pinned_action_ids(), ElementsAre(kZelkExtensionId));
}

TEST_F(ZelkExtensionToolbarTest, StoredPinnedListWithTheExtensionStaysAsItIs) {
  prefs()->SetPinnedExtensions({kB, kZelkExtensionId, kA});
  // Repeated calls on top of the real start: with the extension in the middle, a duplicate, or a
  // removal followed by an append, would change the list.
  for (int start = 0; start < 3; ++start) {
    KeepZelkExtensionPinned(prefs());
  }
  StartExtensionSystem();
  EXPECT_THAT(prefs()->GetPinnedExtensions(),
              ElementsAre(kB, kZelkExtensionId, kA));
}

TEST_F(ZelkExtensionToolbarTest, OnlyTheRegularProfilesModelWritesTheList) {
  prefs()->SetPinnedExtensions({kA});
  StartExtensionSystem();
  EXPECT_THAT(prefs()->GetPinnedExtensions(),
              ElementsAre(kA, kZelkExtensionId));
  // The stored list loses the extension later in the session (as after an
  // unpin in a profile without a configuration); an incognito window opened
  // afterwards leaves the list as it is, and shows the extension, which may
  // run there now.
  prefs()->SetPinnedExtensions({kA});
  // The regular profile owns the incognito profile built from it, so a raw pointer is enough.
  TestingProfile* incognito =
      TestingProfile::Builder().BuildIncognito(profile());
  ToolbarActionsModel* incognito_model = ToolbarActionsModel::Get(incognito);
  env_.task_environment().RunUntilIdle();
  // Until the model has initialized, an unchanged list would prove nothing about whether it
  // writes.
  ASSERT_TRUE(incognito_model->actions_initialized());
  EXPECT_THAT(prefs()->GetPinnedExtensions(), ElementsAre(kA));
  EXPECT_THAT(incognito_model->action_ids(), ElementsAre(kZelkExtensionId));
}

TEST_F(ZelkExtensionToolbarTest, WithAConfigurationTheExtensionIsForcePinned) {
  StartExtensionSystem();
  // Besides checking, this makes sure the configuration exists. Its presence is what turns the pin
  // into a forced one; the next test removes it and gets an ordinary pin.
  ASSERT_TRUE(ConfigurationManager::get_config(profile()));
  // Even unpinned in the stored list, it stays pinned, by the administrator.
  prefs()->SetPinnedExtensions({});
  EXPECT_TRUE(model()->IsActionPinned(kZelkExtensionId));
  EXPECT_TRUE(model()->IsActionForcePinned(kZelkExtensionId));

  extensions::ExtensionContextMenuModel menu(
      zelk_extension(), profile(), true,
      extensions::ExtensionContextMenuModel::ContextMenuSource::kToolbarAction);
  EXPECT_EQ(ToggleLabel(menu), u"Pinned by your administrator");
  EXPECT_FALSE(menu.IsCommandIdEnabled(
      extensions::ExtensionContextMenuModel::TOGGLE_VISIBILITY));
  // Executes the command directly, although the entry is disabled, to show that the pin holds even
  // when the toggle is invoked.
  menu.ExecuteCommand(extensions::ExtensionContextMenuModel::TOGGLE_VISIBILITY,
                      0);
  EXPECT_TRUE(model()->IsActionPinned(kZelkExtensionId));
}

TEST_F(ZelkExtensionToolbarTest, WithoutAConfigurationThePinToggleWorks) {
  StartExtensionSystem();
  // Removed after the start, so the extension is already in the stored list and the pin seen below
  // comes from that list alone.
  RemoveConfiguration();
  EXPECT_TRUE(model()->IsActionPinned(kZelkExtensionId));
  EXPECT_FALSE(model()->IsActionForcePinned(kZelkExtensionId));

  extensions::ExtensionContextMenuModel menu(
      zelk_extension(), profile(), true,
      extensions::ExtensionContextMenuModel::ContextMenuSource::kToolbarAction);
  EXPECT_EQ(ToggleLabel(menu), u"Unpin");
  EXPECT_TRUE(menu.IsCommandIdEnabled(
      extensions::ExtensionContextMenuModel::TOGGLE_VISIBILITY));
  menu.ExecuteCommand(extensions::ExtensionContextMenuModel::TOGGLE_VISIBILITY,
                      0);
  EXPECT_FALSE(model()->IsActionPinned(kZelkExtensionId));
  // The same menu object is asked again, so its label has to follow the current pin state and not
  // the state at construction.
  EXPECT_EQ(ToggleLabel(menu), u"Pin");
  EXPECT_THAT(prefs()->GetPinnedExtensions(), testing::IsEmpty());

  // The next start pins it again.
  KeepZelkExtensionPinned(prefs());
  EXPECT_THAT(prefs()->GetPinnedExtensions(), ElementsAre(kZelkExtensionId));
}

// With a configuration present the exact id would be force-pinned, so the false answers show that
// the whole id is compared, case included. Comparing only a leading part would let the longer id
// through, and comparing up to the shorter length would accept the short and the empty one.
TEST_F(ZelkExtensionToolbarTest, OtherIdentifiersGetThePlatformsAnswers) {
  StartExtensionSystem();
  ASSERT_TRUE(ConfigurationManager::get_config(profile()));
  for (const char* id : {
           "hcnmodlpagfkbejihmocnpadlgfkebj",    // one byte short
           "hcnmodlpagfkbejihmocnpadlgfkebjoo",  // one byte more
           "hcnmodlpagfkbejihmocnpadlgfkebjp",   // the last byte differs
           "Hcnmodlpagfkbejihmocnpadlgfkebjo",   // the first byte's case
           "",
       }) {
    SCOPED_TRACE(id);
    EXPECT_FALSE(model()->IsActionPinned(id));
    EXPECT_FALSE(model()->IsActionForcePinned(id));
  }
}

}  // namespace
}  // namespace zelk
