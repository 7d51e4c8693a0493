// The app menu the platform builds for a window, with and without the
// profile's configuration and across the sharing preferences, compared as
// whole trees; then the help entry points and where they lead.
#include <memory>
#include <string>

#include "base/functional/bind.h"
#include "base/metrics/user_metrics.h"
#include "base/strings/string_number_conversions.h"
#include "base/strings/utf_string_conversions.h"
#include "chrome/app/chrome_command_ids.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/profiles/profile_manager.h"
#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/browser_list.h"
#include "chrome/browser/ui/chrome_pages.h"
#include "chrome/browser/ui/tabs/tab_strip_model.h"
#include "chrome/browser/ui/toolbar/app_menu_model.h"
#include "chrome/common/pref_names.h"
#include "chrome/test/base/testing_browser_process.h"
#include "chrome/test/base/testing_profile_manager.h"
#include "components/keyed_service/core/keyed_service.h"
#include "components/prefs/pref_service.h"
#include "content/public/browser/navigation_controller.h"
#include "content/public/browser/web_contents.h"
#include "content/public/test/browser_task_environment.h"
#include "gtest/gtest.h"
#include "ui/gfx/vector_icon_types.h"
#include "url/gurl.h"
#include "zelk/buildflags/product_settings.h"
#include "zelk/config.h"
#include "zelk/configuration_manager.h"
#include "zelk/test/scoped_log_capture.h"

namespace {

// Keyed-service factory that builds nothing; LoadProfile() installs it to make a profile for which
// get_config returns null.
std::unique_ptr<KeyedService> BuildNoConfig(content::BrowserContext*) {
  return nullptr;
}

// The tree in one line: ids, "|" for a separator, "T:label" for a section
// title, a submenu's items in braces after its id.
std::string Tree(const ui::SimpleMenuModel& model) {
  // Submenus are written by recursion, so one string comparison covers contents, order and
  // nesting. A Help submenu with three commands comes out as 40244{40018 40020 56000}.
  std::string out;
  for (size_t i = 0; i < model.GetItemCount(); ++i) {
    // A space goes before each item except the first, and since a nested call starts with its own
    // empty string, none appears just inside the braces.
    if (!out.empty()) {
      out += ' ';
    }
    switch (model.GetTypeAt(i)) {
      case ui::SimpleMenuModel::TYPE_SEPARATOR:
        out += '|';
        break;
      case ui::SimpleMenuModel::TYPE_TITLE:
        // Titles are the one kind of item whose label is written. The labels of commands and
        // submenus have to be checked separately, as the tests below do.
        out += "T:" + base::UTF16ToUTF8(model.GetLabelAt(i));
        break;
      case ui::SimpleMenuModel::TYPE_COMMAND:
        out += base::NumberToString(model.GetCommandIdAt(i));
        break;
      case ui::SimpleMenuModel::TYPE_SUBMENU:
        out += base::NumberToString(model.GetCommandIdAt(i)) + "{" +
               Tree(*model.GetSubmenuModelAt(i)) + "}";
        break;
    }
  }
  return out;
}

// Returns null when the id is not found, so callers assert the result before following it. The
// returned model belongs to the menu passed in and must not be used after that menu is gone.
const ui::SimpleMenuModel* Submenu(const ui::SimpleMenuModel& model, int id) {
  std::optional<size_t> index = model.GetIndexOfCommandId(id);
  return index ? model.GetSubmenuModelAt(*index) : nullptr;
}

// Each test gets its own browser process object and profile manager. The table tests go through
// TearDown() and SetUp() for each row, so that permissions and preferences set for one row do not
// reach the next.
class AppMenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TestingBrowserProcess::CreateInstance();
    // Needs the global browser process created above, which is handed to its constructor.
    profile_manager_ = std::make_unique<TestingProfileManager>(
        TestingBrowserProcess::GetGlobal());
    ASSERT_TRUE(profile_manager_->SetUp());
  }

  void TearDown() override {
    // Goes in the reverse order of creation: windows use their profiles, the profiles belong to
    // the manager, and the manager was given the process object that is deleted last.
    BrowserList::GetInstance()->CloseAllBrowsers();
    profile_manager_.reset();
    TestingBrowserProcess::DeleteInstance();
  }

  Profile* LoadProfile(const std::string& dir, bool with_config) {
    Profile* profile = profile_manager_->profile_manager()->GetProfile(
        profile_manager_->profiles_dir().AppendASCII(dir));
    // The testing factory is set per profile, so the profile has to be loaded first. A failed load
    // returns null unchanged and skips this step.
    if (profile && !with_config) {
      zelk::ConfigurationManager::GetInstance()->SetTestingFactory(
          profile, base::BindRepeating(&BuildNoConfig));
    }
    return profile;
  }

  // The caller does not own the returned window; TearDown() closes the remaining ones through
  // BrowserList.
  Browser* OpenWindow(Profile* profile) {
    return Browser::Create(Browser::CreateParams(profile, true));
  }

  // The model lives for this call alone and the tree is returned as text, for tests that need
  // nothing else from the menu.
  std::string BuildTree(Browser* browser) {
    AppMenuModel model(browser);
    model.Init();
    return Tree(model);
  }

  // Declared first, so it is constructed before and destroyed after the other members; the
  // profiles and their tasks depend on it.
  content::BrowserTaskEnvironment task_environment_;
  zelk::test::ScopedLogCapture log_;
  std::unique_ptr<TestingProfileManager> profile_manager_;
};

