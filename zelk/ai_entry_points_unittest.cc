// The AI entry points as the platform reaches them: the location bar's AI-mode
// button test, its icon's update and the new-tab page's compose values, each
// for a profile without a configuration, with one (AI mode not allowed, as in
// the product) and with AI mode allowed through the test-only setter.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/feature_list.h"
#include "base/functional/bind.h"
#include "base/test/metrics/histogram_tester.h"
#include "base/test/scoped_feature_list.h"
#include "base/values.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/ui/omnibox/ai_mode_button_eligibility.h"
#include "chrome/browser/ui/omnibox/ai_mode_eligibility_service.h"
#include "chrome/browser/ui/omnibox/ai_mode_eligibility_service_factory.h"
#include "chrome/browser/ui/views/location_bar/ai_mode_page_action_icon_view.h"
#include "chrome/browser/ui/webui/new_tab_page/new_tab_page_ui.h"
#include "chrome/browser/ui/webui/new_tab_page/ntp_composebox_features.h"
#include "chrome/browser/ui/webui/new_tab_page/ntp_pref_names.h"
#include "chrome/test/base/testing_profile.h"
#include "components/keyed_service/content/browser_context_keyed_service_factory.h"
#include "components/omnibox/browser/omnibox_prefs.h"
#include "components/prefs/pref_service.h"
#include "gtest/gtest.h"
#include "url/gurl.h"
#include "zelk/config.h"
#include "zelk/configuration_manager.h"
#include "zelk/test/config_test_base.h"

namespace zelk {
namespace {

using omnibox::LocationBarContext;

// ProfileIn() turns a value into a real profile and ToString() into trace text, so a new state
// needs a case in both. The states differ in the configuration alone; the platform's own
// conditions are set separately through Platform.
enum class ConfigState {
  // A regular profile for which the factory builds no configuration.
  kNone,
  // A configuration whose extension data has not arrived.
  kNotLoaded,
  // A configuration with the extension's data.
  kLoaded,
  // A configuration that allows AI mode (tests only).
  kAiAllowed,
};

// Names the state in SCOPED_TRACE output. The switch has no default, which lets a compiler warn
// about a state without a case; the return after it serves a value outside the enum.
const char* ToString(ConfigState state) {
  switch (state) {
    case ConfigState::kNone:
      return "no configuration";
    case ConfigState::kNotLoaded:
      return "configuration, data not loaded";
    case ConfigState::kLoaded:
      return "configuration, data loaded";
    case ConfigState::kAiAllowed:
      return "configuration allowing AI mode";
  }
  return "?";
}

// What of the platform's own conditions a case changes.
struct Platform {
  // The defaults are the settings under which the platform offers its AI entry points. A case
  // written {} therefore tests the configuration alone, and {.eligible = false} changes one
  // condition and leaves the other three.
  bool show_button_pref = true;
  bool eligible = true;
  bool entry_point_feature = true;
  bool composebox_feature = true;
};

// The table tests call TearDown() and SetUp() at the top of each pass, so that the preferences,
// factories and features of one case do not carry over to the next. The framework's own SetUp()
// comes before the first pass and its TearDown() after the last, which keeps the pairs matched.
class AiEntryPointsTest : public test::ConfigTestBase {
 protected:
  // Undoes ProfileIn() before the base fixture goes down: the extra profile is destroyed while
  // what the base set up still exists, then the feature overrides are lifted. Resetting an empty
  // member does nothing, so this also suits cases that used neither.
  void TearDown() override {
    no_config_profile_.reset();
    features_.reset();
    test::ConfigTestBase::TearDown();
  }

