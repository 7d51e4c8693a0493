/*
 * Checks how ToolbarActionsModel derives its two lists, the actions and the pinned ones, from the
 * loaded extensions, the stored pins and the management preference. Most tests add extensions and
 * set preferences, get the model, and only then start the extension system, since the lists stay
 * empty until that system is ready. The fixture's environment owns the profile that the model, the
 * preferences and the extensions share. The built-in extension is loaded by that start, which is
 * why kZelk turns up in lists of tests that never add it.
 */
#include "chrome/browser/ui/toolbar/toolbar_actions_model.h"

#include <string>
#include <vector>

#include "base/json/json_reader.h"
#include "base/values.h"
#include "chrome/browser/extensions/extension_system_impl.h"
#include "chrome/browser/extensions/test/test_extension_environment.h"
#include "chrome/test/base/testing_profile.h"
#include "components/prefs/pref_service.h"
#include "content/public/test/browser_task_environment.h"
#include "extensions/browser/extension_prefs.h"
#include "extensions/browser/extension_system.h"
#include "extensions/browser/pref_names.h"
#include "extensions/common/extension.h"
#include "gmock/gmock.h"
#include "gtest/gtest.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Extension ids are 32 letters from a to p. These all sort before kZelk, which is why it comes
// last in the action_ids() expectations.
constexpr char kA[] = "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa";
constexpr char kB[] = "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb";
constexpr char kC[] = "cccccccccccccccccccccccccccccccc";
constexpr char kApp[] = "dddddddddddddddddddddddddddddddd";
constexpr char kComponentWithAction[] = "eeeeeeeeeeeeeeeeeeeeeeeeeeeeeeee";
constexpr char kComponentWithoutAction[] = "ffffffffffffffffffffffffffffffff";
constexpr char kNoSuchExtension[] = "gggggggggggggggggggggggggggggggg";
// Zelk: the built-in extension, loaded with the default component extensions
// (it has an action), kept in every regular profile's stored pinned list and
// allowed in incognito.
constexpr char kZelk[] = "hcnmodlpagfkbejihmocnpadlgfkebjo";

base::Value::Dict ParseDict(const char* json) {
  // Malformed JSON fails the test but still yields an empty dictionary, so the caller runs on
  // without touching a missing value.
  std::optional<base::Value> value = base::JSONReader::Read(json);
  EXPECT_TRUE(value && value->is_dict()) << json;
  return value && value->is_dict() ? std::move(*value).TakeDict()
                                   : base::Value::Dict();
}

// Writes every notification into one list of strings, so a single ElementsAre check covers which
// calls came, in what order, and that no others did.
class PinObserver : public ToolbarActionsModel::Observer {
 public:
  void OnToolbarModelInitialized() override { events.push_back("initialized"); }
  void OnToolbarPinnedActionsChanged() override {
    events.push_back("pinned changed");
  }
  void OnToolbarActionAdded(const std::string& id) override {
    events.push_back("added " + id);
  }
  void OnToolbarActionRemoved(const std::string& id) override {
    events.push_back("removed " + id);
  }
  std::vector<std::string> events;
};

class ToolbarActionsModelTest : public testing::Test {
 protected:
  TestingProfile* profile() { return env_.profile(); }
  extensions::ExtensionPrefs* prefs() {
    return extensions::ExtensionPrefs::Get(profile());
  }

  void AddExtension(const char* id,
                    const char* manifest_extra = "{}",
                    extensions::mojom::ManifestLocation location =
                        extensions::mojom::ManifestLocation::kInternal) {
    env_.AddEnabled(
        env_.MakeExtension(ParseDict(manifest_extra), id, location));
  }

  // Starts the profile's extension system and lets the model build its lists.
  void StartExtensionSystem() {
    // Running the loop until idle finishes the work this start posts, so a test can read the lists
    // as soon as the helper returns.
    extensions::ExtensionSystem::Get(profile())->InitForRegularProfile(true);
    env_.task_environment().RunUntilIdle();
  }

  extensions::TestExtensionEnvironment env_;
};

TEST_F(ToolbarActionsModelTest, BuildsItsListsWhenTheExtensionSystemIsReady) {
  AddExtension(kA);
  ToolbarActionsModel* model = ToolbarActionsModel::Get(profile());
  PinObserver observer;
  model->AddObserver(&observer);
  // An idle loop alone must not fill the lists: the extension system has not been started yet.
  env_.task_environment().RunUntilIdle();
  EXPECT_FALSE(model->actions_initialized());
  EXPECT_THAT(model->action_ids(), IsEmpty());

  StartExtensionSystem();
  EXPECT_TRUE(model->actions_initialized());
  EXPECT_THAT(model->action_ids(), ElementsAre(kA, kZelk));
  // The extensions present at the start arrive as part of the initial lists, so they raise no
  // "added" events of their own.
  EXPECT_THAT(observer.events, ElementsAre("initialized"));
  model->RemoveObserver(&observer);
}

