// The incognito decisions of browser windows, each with and without the
// profile's configuration: the start-up's first window, later windows, the
// new-incognito-window command's enabled state, the off-the-record profile
// lookup and the command itself; then guest and system profiles, a profile
// shutting down, and the link route that opens in incognito.
#include <memory>
#include <string>
#include <vector>

#include "base/command_line.h"
#include "base/files/file_path.h"
#include "base/functional/bind.h"
#include "base/test/scoped_command_line.h"
#include "chrome/app/chrome_command_ids.h"
#include "chrome/browser/prefs/incognito_mode_prefs.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/profiles/profile_manager.h"
#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/browser_command_controller.h"
#include "chrome/browser/ui/browser_commands.h"
#include "chrome/browser/ui/browser_list.h"
#include "chrome/browser/ui/startup/startup_browser_creator.h"
#include "chrome/browser/ui/tabs/tab_strip_model.h"
#include "chrome/common/chrome_switches.h"
#include "chrome/test/base/testing_browser_process.h"
#include "chrome/test/base/testing_profile_manager.h"
#include "components/keyed_service/core/keyed_service.h"
#include "components/prefs/pref_service.h"
#include "content/public/browser/web_contents.h"
#include "content/public/test/browser_task_environment.h"
#include "gtest/gtest.h"
#include "url/gurl.h"
#include "zelk/config.h"
#include "zelk/configuration_manager.h"
#include "zelk/test/scoped_log_capture.h"

namespace {

using Availability = IncognitoModePrefs::Availability;

constexpr char kLaunchRefusedByPolicy[] =
    "Incognito mode disabled by policy, launching a normal browser session.";
constexpr char kWindowRefused[] =
    "Attempt to open incognito window blocked by zelk configuration";
constexpr char kProfileRefused[] =
    "Attempt to create primary incognito profile blocked by zelk "
    "configuration";

std::unique_ptr<KeyedService> BuildNoConfig(content::BrowserContext*) {
  return nullptr;
}

std::unique_ptr<KeyedService> BuildConfig(content::BrowserContext* context) {
  return std::make_unique<zelk::Config>(Profile::FromBrowserContext(context));
}

class BrowserIncognitoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TestingBrowserProcess::CreateInstance();
    profile_manager_ = std::make_unique<TestingProfileManager>(
        TestingBrowserProcess::GetGlobal());
    ASSERT_TRUE(profile_manager_->SetUp());
  }

  void TearDown() override {
    BrowserList::GetInstance()->CloseAllBrowsers();
    profile_manager_.reset();
    TestingBrowserProcess::DeleteInstance();
  }

  // A profile of the manager, in `dir` ("Default" is the last used). Without
  // `with_config` it has no configuration, as a profile before the factory
  // serves it.
  Profile* LoadProfile(const std::string& dir, bool with_config) {
    Profile* profile = profile_manager_->profile_manager()->GetProfile(
        profile_manager_->profiles_dir().AppendASCII(dir));
    if (profile && !with_config) {
      zelk::ConfigurationManager::GetInstance()->SetTestingFactory(
          profile, base::BindRepeating(&BuildNoConfig));
    }
    return profile;
  }

  int WindowsOf(Profile* profile) {
    int count = 0;
    for (Browser* browser : BrowserList::GetInstance()->browsers()) {
      count += browser->profile() == profile;
    }
    return count;
  }

  content::BrowserTaskEnvironment task_environment_;
  zelk::test::ScopedLogCapture log_;
  base::test::ScopedCommandLine command_line_;
  std::unique_ptr<TestingProfileManager> profile_manager_;
};