  // The profile of a case in `state`, with the platform's conditions set as
  // `platform` says.
  Profile* ProfileIn(ConfigState state, const Platform& platform = {}) {
    // The this-> is needed: inside its own initializer the local variable already hides the base
    // method of the same name. Of the four states, kNone alone replaces this profile with another.
    Profile* profile = this->profile();
    switch (state) {
      case ConfigState::kNone:
        // The default-constructed TestingFactory is an empty callback, and the check below
        // confirms that the profile then has no configuration. The fixture owns this profile, so
        // the pointer handed to the test is valid until TearDown() or another kNone call.
        no_config_profile_ =
            TestingProfile::Builder()
                .AddTestingFactory(
                    ConfigurationManager::GetInstance(),
                    BrowserContextKeyedServiceFactory::TestingFactory())
                .Build();
        profile = no_config_profile_.get();
        EXPECT_FALSE(ConfigurationManager::get_config(profile));
        break;
      case ConfigState::kNotLoaded:
        EXPECT_FALSE(GetConfig()->is_loaded());
        break;
      case ConfigState::kLoaded: {
        AddZelkExtension();
        base::Value::Dict data;
        data.Set("connected", true);
        WriteStorage(std::move(data));
        // The result is unused; the call is made so that the configuration exists before
        // RunUntilIdle() runs the pending tasks. The extension and its stored data come first, so
        // that the load has something to find and is_loaded() holds below.
        GetConfig();
        RunUntilIdle();
        EXPECT_TRUE(GetConfig()->is_loaded());
        break;
      }
      case ConfigState::kAiAllowed:
        // No extension data is written here, so the cases in this state show that the entry points
        // follow the permission and not whether data has been loaded.
        GetConfig()->set_ai_mode_allowed_for_testing(true);
        break;
    }
    // Written for each state, after the switch, so that it reaches the separate profile when kNone
    // has redirected the pointer.
    profile->GetPrefs()->SetBoolean(omnibox::kShowAiModeOmniboxButton,
                                    platform.show_button_pref);
    if (!platform.eligible) {
      // Gives this profile a service that answers "not eligible", installed before the test gets
      // the profile and can ask. The explicit conversion to the base pointer gives the lambda the
      // return type that the factory callback expects.
      AiModeEligibilityServiceFactory::GetInstance()->SetTestingFactory(
          profile, base::BindRepeating([](content::BrowserContext*) {
            return std::unique_ptr<KeyedService>(
                std::make_unique<AiModeEligibilityService>(
                    /*eligible=*/false));
          }));
    }
    // Each name is added with its own comma, so either feature can be appended without regard to
    // the other. With both left on the string stays empty and the feature list is not touched.
    std::string disabled;
    if (!platform.entry_point_feature) {
      disabled += std::string(omnibox::kAiModeOmniboxEntryPoint.name) + ",";
    }
    if (!platform.composebox_feature) {
      disabled += std::string(ntp_features::kNtpComposebox.name) + ",";
    }
    // Only when needed: a scoped feature list replaces the process's whole
    // list, and a test may hold one of its own around the cases.
    if (!disabled.empty()) {
      // A fresh object for each case: its destruction in TearDown() brings back the feature list
      // that was in force before.
      features_.emplace();
      features_->InitFromCommandLine("", disabled);
    }
    return profile;
  }