// The end of each expected tree: the Help submenu and the two items after it, which none of the
// table's switches affect.
constexpr char kHelp[] = "40244{40018 40020 56000} 40015 34031";

// Each configuration state and sharing preference against the whole menu.
TEST_F(AppMenuTest, MenuTreesTable) {
  // The defaults describe an unchanged profile: no permission granted, sharing hub and media
  // routing on, screenshots not disabled, lens policy 0. A row therefore names just what it
  // changes.
  struct Case {
    const char* name;
    // When false there is no object to hold the incognito, lens, sharing and devtools permissions,
    // so those four fields have no effect in the row.
    bool config;
    bool incognito = false;
    bool lens = false;
    bool sharing = false;
    bool devtools = false;
    bool sharing_hub = true;
    bool disable_screenshots = false;
    bool media_router = true;
    int lens_policy = 0;
    std::string tree;
    // Follows the Cast section: the two rows whose submenu starts with T:Cast expect the longer
    // label. Sharing alone is not enough, as the row without media routing keeps this default.
    const char* save_share_label = "Save and share";
  };
  // Common to the 37300 submenu in each row. The Cast section, when present, goes before it and
  // the Share section after it.
  const std::string save = "T:Save 35004 | 44001 44000";
  // Incognito (34001) is missing only where a configuration exists and does not allow it; without
  // a configuration it is offered. Lens (50193) needs both its permission and policy 0.
  // Screenshots (35031) follow sharing and their own preference, not the sharing hub, and the
  // Share title disappears when nothing would stand under it.
  const Case kCases[] = {
      {.name = "configuration at its start values",
       .config = true,
       .tree = "34014 34000 | 35003 37150 35009 37300{" + save +
               " | T:Share 34060} | 40249{40013 40285} | " + kHelp},
      {.name = "no configuration",
       .config = false,
       .tree = "34014 34000 34001 | 35003 37150 35009 37300{" + save +
               " | T:Share 34060} | 40249{40013 40285} | " + kHelp},
      {.name = "everything allowed",
       .config = true,
       .incognito = true,
       .lens = true,
       .sharing = true,
       .devtools = true,
       .tree = "34014 34000 34001 | 35003 37150 50193 35009 37300{T:Cast "
               "35011 | " +
               save +
               " | T:Share 34060 35016 35021 35031} | 40249{40013 40285 | "
               "40004} | " +
               kHelp,
       .save_share_label = "Cast, save, and share"},
      {.name = "sharing hub off, sharing allowed, screenshots available",
       .config = true,
       .sharing = true,
       .sharing_hub = false,
       .tree = "34014 34000 | 35003 37150 35009 37300{T:Cast 35011 | " + save +
               " | T:Share 35031} | 40249{40013 40285} | " + kHelp,
       .save_share_label = "Cast, save, and share"},
      {.name = "sharing hub off, sharing not allowed",
       .config = true,
       .sharing_hub = false,
       .tree = "34014 34000 | 35003 37150 35009 37300{" + save +
               "} | 40249{40013 40285} | " + kHelp},
      {.name = "sharing allowed, screenshots disabled, no media routing",
       .config = true,
       .sharing = true,
       .disable_screenshots = true,
       .media_router = false,
       .tree = "34014 34000 | 35003 37150 35009 37300{" + save +
               " | T:Share 34060 35016 35021} | 40249{40013 40285} | " + kHelp},
      {.name = "lens allowed but its policy off",
       .config = true,
       .lens = true,
       .lens_policy = 1,
       .tree = "34014 34000 | 35003 37150 35009 37300{" + save +
               " | T:Share 34060} | 40249{40013 40285} | " + kHelp},
      {.name = "no configuration, sharing hub off",
       .config = false,
       .sharing_hub = false,
       .tree = "34014 34000 34001 | 35003 37150 35009 37300{" + save +
               "} | 40249{40013 40285} | " + kHelp},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    Profile* profile = LoadProfile("Default", c.config);
    ASSERT_TRUE(profile);
    // Null in the rows without a configuration, which then test the platform's own choice under
    // the same preferences.
    if (zelk::Config* config =
            zelk::ConfigurationManager::get_config(profile)) {
      config->set_incognito_allowed_for_testing(c.incognito);
      config->set_lens_allowed_for_testing(c.lens);
      config->set_sharing_allowed_for_testing(c.sharing);
      config->set_devtools_enabled_for_session(c.devtools);
    }
    PrefService* prefs = profile->GetPrefs();
    // The preferences, like the permissions above, have to be in place before Init(), which builds
    // the items once; later changes do not reach a built model.
    prefs->SetBoolean(prefs::kDesktopSharingHubEnabled, c.sharing_hub);
    prefs->SetBoolean(prefs::kDisableScreenshots, c.disable_screenshots);
    prefs->SetBoolean(prefs::kEnableMediaRouter, c.media_router);
    prefs->SetInteger(prefs::kLensOverlaySettings, c.lens_policy);
    Browser* browser = OpenWindow(profile);
    ASSERT_TRUE(browser);
    AppMenuModel model(browser);
    model.Init();
    // Taking the row with sharing allowed, screenshots disabled and no media routing: the Cast
    // title and 35011 are gone, 35016 and 35021 follow 34060, and 35031 is left out.
    EXPECT_EQ(Tree(model), c.tree);
    // Tree() does not write the label of a submenu, so the label of 37300 is looked up and
    // compared by itself.
    std::optional<size_t> share = model.GetIndexOfCommandId(37300);
    ASSERT_TRUE(share);
    EXPECT_EQ(base::UTF16ToUTF8(model.GetLabelAt(*share)), c.save_share_label);
  }
}