// The two start-up decisions follow the last-used profile's configuration;
// without one, the platform's rules: the switch counts for the first window
// only, forced counts for both, disabled beats the switch.
TEST_F(BrowserIncognitoTest, StartUpDecisionsTable) {
  struct Case {
    bool config;
    bool incognito_switch;
    Availability availability;
    bool launch;
    bool subsequent;
  };
  const Case kCases[] = {
      {true, true, Availability::kEnabled, false, false},
      {true, false, Availability::kForced, false, false},
      {true, true, Availability::kForced, false, false},
      {false, false, Availability::kEnabled, false, false},
      {false, true, Availability::kEnabled, true, false},
      {false, false, Availability::kForced, true, true},
      {false, true, Availability::kDisabled, false, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message()
                 << "config " << c.config << " switch " << c.incognito_switch
                 << " availability " << static_cast<int>(c.availability));
    TearDown();
    SetUp();
    Profile* profile = LoadProfile("Default", c.config);
    ASSERT_TRUE(profile);
    IncognitoModePrefs::SetAvailability(profile->GetPrefs(), c.availability);
    base::CommandLine command_line(base::CommandLine::NO_PROGRAM);
    if (c.incognito_switch) {
      command_line.AppendSwitch(switches::kIncognito);
    }
    EXPECT_EQ(IncognitoModePrefs::ShouldLaunchIncognito(command_line,
                                                        profile->GetPrefs()),
              c.launch);
    EXPECT_EQ(IncognitoModePrefs::ShouldOpenSubsequentBrowsersInIncognito(
                  command_line, profile->GetPrefs()),
              c.subsequent);

    // The first window of a start, and a later one, open accordingly.
    log_.Clear();
    ASSERT_TRUE(StartupBrowserCreator().Start(command_line, profile));
    Browser* first = BrowserList::GetInstance()->GetLastActive();
    EXPECT_EQ(first->profile()->IsIncognitoProfile(), c.launch);
    EXPECT_EQ(log_.Has("WARNING", kLaunchRefusedByPolicy),
              c.incognito_switch && !c.launch);
    Browser* later = chrome::NewEmptyWindow(profile);
    ASSERT_TRUE(later);
    EXPECT_EQ(later->profile()->IsIncognitoProfile(), c.subsequent);
  }
}

// The start-up decisions take the last-used profile's configuration even when
// another profile opens; with no last-used profile loaded, the platform's
// rules alone.
TEST_F(BrowserIncognitoTest, StartUpDecisionsUseTheLastUsedProfile) {
  Profile* other = LoadProfile("Other", /*with_config=*/false);
  IncognitoModePrefs::SetAvailability(other->GetPrefs(), Availability::kForced);
  base::CommandLine command_line(base::CommandLine::NO_PROGRAM);
  // "Default", the last used, is not loaded yet.
  EXPECT_TRUE(IncognitoModePrefs::ShouldLaunchIncognito(command_line,
                                                        other->GetPrefs()));
  EXPECT_TRUE(log_.Contains("Profile not loaded yet"));

  ASSERT_TRUE(LoadProfile("Default", /*with_config=*/true));
  EXPECT_FALSE(IncognitoModePrefs::ShouldLaunchIncognito(command_line,
                                                         other->GetPrefs()));
  EXPECT_FALSE(IncognitoModePrefs::ShouldOpenSubsequentBrowsersInIncognito(
      command_line, other->GetPrefs()));
}

// Whether a profile offers incognito, as the new-incognito-window command's
// enabled state shows it, and the command's state following the preference.
TEST_F(BrowserIncognitoTest, IncognitoAvailabilityTable) {
  struct Case {
    bool config;
    Availability availability;
    bool allowed;
  };
  const Case kCases[] = {
      {true, Availability::kEnabled, false},
      {true, Availability::kForced, false},
      {false, Availability::kEnabled, true},
      {false, Availability::kForced, true},
      {false, Availability::kDisabled, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << "config " << c.config << " availability "
                                    << static_cast<int>(c.availability));
    TearDown();
    SetUp();
    Profile* profile = LoadProfile("Default", c.config);
    IncognitoModePrefs::SetAvailability(profile->GetPrefs(), c.availability);
    EXPECT_EQ(IncognitoModePrefs::IsIncognitoAllowed(profile), c.allowed);
    Browser* browser = chrome::OpenEmptyWindow(profile);
    ASSERT_TRUE(browser);
    EXPECT_EQ(browser->command_controller()->IsCommandEnabled(
                  IDC_NEW_INCOGNITO_WINDOW),
              c.allowed);
    EXPECT_EQ(browser->command_controller()->IsCommandEnabled(IDC_NEW_WINDOW),
              c.availability != Availability::kForced);
  }

  // An open window's command follows a change of the preference.
  TearDown();
  SetUp();
  Profile* profile = LoadProfile("Default", /*with_config=*/false);
  Browser* browser = chrome::OpenEmptyWindow(profile);
  chrome::BrowserCommandController* controller = browser->command_controller();
  EXPECT_TRUE(controller->IsCommandEnabled(IDC_NEW_INCOGNITO_WINDOW));
  IncognitoModePrefs::SetAvailability(profile->GetPrefs(),
                                      Availability::kDisabled);
  EXPECT_FALSE(controller->IsCommandEnabled(IDC_NEW_INCOGNITO_WINDOW));
  EXPECT_FALSE(controller->ExecuteCommand(IDC_NEW_INCOGNITO_WINDOW));
  IncognitoModePrefs::SetAvailability(profile->GetPrefs(),
                                      Availability::kEnabled);
  EXPECT_TRUE(controller->ExecuteCommand(IDC_NEW_INCOGNITO_WINDOW));
  EXPECT_EQ(WindowsOf(profile->GetPrimaryOTRProfile(false)), 1);
}