  // Empty unless the case turned a feature off; otherwise it keeps the override in force until
  // TearDown().
  std::optional<base::test::ScopedFeatureList> features_;
  // Set for kNone alone. It owns the profile that ProfileIn() returned, so a test must not use
  // that pointer after TearDown().
  std::unique_ptr<TestingProfile> no_config_profile_;
};

const GURL kWebPage("https://example.com/page");

// Same page as the plain web case with one field changed, so the different result expected for it
// can come from nothing but the input in progress.
LocationBarContext Editing() {
  LocationBarContext context = LocationBarContext::ShowingPage(kWebPage);
  context.user_input_in_progress = true;
  return context;
}

TEST_F(AiEntryPointsTest, ButtonEligibilityNeedsAConfigurationAllowingAiMode) {
  const struct {
    ConfigState state;
    Platform platform;
    LocationBarContext context;
    bool eligible;
  } kCases[] = {
      // The platform would offer the button in each of these.
      {ConfigState::kNone,
       {},
       LocationBarContext::ShowingPage(kWebPage),
       false},
      {ConfigState::kNotLoaded,
       {},
       LocationBarContext::ShowingPage(kWebPage),
       false},
      {ConfigState::kLoaded,
       {},
       LocationBarContext::ShowingPage(kWebPage),
       false},
      {ConfigState::kAiAllowed,
       {},
       LocationBarContext::ShowingPage(kWebPage),
       true},
      {ConfigState::kAiAllowed,
       {},
       LocationBarContext::ShowingPage(GURL("chrome://new-tab-page/")),
       true},
      // With AI mode allowed, the platform's conditions decide.
      {ConfigState::kAiAllowed,
       {.show_button_pref = false},
       LocationBarContext::ShowingPage(kWebPage),
       false},
      {ConfigState::kAiAllowed,
       {.eligible = false},
       LocationBarContext::ShowingPage(kWebPage),
       false},
      {ConfigState::kAiAllowed,
       {.entry_point_feature = false},
       LocationBarContext::ShowingPage(kWebPage),
       false},
      {ConfigState::kAiAllowed, {}, Editing(), false},
      {ConfigState::kAiAllowed,
       {},
       LocationBarContext::ShowingPage(GURL("chrome://settings/")),
       false},
      {ConfigState::kAiAllowed,
       {},
       LocationBarContext::ShowingPage(GURL()),
       false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message()
                 << ToString(c.state) << ", pref "
                 << c.platform.show_button_pref << ", eligible "
                 << c.platform.eligible << ", feature "
                 << c.platform.entry_point_feature << ", page "
                 << c.context.current_url.spec());
    TearDown();
    SetUp();
    // Taking the row with eligible = false: ProfileIn() allows AI mode, installs the refusing
    // service and leaves preference and features on. The same page qualifies in the row with {},
    // so the expected false is owed to the service.
    Profile* profile = ProfileIn(c.state, c.platform);
    EXPECT_EQ(omnibox::AiModeButtonEligibility(profile, c.context), c.eligible);
  }
}

TEST_F(AiEntryPointsTest, ButtonEligibilityOfProfilesWithoutAConfiguration) {
  Profile* incognito =
      profile()->GetPrimaryOTRProfile(/*create_if_needed=*/true);
  // Without this stop a missing incognito profile would turn the next check into a second test of
  // the null case.
  ASSERT_TRUE(incognito);
  EXPECT_FALSE(omnibox::AiModeButtonEligibility(
      incognito, LocationBarContext::ShowingPage(kWebPage)));
  EXPECT_FALSE(omnibox::AiModeButtonEligibility(
      nullptr, LocationBarContext::ShowingPage(kWebPage)));
  // The text is get_config's own, which shows that the button's test passes a null profile on to
  // it and relies on the null answer.
  EXPECT_TRUE(log().Has("ERROR",
                        "zelk::ConfigurationManager::get_config - Profile is "
                        "null"));
}

TEST_F(AiEntryPointsTest, IconIsShownOnlyWithAConfigurationAllowingAiMode) {
  const LocationBarContext web = LocationBarContext::ShowingPage(kWebPage);
  const LocationBarContext editing = Editing();
  const struct {
    ConfigState state;
    Platform platform;
    bool in_browser_window;
    // Points at one of the two contexts above, which outlive the table and the icon views; null
    // stands for a location bar that has no context to give.
    const LocationBarContext* context;
    // The opposite of visible_after where Update() has to act, and equal to it where the view must
    // be left alone. An Update() that does nothing would therefore fail the first kind of row.
    bool visible_before;
    bool visible_after;
  } kCases[] = {
      // A view outside a browser window is left as it is.
      {ConfigState::kAiAllowed, {}, false, &web, true, true},
      {ConfigState::kNone, {}, false, &web, true, true},
      // Without AI mode allowed the icon is hidden, even with no location-bar
      // context to read.
      {ConfigState::kNone, {}, true, &web, true, false},
      {ConfigState::kNotLoaded, {}, true, &web, true, false},
      {ConfigState::kLoaded, {}, true, &web, true, false},
      {ConfigState::kNone, {}, true, nullptr, true, false},
      {ConfigState::kLoaded, {}, true, nullptr, true, false},
      // Allowed: the preference and the button's test decide.
      {ConfigState::kAiAllowed, {}, true, &web, false, true},
      {ConfigState::kAiAllowed,
       {.show_button_pref = false},
       true,
       &web,
       true,
       false},
      {ConfigState::kAiAllowed, {.eligible = false}, true, &web, true, false},
      {ConfigState::kAiAllowed, {}, true, &editing, true, false},
      // No location-bar context: unchanged.
      {ConfigState::kAiAllowed, {}, true, nullptr, true, true},
      {ConfigState::kAiAllowed, {}, true, nullptr, false, false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message()
                 << ToString(c.state) << ", pref "
                 << c.platform.show_button_pref << ", eligible "
                 << c.platform.eligible << ", in window " << c.in_browser_window
                 << ", context " << (c.context != nullptr)
                 << ", visible before " << c.visible_before);
    TearDown();
    SetUp();
    Profile* profile = ProfileIn(c.state, c.platform);
    // Outside a browser window the view gets a null profile, even though ProfileIn() has prepared
    // one in the state the row names.
    AiModePageActionIconView icon(c.in_browser_window ? profile : nullptr,
                                  c.context);
    icon.SetVisible(c.visible_before);
    // The rows with a null context fix the order of the tests inside Update(): the permission
    // comes before the context. Were the context read first, the kLoaded row would stay visible
    // instead of going from true to false.
    icon.Update();
    EXPECT_EQ(icon.GetVisible(), c.visible_after);
  }
}

TEST_F(AiEntryPointsTest, IconFollowsTheConfigurationAtEachUpdate) {
  Profile* profile = ProfileIn(ConfigState::kAiAllowed);
  const LocationBarContext web = LocationBarContext::ShowingPage(kWebPage);
  AiModePageActionIconView icon(profile, &web);
  icon.Update();
  EXPECT_TRUE(icon.GetVisible());
  // The same view is updated again after the permission is withdrawn, so an answer remembered from
  // the first Update() would show up as an icon that stays visible.
  GetConfig()->set_ai_mode_allowed_for_testing(false);
  icon.Update();
  EXPECT_FALSE(icon.GetVisible());
}

// Builds the complete dictionary, because the tests compare with == and a missing or additional
// key fails them. The arguments are eight booleans in a row, so a call must keep their order; the
// fourth and fifth are the two neighbours that the configuration does not govern.
base::Value::Dict NewTabPageValues(bool compose_entrypoint,
                                   bool composebox,
                                   bool context_menu,
                                   bool tab_previews,
                                   bool multi_tab_selection,
                                   bool deep_search,
                                   bool create_image,
                                   bool action_chips) {
  base::Value::Dict values;
  values.Set("searchboxShowComposeEntrypoint", compose_entrypoint);
  values.Set("searchboxShowComposebox", composebox);
  values.Set("composeboxShowContextMenu", context_menu);
  values.Set("composeboxShowContextMenuTabPreviews", tab_previews);
  values.Set("composeboxContextMenuEnableMultiTabSelection",
             multi_tab_selection);
  values.Set("composeboxShowDeepSearchButton", deep_search);
  values.Set("composeboxShowCreateImageButton", create_image);
  values.Set("actionChipsEnabled", action_chips);
  return values;
}

TEST_F(AiEntryPointsTest, NewTabPageComposeValuesFollowTheConfiguration) {
  // Off: the six governed values; the neighbours keep the features' defaults
  // (tab previews on, several tabs off).
  const base::Value::Dict kOff =
      NewTabPageValues(false, false, false, /*tab_previews=*/true,
                       /*multi_tab_selection=*/false, false, false, false);
  const struct {
    ConfigState state;
    Platform platform;
    // A preference that this test sets itself. With AI mode allowed and the platform willing,
    // turning it off changes the last value, actionChipsEnabled, and none of the other seven.
    bool tool_chips_visible;
    // A Dict can be moved but not copied, hence the clones of kOff in the rows.
    base::Value::Dict expected;
  } kCases[] = {
      // The platform would turn every tool on in these.
      {ConfigState::kNone, {}, true, kOff.Clone()},
      {ConfigState::kNotLoaded, {}, true, kOff.Clone()},
      {ConfigState::kLoaded, {}, true, kOff.Clone()},
      {ConfigState::kAiAllowed,
       {},
       true,
       NewTabPageValues(true, true, true, true, false, true, true, true)},
      // Allowed: the platform's tests decide.
      {ConfigState::kAiAllowed,
       {.eligible = false},
       true,
       NewTabPageValues(false, false, true, true, false, false, false, false)},
      {ConfigState::kAiAllowed,
       {},
       false,
       NewTabPageValues(true, true, true, true, false, true, true, false)},
      // Eligible for AI mode without the compose box: its entry point stays.
      {ConfigState::kAiAllowed,
       {.composebox_feature = false},
       true,
       NewTabPageValues(true, false, true, true, false, false, false, true)},
  };
  // The four rows with AI mode allowed separate the conditions. Deep search and image creation go
  // with the compose box; the action chips need eligibility and their preference but not the
  // compose box; the context menu stays on throughout.
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message()
                 << ToString(c.state) << ", eligible " << c.platform.eligible
                 << ", tool chips visible " << c.tool_chips_visible);
    TearDown();
    SetUp();
    Profile* profile = ProfileIn(c.state, c.platform);
    profile->GetPrefs()->SetBoolean(ntp_prefs::kNtpToolChipsVisible,
                                    c.tool_chips_visible);
    // Created just before the call, so it counts the samples of this one call and not those of
    // earlier cases.
    base::HistogramTester histograms;
    EXPECT_EQ(NewTabPageUI::GetLoadTimeValues(profile), c.expected);
    // No chip shown is recorded whether the platform or the configuration
    // turned the chips off.
    const bool chips = *c.expected.FindBool("actionChipsEnabled");
    // Checks the total as well as the bucket. With chips expected the count is 0, so no sample may
    // be recorded, not even one of true; without them exactly one false is due.
    histograms.ExpectUniqueSample(NewTabPageUI::kActionChipsShownHistogram,
                                  false, chips ? 0 : 1);
  }
}