// The items the product adds or gates carry their icons and identifiers; the
// Support item is last in Help, labelled as it stands, with its own drawing.
TEST_F(AppMenuTest, ItemsCarryIconsAndIdentifiers) {
  Profile* profile = LoadProfile("Default", /*with_config=*/true);
  zelk::Config* config = zelk::ConfigurationManager::get_config(profile);
  // The four permissions are granted together so that a single model contains the gated items
  // along with the others.
  config->set_incognito_allowed_for_testing(true);
  config->set_lens_allowed_for_testing(true);
  config->set_sharing_allowed_for_testing(true);
  config->set_devtools_enabled_for_session(true);
  AppMenuModel model(OpenWindow(profile));
  model.Init();

  struct Expected {
    // Command ids from the top level down: {37300, 35011} is item 35011 inside submenu 37300, and
    // a single id is an item of the main menu.
    std::vector<int> path;
    const char* icon;
    // An empty string means that the item is expected to carry no identifier.
    const char* element;
  };
  const Expected kItems[] = {
      {{34000}, "kNewWindowIcon", ""},
      {{34001}, "kIncognitoRefreshMenuIcon", "kIncognitoMenuItem"},
      {{35003}, "kPrintMenuIcon", ""},
      {{50193}, "kSearchChromeRefreshIcon", "kShowLensOverlay"},
      {{35009}, "kTranslateIcon", ""},
      {{37300}, "kFileSaveChromeRefreshIcon", "kSaveAndShareMenuItem"},
      {{37300, 35011}, "kCastChromeRefreshIcon", ""},
      {{37300, 35004}, "kFileSaveChromeRefreshIcon", ""},
      {{37300, 34060}, "kLinkChromeRefreshIcon", ""},
      {{37300, 35016}, "kDevicesChromeRefreshIcon", ""},
      {{37300, 35021}, "kQrCodeChromeRefreshIcon", ""},
      {{37300, 35031}, "kSharingHubScreenshotIcon", ""},
      {{40249}, "kMoreToolsMenuIcon", "kMoreToolsMenuItem"},
      {{40249, 40285}, "kTaskManagerIcon", ""},
      {{40249, 40004}, "kDeveloperToolsIcon", ""},
      {{40244}, "kHelpMenuIcon", ""},
      {{40244, 40018}, "kInfoRefreshIcon", ""},
      {{40244, 40020}, "kHelpMenuIcon", ""},
      {{40244, 56000}, "kZelkSupportIcon", ""},
      {{40015}, "kSettingsMenuIcon", ""},
  };
  for (const Expected& item : kItems) {
    SCOPED_TRACE(item.path.back());
    const ui::SimpleMenuModel* menu = &model;
    // Descends through every id but the last, which is then looked up in the menu reached. A path
    // of one id skips the loop and stays at the top level; {37300, 35011} takes one step.
    for (size_t i = 0; i + 1 < item.path.size(); ++i) {
      menu = Submenu(*menu, item.path[i]);
      ASSERT_TRUE(menu);
    }
    std::optional<size_t> index = menu->GetIndexOfCommandId(item.path.back());
    ASSERT_TRUE(index);
    ASSERT_TRUE(menu->GetIconAt(*index));
    EXPECT_STREQ(menu->GetIconAt(*index)->name, item.icon);
    EXPECT_EQ(menu->GetElementIdentifierAt(*index), item.element);
  }
  const ui::SimpleMenuModel* help = Submenu(model, IDC_HELP_MENU);
  ASSERT_TRUE(help);
  const size_t last = help->GetItemCount() - 1;
  EXPECT_EQ(help->GetCommandIdAt(last), IDC_SUPPORT_MENU);
  EXPECT_EQ(help->GetLabelAt(last), u"Support");
  // The name was compared in the loop above; this makes sure that the icon also has drawing data
  // behind it.
  EXPECT_STRNE(help->GetIconAt(last)->path, "");
}