TEST_F(ToolbarActionsModelTest,
       PinnedActionsFollowTheStoredOrderWithForcePinnedAdded) {
  AddExtension(kA);
  AddExtension(kB);
  AddExtension(kC);
  AddExtension(kApp,
               R"({"app": {"launch": {"web_url": "https://app.example/"}}})");
  AddExtension(kComponentWithAction, R"({"action": {}})",
               extensions::mojom::ManifestLocation::kComponent);
  AddExtension(kComponentWithoutAction, "{}",
               extensions::mojom::ManifestLocation::kComponent);
  prefs()->SetPinnedExtensions(
      {kB, kNoSuchExtension, kComponentWithAction, kA});
  profile()->GetPrefs()->SetDict(
      extensions::pref_names::kExtensionManagement,
      ParseDict(
          R"({"cccccccccccccccccccccccccccccccc": {"toolbar_pin": "force_pinned"}})"));

  ToolbarActionsModel* model = ToolbarActionsModel::Get(profile());
  StartExtensionSystem();

  // The app and the component extension without an action are loaded too, but get no entry here.
  EXPECT_THAT(model->action_ids(),
              ElementsAre(kA, kB, kC, kComponentWithAction, kZelk));
  // The stored list b, g, e, a gains kZelk at its end; g drops out because no such extension is
  // loaded, and the force-pinned c, absent from the stored list, goes last. That leaves b, e, a,
  // kZelk, c.
  EXPECT_THAT(model->pinned_action_ids(),
              ElementsAre(kB, kComponentWithAction, kA, kZelk, kC));
  EXPECT_TRUE(model->IsActionPinned(kC));
  EXPECT_TRUE(model->IsActionForcePinned(kC));
  EXPECT_FALSE(model->IsActionForcePinned(kA));
  EXPECT_FALSE(model->IsActionPinned(kNoSuchExtension));
  // The stored list itself is left as it was, but for the built-in extension
  // added at its end.
  EXPECT_THAT(
      prefs()->GetPinnedExtensions(),
      ElementsAre(kB, kNoSuchExtension, kComponentWithAction, kA, kZelk));
}

TEST_F(ToolbarActionsModelTest, PinningAndUnpinningGoThroughTheStoredList) {
  AddExtension(kA);
  AddExtension(kB);
  profile()->GetPrefs()->SetDict(
      extensions::pref_names::kExtensionManagement,
      ParseDict(
          R"({"bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb": {"toolbar_pin": "force_pinned"}})"));
  ToolbarActionsModel* model = ToolbarActionsModel::Get(profile());
  StartExtensionSystem();
  PinObserver observer;
  model->AddObserver(&observer);

  model->SetActionVisibility(kA, true);
  // A new pin is appended to the stored list, behind the built-in extension. The force-pinned kB
  // appears only in the model's list, after the stored pins.
  EXPECT_THAT(prefs()->GetPinnedExtensions(), ElementsAre(kZelk, kA));
  EXPECT_THAT(model->pinned_action_ids(), ElementsAre(kZelk, kA, kB));

  model->SetActionVisibility(kA, false);
  EXPECT_THAT(prefs()->GetPinnedExtensions(), ElementsAre(kZelk));
  EXPECT_THAT(model->pinned_action_ids(), ElementsAre(kZelk, kB));

  // The administrator's pin stays.
  model->SetActionVisibility(kB, false);
  EXPECT_THAT(model->pinned_action_ids(), ElementsAre(kZelk, kB));
  // Two events for three calls: the attempt to unpin kB changes nothing and so notifies nobody.
  EXPECT_THAT(observer.events, ElementsAre("pinned changed", "pinned changed"));
  model->RemoveObserver(&observer);
}

TEST_F(ToolbarActionsModelTest, FollowsExtensionsLoadedAndUnloadedLater) {
  prefs()->SetPinnedExtensions({kA});
  ToolbarActionsModel* model = ToolbarActionsModel::Get(profile());
  StartExtensionSystem();
  // The pin for kA is stored, but has no effect while the extension is not loaded.
  EXPECT_THAT(model->pinned_action_ids(), ElementsAre(kZelk));

  AddExtension(kA);
  // The late arrival is listed before kZelk, so the order is not that of loading.
  EXPECT_THAT(model->action_ids(), ElementsAre(kA, kZelk));
  // It takes the place its stored pin gives it, ahead of kZelk, instead of going to the end.
  EXPECT_THAT(model->pinned_action_ids(), ElementsAre(kA, kZelk));

  env_.RemoveEnabled(kA);
  EXPECT_THAT(model->action_ids(), ElementsAre(kZelk));
  EXPECT_THAT(model->pinned_action_ids(), ElementsAre(kZelk));
  // It comes back pinned.
  EXPECT_THAT(prefs()->GetPinnedExtensions(), ElementsAre(kA, kZelk));
}

TEST_F(ToolbarActionsModelTest,
       IncognitoModelKeepsTheExtensionsAllowedInIncognito) {
  AddExtension(kA);
  AddExtension(kB);
  prefs()->SetPinnedExtensions({kB, kA});
  prefs()->SetIsIncognitoEnabled(kB, true);
  TestingProfile* incognito =
      TestingProfile::Builder().BuildIncognito(profile());

  ToolbarActionsModel* incognito_model = ToolbarActionsModel::Get(incognito);
  ASSERT_NE(incognito_model, ToolbarActionsModel::Get(profile()));
  StartExtensionSystem();

  EXPECT_THAT(ToolbarActionsModel::Get(profile())->action_ids(),
              ElementsAre(kA, kB, kZelk));
  EXPECT_THAT(incognito_model->action_ids(), ElementsAre(kB, kZelk));
  // The pins were stored through the regular profile as b, a. The incognito model keeps their
  // order and leaves out kA, which is not allowed in incognito.
  EXPECT_THAT(incognito_model->pinned_action_ids(), ElementsAre(kB, kZelk));
}

}  // namespace