// The developer-tools family and view source follow whether developer tools
// are allowed for the window's profile and its active tab, as the active tab
// changes: never while the configuration keeps them locked.
TEST_F(BrowserIncognitoTest, DevToolsCommandsFollowTheGateForTheActiveTab) {
  constexpr int kDevToolsCommands[] = {
      IDC_DEV_TOOLS,         IDC_DEV_TOOLS_CONSOLE,
      IDC_DEV_TOOLS_DEVICES, IDC_DEV_TOOLS_INSPECT,
      IDC_DEV_TOOLS_TOGGLE,  IDC_DEV_TOOLS_ELEMENTS_PANEL,
      IDC_VIEW_SOURCE};
  const struct {
    bool config;
    bool enabled_with_a_tab;
  } kCases[] = {{false, true}, {true, false}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.config);
    TearDown();
    SetUp();
    Profile* profile = LoadProfile("Default", c.config);
    Browser* browser = chrome::OpenEmptyWindow(profile);
    ASSERT_TRUE(browser);
    chrome::BrowserCommandController* controller =
        browser->command_controller();
    for (const int id : kDevToolsCommands) {
      EXPECT_TRUE(controller->SupportsCommand(id)) << id;
      // Nothing to inspect yet.
      EXPECT_FALSE(controller->IsCommandEnabled(id)) << id;
    }
    browser->tab_strip_model()->AppendWebContents(
        content::WebContents::Create(
            content::WebContents::CreateParams(profile)),
        /*foreground=*/true);
    for (const int id : kDevToolsCommands) {
      EXPECT_EQ(controller->IsCommandEnabled(id), c.enabled_with_a_tab) << id;
    }
    browser->tab_strip_model()->CloseAllTabs();
    for (const int id : kDevToolsCommands) {
      EXPECT_FALSE(controller->IsCommandEnabled(id)) << id;
    }
  }
}

// The primary off-the-record profile is refused with a configuration, before
// the lookup (an existing one is not handed out); other identifiers are not
// gated.
TEST_F(BrowserIncognitoTest, OffTheRecordProfileGate) {
  Profile* profile = LoadProfile("Default", /*with_config=*/false);
  Profile* existing = profile->GetPrimaryOTRProfile(/*create_if_needed=*/true);
  ASSERT_TRUE(existing);
  EXPECT_EQ(profile->GetPrimaryOTRProfile(false), existing);
  EXPECT_FALSE(log_.Contains(kProfileRefused));

  // The configuration arrives.
  zelk::ConfigurationManager::GetInstance()->SetTestingFactory(
      profile, base::BindRepeating(&BuildConfig));
  ASSERT_TRUE(zelk::ConfigurationManager::get_config(profile));
  log_.Clear();
  EXPECT_EQ(profile->GetPrimaryOTRProfile(/*create_if_needed=*/false), nullptr);
  EXPECT_EQ(profile->GetPrimaryOTRProfile(/*create_if_needed=*/true), nullptr);
  EXPECT_EQ(log_.Messages("WARNING"),
            (std::vector<std::string>{kProfileRefused, kProfileRefused}));

  const Profile::OTRProfileID other_id =
      Profile::OTRProfileID::CreateUniqueForTesting();
  Profile* other = profile->GetOffTheRecordProfile(other_id, true);
  ASSERT_TRUE(other);
  EXPECT_EQ(profile->GetOffTheRecordProfile(other_id, false), other);
  EXPECT_FALSE(other->IsIncognitoProfile());
}