// The password's unlock shows in the next build only; a guest window never
// offers incognito.
TEST_F(AppMenuTest, BuildsReadTheConfigurationAnew) {
  Profile* profile = LoadProfile("Default", /*with_config=*/true);
  Browser* browser = OpenWindow(profile);
  AppMenuModel before(browser);
  before.Init();
  zelk::ConfigurationManager::get_config(profile)
      ->set_devtools_enabled_for_session(true);
  AppMenuModel after(browser);
  after.Init();
  // Both trees are read after the flag was set, while both models are alive. The first still lacks
  // 40004, so the flag is read when the menu is built and not when its items are asked for.
  EXPECT_EQ(Tree(*Submenu(before, IDC_MORE_TOOLS_MENU)), "40013 40285");
  EXPECT_EQ(Tree(*Submenu(after, IDC_MORE_TOOLS_MENU)), "40013 40285 | 40004");
}

// A profile whose shutdown has started has no configuration: its menu is the
// one without, and building it neither crashes nor offers the gated items.
TEST_F(AppMenuTest, ProfileShuttingDownBuildsWithoutConfiguration) {
  Profile* profile = LoadProfile("Default", /*with_config=*/true);
  // Allowed before the shutdown starts, so that the missing 40004 below shows that this
  // configuration is no longer consulted. Incognito (34001) appears, as in the other menus built
  // without a configuration.
  zelk::ConfigurationManager::get_config(profile)
      ->set_devtools_enabled_for_session(true);
  Browser* browser = OpenWindow(profile);
  profile->NotifyWillBeDestroyed();
  EXPECT_EQ(BuildTree(browser),
            "34014 34000 34001 | 35003 37150 35009 37300{T:Save 35004 | 44001 "
            "44000 | T:Share 34060} | 40249{40013 40285} | " +
                std::string(kHelp));
  // Shows that the configuration was missing because of the shutdown and not for some other
  // reason.
  EXPECT_TRUE(log_.Contains("Profile is shutting down"));
}