TEST_F(AiEntryPointsTest, NewTabPageNeighbouringValuesKeepThePlatformSettings) {
  // The neighbours' features turned the other way round than by default.
  base::test::ScopedFeatureList features;
  // The first argument enables and the second disables. This list outlives the loop, and
  // ProfileIn() is called without platform changes below, so it adds no feature list of its own on
  // top of this one.
  features.InitFromCommandLine(
      ntp_features::kNtpComposeboxContextMenuMultiTabSelection.name,
      ntp_features::kNtpComposeboxContextMenuTabPreviews.name);
  // Both states lack the permission, so the six governed values must be off while the two
  // neighbours show the reversed features, false and true.
  for (ConfigState state : {ConfigState::kNone, ConfigState::kLoaded}) {
    SCOPED_TRACE(ToString(state));
    TearDown();
    SetUp();
    EXPECT_EQ(
        NewTabPageUI::GetLoadTimeValues(ProfileIn(state)),
        NewTabPageValues(false, false, false, /*tab_previews=*/false,
                         /*multi_tab_selection=*/true, false, false, false));
  }
}

TEST_F(AiEntryPointsTest, TheGatesLogNothing) {
  for (ConfigState state : {ConfigState::kNone, ConfigState::kLoaded}) {
    SCOPED_TRACE(ToString(state));
    TearDown();
    SetUp();
    Profile* profile = ProfileIn(state);
    const LocationBarContext web = LocationBarContext::ShowingPage(kWebPage);
    // Building the state calls get_config and may log, so the captured messages are dropped here.
    // What AllMessages() holds at the end then comes from the three entry points; their results do
    // not matter to this test.
    log().Clear();
    omnibox::AiModeButtonEligibility(profile, web);
    AiModePageActionIconView icon(profile, &web);
    icon.Update();
    NewTabPageUI::GetLoadTimeValues(profile);
    EXPECT_TRUE(log().AllMessages().empty());
  }
}

TEST_F(AiEntryPointsTest, NewTabPageOfIncognitoAndNullProfiles) {
  Profile* incognito =
      profile()->GetPrimaryOTRProfile(/*create_if_needed=*/true);
  const base::Value::Dict kOff =
      NewTabPageValues(false, false, false, true, false, false, false, false);
  EXPECT_EQ(NewTabPageUI::GetLoadTimeValues(incognito), kOff);
  // Even a null profile must yield the full dictionary with its eight keys, since an empty one
  // would not equal kOff.
  EXPECT_EQ(NewTabPageUI::GetLoadTimeValues(nullptr), kOff);
}

}  // namespace
}  // namespace zelk