// The new-incognito-window command: refused with one WARNING per use and no
// window while a configuration exists; without one, a window of the
// incognito profile.
TEST_F(BrowserIncognitoTest, NewIncognitoWindowGate) {
  Profile* configured = LoadProfile("Default", /*with_config=*/true);
  chrome::NewIncognitoWindow(configured);
  chrome::NewIncognitoWindow(configured);
  EXPECT_TRUE(BrowserList::GetInstance()->empty());
  EXPECT_EQ(log_.Messages("WARNING"),
            (std::vector<std::string>{kWindowRefused, kWindowRefused}));
  // The link route asks for the incognito profile and opens nothing.
  EXPECT_EQ(chrome::OpenURLOffTheRecord(configured, GURL("https://a.test/")),
            nullptr);
  EXPECT_TRUE(BrowserList::GetInstance()->empty());

  Profile* plain = LoadProfile("Plain", /*with_config=*/false);
  chrome::NewIncognitoWindow(plain);
  Profile* incognito = plain->GetPrimaryOTRProfile(false);
  ASSERT_TRUE(incognito);
  EXPECT_EQ(WindowsOf(incognito), 1);
  Browser* link = chrome::OpenURLOffTheRecord(plain, GURL("https://a.test/"));
  ASSERT_TRUE(link);
  EXPECT_EQ(link->profile(), incognito);
  EXPECT_EQ(link->tab_strip_model()->count(), 1);
  EXPECT_EQ(WindowsOf(incognito), 1);
}

// Guest and system profiles have no configuration: their incognito profile
// comes as before; the guest offers no incognito command and browses off the
// record; the system profile opens no window.
TEST_F(BrowserIncognitoTest, GuestAndSystemProfiles) {
  Profile* guest = LoadProfile("Guest Profile", /*with_config=*/true);
  ASSERT_TRUE(guest->IsGuestSession());
  EXPECT_EQ(zelk::ConfigurationManager::get_config(guest), nullptr);
  EXPECT_TRUE(guest->GetPrimaryOTRProfile(true));
  EXPECT_EQ(guest->GetOffTheRecordProfile(
                Profile::OTRProfileID::CreateUniqueForTesting(), true),
            nullptr);
  EXPECT_FALSE(IncognitoModePrefs::IsIncognitoAllowed(guest));
  Browser* guest_window = chrome::NewEmptyWindow(guest);
  ASSERT_TRUE(guest_window);
  EXPECT_TRUE(guest_window->profile()->IsOffTheRecord());

  Profile* system = LoadProfile("System Profile", /*with_config=*/true);
  ASSERT_TRUE(system->IsSystemProfile());
  EXPECT_EQ(zelk::ConfigurationManager::get_config(system), nullptr);
  EXPECT_TRUE(system->GetPrimaryOTRProfile(true));
  EXPECT_EQ(chrome::NewEmptyWindow(system), nullptr);
  EXPECT_FALSE(log_.Contains(kProfileRefused));
}

// A profile whose shutdown has started has no configuration, so no gate
// refuses; it gets no window and no incognito profile either, and nothing
// crashes.
TEST_F(BrowserIncognitoTest, ProfileShuttingDownOpensNothing) {
  Profile* profile = LoadProfile("Default", /*with_config=*/true);
  profile->NotifyWillBeDestroyed();
  log_.Clear();
  EXPECT_TRUE(IncognitoModePrefs::IsIncognitoAllowed(profile));
  chrome::NewIncognitoWindow(profile);
  EXPECT_EQ(chrome::NewEmptyWindow(profile), nullptr);
  EXPECT_EQ(Browser::Create(Browser::CreateParams(profile, true)), nullptr);
  EXPECT_EQ(Browser::Create(Browser::CreateParams(nullptr, true)), nullptr);
  EXPECT_TRUE(BrowserList::GetInstance()->empty());
  EXPECT_FALSE(log_.Contains(kWindowRefused));
  EXPECT_FALSE(log_.Contains(kProfileRefused));
}

}  // namespace