// Every help entry point leads to the support page while the profile has a
// configuration, and to the platform's own page for its source otherwise; it
// replaces an active new-tab page, else opens a tab, and records the action.
TEST_F(AppMenuTest, HelpEntryPointsTable) {
  const chrome::HelpSource kSources[] = {
      chrome::HELP_SOURCE_KEYBOARD, chrome::HELP_SOURCE_MENU,
      chrome::HELP_SOURCE_WEBHID, chrome::HELP_SOURCE_WEBUI,
      chrome::HELP_SOURCE_WEBUSB};
  for (const bool with_config : {true, false}) {
    for (const chrome::HelpSource source : kSources) {
      SCOPED_TRACE(testing::Message()
                   << "config " << with_config << " source " << source);
      TearDown();
      SetUp();
      Profile* profile = LoadProfile("Default", with_config);
      Browser* browser = OpenWindow(profile);
      TabStripModel* tabs = browser->tab_strip_model();
      // With a configuration the address is the same for each source; without one it depends on
      // the source of the pass.
      const GURL expected = with_config ? GURL(zelk::kZelkSupportPageURL)
                                        : chrome::GetHelpPageURL(source);
      // The test compares the difference and not the count itself, so actions recorded in earlier
      // passes do not matter.
      const int actions = base::GetUserActionCountForTesting("ShowHelpTab");

      chrome::ShowHelp(browser, source);
      // Lets the navigation finish; the committed address is read only after this.
      task_environment_.RunUntilIdle();
      // The window was opened without tabs, so the one found here is the tab that the help call
      // added. Stopping on another count also keeps the next line from reading a missing active
      // tab.
      ASSERT_EQ(tabs->count(), 1);
      EXPECT_EQ(tabs->GetActiveWebContents()->GetLastCommittedURL(), expected);
      EXPECT_EQ(base::GetUserActionCountForTesting("ShowHelpTab"), actions + 1);
    }
  }
  // The platform's pages differ by source.
  EXPECT_NE(chrome::GetHelpPageURL(chrome::HELP_SOURCE_KEYBOARD),
            chrome::GetHelpPageURL(chrome::HELP_SOURCE_MENU));
}

TEST_F(AppMenuTest, HelpReplacesOnlyANewTabPageAndReusesItsTab) {
  Profile* profile = LoadProfile("Default", /*with_config=*/true);
  Browser* browser = OpenWindow(profile);
  TabStripModel* tabs = browser->tab_strip_model();
  auto open = [&](const char* url) {
    auto contents = content::WebContents::Create(
        content::WebContents::CreateParams(profile));
    // Taken before the move, since the tab strip becomes the owner while the navigation still has
    // to be started on the contents. The tab is added as the active one, which the index check
    // further down confirms.
    content::WebContents* raw = contents.get();
    tabs->AppendWebContents(std::move(contents), true);
    raw->GetController().LoadURLWithParams(
        content::NavigationController::LoadURLParams(GURL(url)));
    task_environment_.RunUntilIdle();
  };
  open("chrome://newtab/");
  chrome::ShowHelp(browser, chrome::HELP_SOURCE_MENU);
  task_environment_.RunUntilIdle();
  // The active new-tab page was reused: had help opened a tab of its own, there would be two.
  ASSERT_EQ(tabs->count(), 1);
  EXPECT_EQ(tabs->GetWebContentsAt(0)->GetLastCommittedURL(),
            GURL(zelk::kZelkSupportPageURL));

  open("chrome://version/");
  // The support page now sits at index 0 and is not active, so the return to index 0 checked below
  // can only be the work of the help call.
  ASSERT_EQ(tabs->active_index(), 1);
  // Uses a different source from the first call, so finding the open tab depends on the page it
  // shows and not on where the request came from.
  chrome::ShowHelp(browser, chrome::HELP_SOURCE_KEYBOARD);
  task_environment_.RunUntilIdle();
  // The page is open already: its tab is activated, nothing new opens.
  EXPECT_EQ(tabs->count(), 2);
  EXPECT_EQ(tabs->active_index(), 0);

  // Without a window the profile's window gets the tab.
  BrowserList::GetInstance()->CloseAllBrowsers();
  chrome::ShowHelpForProfile(profile, chrome::HELP_SOURCE_WEBUI);
  task_environment_.RunUntilIdle();
  // The earlier window is closed, so its browser and tab strip pointers must not be used from here
  // on. The new window is found through the list, and the assertion makes sure that front() has an
  // element.
  ASSERT_EQ(BrowserList::GetInstance()->size(), 1u);
  Browser* opened = BrowserList::GetInstance()->browsers().front();
  EXPECT_EQ(
      opened->tab_strip_model()->GetActiveWebContents()->GetLastCommittedURL(),
      GURL(zelk::kZelkSupportPageURL));
}

}  // namespace
