/*
 * Tests the pin toggle against a testing profile: pinning and unpinning by the user, a pin forced
 * by the administrator, and menus without the toggle. The fixture enables one plain extension and
 * starts the profile's extension system. Each test then builds its own menus and checks their
 * items or labels; the first two also run the command and read the outcome from ExtensionPrefs or
 * ToolbarActionsModel.
 */
#include "chrome/browser/ui/extensions/extension_context_menu_model.h"

#include <optional>
#include <string>

#include "base/json/json_reader.h"
#include "base/values.h"
#include "chrome/browser/extensions/test/test_extension_environment.h"
#include "chrome/browser/ui/toolbar/toolbar_actions_model.h"
#include "chrome/test/base/testing_profile.h"
#include "components/prefs/pref_service.h"
#include "content/public/test/browser_task_environment.h"
#include "extensions/browser/extension_prefs.h"
#include "extensions/browser/extension_system.h"
#include "extensions/browser/pref_names.h"
#include "extensions/common/extension.h"
#include "gmock/gmock.h"
#include "gtest/gtest.h"

namespace extensions {
namespace {

using ::testing::ElementsAre;

// Also written out as the key of the management setting in the forced-pin test; the two must stay
// the same.
constexpr char kId[] = "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa";
// Zelk: the built-in extension, kept first in every regular profile's stored
// pinned list.
constexpr char kZelkId[] = "hcnmodlpagfkbejihmocnpadlgfkebjo";

class ExtensionContextMenuModelTest : public testing::Test {
 protected:
  void SetUp() override {
    extension_ = env_.MakeExtension(base::Value::Dict(), kId);
    env_.AddEnabled(extension_);
    // The result is not used: the model is asked for before the extension system starts, and
    // RunUntilIdle then lets posted tasks finish before the test body.
    ToolbarActionsModel::Get(env_.profile());
    ExtensionSystem::Get(env_.profile())->InitForRegularProfile(true);
    env_.task_environment().RunUntilIdle();
  }

  std::u16string ToggleLabel(const ExtensionContextMenuModel& menu) {
    std::optional<size_t> index =
        menu.GetIndexOfCommandId(ExtensionContextMenuModel::TOGGLE_VISIBILITY);
    // "(none)" equals no real label, so a missing toggle fails the comparison instead of reading
    // an empty index.
    return index ? menu.GetLabelAt(*index) : u"(none)";
  }

  TestExtensionEnvironment env_;
  scoped_refptr<const Extension> extension_;
};

TEST_F(ExtensionContextMenuModelTest, PinToggleOfAnExtensionTheUserPins) {
  ExtensionContextMenuModel menu(
      extension_.get(), env_.profile(), true,
      ExtensionContextMenuModel::ContextMenuSource::kToolbarAction);
  EXPECT_EQ(ToggleLabel(menu), u"Pin");
  EXPECT_TRUE(
      menu.IsCommandIdEnabled(ExtensionContextMenuModel::TOGGLE_VISIBILITY));

  menu.ExecuteCommand(ExtensionContextMenuModel::TOGGLE_VISIBILITY, 0);
  // ElementsAre also checks the order: the user's pin comes after the built-in extension.
  EXPECT_THAT(ExtensionPrefs::Get(env_.profile())->GetPinnedExtensions(),
              ElementsAre(kZelkId, kId));
  EXPECT_EQ(ToggleLabel(menu), u"Unpin");

  // The same menu object is used throughout, which shows that labels and commands follow the
  // current pin state.
  menu.ExecuteCommand(ExtensionContextMenuModel::TOGGLE_VISIBILITY, 0);
  EXPECT_THAT(ExtensionPrefs::Get(env_.profile())->GetPinnedExtensions(),
              ElementsAre(kZelkId));
  EXPECT_EQ(ToggleLabel(menu), u"Pin");
}

TEST_F(ExtensionContextMenuModelTest,
       PinToggleOfAnExtensionTheAdministratorPins) {
  std::optional<base::Value> management = base::JSONReader::Read(
      R"({"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa": {"toolbar_pin": "force_pinned"}})");
  // Set after SetUp has started the extension system, so the setting must take effect in a running
  // profile.
  env_.profile()->GetPrefs()->SetDict(pref_names::kExtensionManagement,
                                      std::move(*management).TakeDict());
  ExtensionContextMenuModel menu(
      extension_.get(), env_.profile(), true,
      ExtensionContextMenuModel::ContextMenuSource::kToolbarAction);
  EXPECT_EQ(ToggleLabel(menu), u"Pinned by your administrator");
  EXPECT_FALSE(
      menu.IsCommandIdEnabled(ExtensionContextMenuModel::TOGGLE_VISIBILITY));

  // The command must be refused: had it run, it would have unpinned the extension.
  menu.ExecuteCommand(ExtensionContextMenuModel::TOGGLE_VISIBILITY, 0);
  EXPECT_TRUE(ToolbarActionsModel::Get(env_.profile())->IsActionPinned(kId));
}

TEST_F(ExtensionContextMenuModelTest, NoPinToggleOutsideTheToolbar) {
  // Each of the two menus fails just one of InitMenu's conditions: this one the source, the next
  // one the icon's place in the toolbar.
  ExtensionContextMenuModel in_menu(
      extension_.get(), env_.profile(), true,
      ExtensionContextMenuModel::ContextMenuSource::kMenuItem);
  ExtensionContextMenuModel hidden(
      extension_.get(), env_.profile(), false,
      ExtensionContextMenuModel::ContextMenuSource::kToolbarAction);
  EXPECT_EQ(in_menu.GetItemCount(), 0u);
  EXPECT_EQ(hidden.GetItemCount(), 0u);
}

}  // namespace
}  // namespace extensions
