// The settings page as the product changes it: its data source and load-time
// values, its handlers, the About section's password, and the Support command.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/files/file_enumerator.h"
#include "base/files/file_path.h"
#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/json/json_reader.h"
#include "base/json/json_writer.h"
#include "base/strings/utf_string_conversions.h"
#include "base/test/scoped_path_override.h"
#include "base/time/time.h"
#include "base/values.h"
#include "chrome/app/chrome_command_ids.h"
#include "chrome/browser/browser_process.h"
#include "chrome/browser/platform_util.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/browser_command_controller.h"
#include "chrome/browser/ui/browser_list.h"
#include "chrome/browser/ui/tabs/tab_strip_model.h"
#include "chrome/browser/ui/webui/settings/about_handler.h"
#include "chrome/browser/ui/webui/settings/settings_ui.h"
#include "chrome/browser/ui/webui/version/version_ui.h"
#include "chrome/common/chrome_paths.h"
#include "chrome/test/base/testing_profile.h"
#include "components/prefs/pref_service.h"
#include "content/public/browser/navigation_controller.h"
#include "content/public/browser/web_contents.h"
#include "content/public/browser/web_ui.h"
#include "content/public/browser/web_ui_url_loader_factory.h"
#include "content/public/browser/webui_config_map.h"
#include "content/public/test/navigation_simulator.h"
#include "content/public/test/test_renderer_host.h"
#include "content/public/test/test_web_ui.h"
#include "gtest/gtest.h"
#include "ui/base/l10n/l10n_util.h"
#include "ui/base/resource/resource_bundle.h"
#include "url/gurl.h"
#include "zelk/auto_update_thread.h"
#include "zelk/buildflags/product_settings.h"
#include "zelk/config.h"
#include "zelk/configuration_manager.h"
#include "zelk/devtools_password.h"
#include "zelk/grit/zelk_settings_resources.h"
#include "zelk/grit/zelk_strings.h"
#include "zelk/pref_names.h"
#include "zelk/support_archive.h"
#include "zelk/support_info.h"
#include "zelk/test/internet_blocked_page_stand_in.h"
#include "zelk/test/secure_access_test_base.h"

namespace zelk {
namespace {

// Turns a JSON literal of a test into the argument list of a message. Text that is not a JSON list
// is a mistake in the test itself, so the CHECK stops the run and prints the text.
base::Value::List Args(const std::string& json) {
  std::optional<base::Value> list = base::JSONReader::Read(json);
  CHECK(list && list->is_list()) << json;
  return std::move(*list).TakeList();
}

// The update event as a page script hears it.
std::string UpdateEvent(bool available, const std::string& version) {
  // The version goes through the JSON writer to get its quotes and escapes. UpdateEvent(true,
  // "150.1") gives cr.webUIListenerCallback("zelk-update-status-changed",true,"150.1"); with no
  // spaces, because the tests compare the whole text exactly.
  std::string quoted;
  base::JSONWriter::Write(base::Value(version), &quoted);
  return std::string(
             "cr.webUIListenerCallback(\"zelk-update-status-changed\",") +
         (available ? "true" : "false") + "," + quoted + ");";
}

// The script that answers a page's request. The fixed true marks the request as handled, not as
// granted: a refused password is Response("cb-1", false), which ends in ,true,false);.
std::string Response(const std::string& callback_id,
                     const base::Value& result) {
  std::string json;
  base::JSONWriter::Write(result, &json);
  return "cr.webUIResponse(\"" + callback_id + "\",true," + json + ");";
}

// The About section's handler on a page-less WebUI, whose script the test can
// take away as a closing or reloading page does.
class TestingAboutHandler : public settings::AboutHandler {
 public:
  using content::WebUIMessageHandler::DisallowJavascript;
  using settings::AboutHandler::AboutHandler;
};

// Gives each test its own user data folder inside a temporary folder, so that collecting logs
// reads and writes there. The tests drive the page from the browser side only: Send() plays the
// page, and Scripts() shows what the page would have been told.
class SettingsPageTest : public test::SecureAccessTestBase {
 protected:
  // The base class goes first. The folder with its one log line has to exist before the path
  // override points the browser's user data lookup at it.
  void SetUp() override {
    SecureAccessTestBase::SetUp();
    ASSERT_TRUE(temp_dir_.CreateUniqueTempDir());
    user_data_dir_ = temp_dir_.GetPath().Append("user data");
    ASSERT_TRUE(base::CreateDirectory(user_data_dir_.Append("logs")));
    ASSERT_TRUE(base::WriteFile(
        user_data_dir_.Append("logs").Append("zelk_browser.log"), "a line\n"));
    user_data_override_.emplace(chrome::DIR_USER_DATA, user_data_dir_);
    // Nothing creates this file, so a collection finds no installation log and doesn't pick up one
    // from the machine running the test.
    SetInstallationLogPathForTesting(temp_dir_.GetPath().Append("none.log"));
    // Taking the shown items also empties the list, so a test counts only the items it caused
    // itself.
    platform_util::TakeShownItemsForTesting();
  }

  // Tabs and browser windows hang on the profile, so both go before the base class takes its own
  // state down.
  void TearDown() override {
    tabs_.clear();
    BrowserList::GetInstance()->CloseAllBrowsers();
    SecureAccessTestBase::TearDown();
    // An empty path ends the override, and the built-in log path applies again.
    SetInstallationLogPathForTesting(base::FilePath());
    platform_util::TakeShownItemsForTesting();
  }

  PrefService* local_state() { return g_browser_process->local_state(); }

  // A profile without configuration: collecting logs there asks the
  // extension for no snapshot, so the archive is made at once.
  Profile* ProfileWithoutConfig() {
    // Built on first use and then kept, because tests call this several times and compare the
    // pointer, as with the profile of a shown item.
    if (!incognito_) {
      incognito_ = TestingProfile::Builder().BuildIncognito(
          static_cast<TestingProfile*>(profile()));
    }
    return incognito_;
  }

  // Looks only at the top level of the first user data folder. It uses the field and not the
  // overridden path, so it still lists that folder after a test has moved the override elsewhere.
  std::vector<base::FilePath> Archives() {
    std::vector<base::FilePath> archives;
    base::FileEnumerator files(user_data_dir_, false,
                               base::FileEnumerator::FILES, "*.zip");
    for (base::FilePath path = files.Next(); !path.empty();
         path = files.Next()) {
      archives.push_back(path);
    }
    return archives;
  }

  // Opens the address in a new tab and lets the work it posted finish. The fixture owns the tab,
  // so the returned pointer is good until tabs_ is cleared. A null profile is passed on to
  // CreateTab() as it is.
  content::WebContents* OpenPage(const std::string& url,
                                 Profile* profile = nullptr) {
    tabs_.push_back(CreateTab(profile));
    content::NavigationSimulator::NavigateAndCommitFromBrowser(
        tabs_.back().get(), GURL(url));
    RunUntilIdle();
    return tabs_.back().get();
  }

  // Reads the values the settings page's script gets at load time. They are set when a page is
  // made, so callers open a page with OpenPage() first. The parameter hides the fixture's
  // profile(), hence the this-> below.
  base::Value::Dict LoadTimeData(Profile* profile = nullptr) {
    std::optional<content::WebUIResource> strings =
        content::FetchWebUIResource(profile ? profile : this->profile(),
                                    GURL("chrome://settings/strings.js"));
    CHECK(strings);
    std::optional<base::Value::Dict> data =
        zelk::test::ParseStringsJs(strings->data);
    CHECK(data);
    return std::move(*data);
  }

  // Hands a message straight to the page's WebUI, as if it came from the address the tab has
  // committed. The arguments are a JSON list, even when there are none: "[]".
  void Send(content::WebContents* tab,
            const std::string& message,
            const std::string& args) {
    tab->GetWebUI()->ProcessWebUIMessage(tab->GetLastCommittedURL(), message,
                                         Args(args));
  }

  // What the browser side ran in the tab's main frame, in order, as UTF-8 so that it compares with
  // UpdateEvent() and Response(). Tests compare the whole list, so an extra or a missing script
  // fails them too.
  std::vector<std::string> Scripts(content::WebContents* tab) {
    std::vector<std::string> scripts;
    for (const std::u16string& script :
         content::RenderFrameHostTester::For(tab->GetPrimaryMainFrame())
             ->GetExecutedJavaScript()) {
      scripts.push_back(base::UTF16ToUTF8(script));
    }
    return scripts;
  }

  // Owns the tabs opened by OpenPage(), the newest last. Clearing it closes them, which is how a
  // test makes a page go away.
  std::vector<std::unique_ptr<content::WebContents>> tabs_;
  // Set by ProfileWithoutConfig() and owned by the profile it was built from, not by the fixture.
  raw_ptr<TestingProfile> incognito_ = nullptr;
  base::ScopedTempDir temp_dir_;
  base::FilePath user_data_dir_;
  // Declared after temp_dir_ and therefore destroyed before it: the path lookup is put back before
  // the folder is deleted. It is optional so that a test can swap in another folder.
  std::optional<base::ScopedPathOverride> user_data_override_;
};

TEST_F(SettingsPageTest, RegisteredAndServedAtEveryRoute) {
  auto& map = content::WebUIConfigMap::GetInstance();
  EXPECT_TRUE(dynamic_cast<settings::SettingsUIConfig*>(
      map.GetConfig(profile(), GURL("chrome://settings/support"))));
  EXPECT_TRUE(dynamic_cast<VersionUIConfig*>(
      map.GetConfig(profile(), GURL("chrome://version/"))));

  OpenPage("chrome://settings/support");
  const ui::ResourceBundle& bundle = ui::ResourceBundle::GetSharedInstance();
  // The sub pages have no documents of their own: the root, support and help addresses all get the
  // same HTML. Only the script and the style sheet are separate resources.
  const struct {
    const char* url;
    int id;
  } kCases[] = {
      {"chrome://settings/", IDR_ZELK_SETTINGS_HTML},
      {"chrome://settings/support", IDR_ZELK_SETTINGS_HTML},
      {"chrome://settings/help", IDR_ZELK_SETTINGS_HTML},
      {"chrome://settings/settings.js", IDR_ZELK_SETTINGS_JS},
      {"chrome://settings/settings.css", IDR_ZELK_SETTINGS_CSS},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.url);
    std::optional<content::WebUIResource> served =
        content::FetchWebUIResource(profile(), GURL(c.url));
    ASSERT_TRUE(served);
    // A resource missing from the bundle could be empty on both sides, and the comparison after
    // this would then pass.
    EXPECT_FALSE(served->data.empty());
    EXPECT_EQ(served->data, bundle.GetRawDataResource(c.id));
  }
}

TEST_F(SettingsPageTest, HandlersInOrder) {
  content::WebContents* tab = OpenPage("chrome://settings/");
  auto* handlers = tab->GetWebUI()->GetHandlersForTesting();
  // Must stop the test on a wrong count, because the lines below index into the list.
  ASSERT_EQ(handlers->size(), 2u);
  EXPECT_TRUE(dynamic_cast<settings::AboutHandler*>((*handlers)[0].get()));
  EXPECT_TRUE(dynamic_cast<zelk::SupportInfoHandler*>((*handlers)[1].get()));
}

TEST_F(SettingsPageTest, LoadTimeValues) {
  // The configuration holds a connection state, an account name with markup in it and only two
  // login details. The other login fields are left out on purpose, to see what the page shows for
  // them.
  LoadConfig(base::JSONReader::ReadDict(
                 R"({"connected": true, "accountName": "<i>Acme</i>",
                     "loginDetails": {"email": "ann@acme.example",
                                      "lastSync": "yesterday"}})")
                 .value());
  OpenPage("chrome://settings/help");
  const base::Value::Dict data = LoadTimeData();
  for (const auto& [key, id] : std::vector<std::pair<std::string, int>>{
           {"aboutCollectLogs", IDS_ZELK_ABOUT_COLLECT_LOGS},
           {"zelkUpdateDescription", IDS_ZELK_UPDATE_DESCRIPTION},
           {"zelkUpdateButton", IDS_ZELK_UPDATE_BUTTON}}) {
    SCOPED_TRACE(key);
    ASSERT_TRUE(data.FindString(key));
    // Rules out an empty string on both sides, which the comparison below would accept.
    EXPECT_FALSE(data.FindString(key)->empty());
    EXPECT_EQ(*data.FindString(key), l10n_util::GetStringUTF8(id));
  }
  EXPECT_EQ(*data.FindString("aboutBrowserVersion"),
            base::UTF16ToUTF8(VersionUI::GetAnnotatedVersionStringForUi()));
  EXPECT_EQ(*data.FindString("supportPageTitle"), "Support");
  EXPECT_EQ(*data.FindString("zelkUserIdentity"), "ann@acme.example");
  // The account name arrives exactly as configured, angle brackets included; nothing on the way
  // escapes or strips them.
  EXPECT_EQ(*data.FindString("zelkAccountName"), "<i>Acme</i>");
  EXPECT_EQ(*data.FindString("zelkConnectivityStatus"), "Connected");
  // Fields absent from the configuration show as three dashes rather than as an empty text or a
  // missing key.
  EXPECT_EQ(*data.FindString("zelkConnectedPop"), "---");
  EXPECT_EQ(*data.FindString("zelkLastLogin"), "---");
  EXPECT_EQ(*data.FindString("zelkLastActive"), "---");
  EXPECT_EQ(*data.FindString("zelkLastSync"), "yesterday");
}

// No configuration is loaded here. The text fields fall back to three dashes, while the connection
// has a word of its own, "Unknown", so the page can tell "not read yet" from a real state.
TEST_F(SettingsPageTest, SupportValuesBeforeTheExtensionDataIsRead) {
  OpenPage("chrome://settings/support");
  const base::Value::Dict data = LoadTimeData();
  EXPECT_EQ(*data.FindString("supportPageTitle"), "Support");
  for (const char* key :
       {"zelkUserIdentity", "zelkAccountName", "zelkConnectedPop",
        "zelkLastLogin", "zelkLastActive", "zelkLastSync"}) {
    ASSERT_TRUE(data.FindString(key)) << key;
    EXPECT_EQ(*data.FindString(key), "---") << key;
  }
  EXPECT_EQ(*data.FindString("zelkConnectivityStatus"), "Unknown");
}

TEST_F(SettingsPageTest, DevToolsPassword) {
  // Even an empty dictionary gives the profile a configuration, which is where the DevTools flag
  // is kept. Without one the right password is refused too, as the next test shows.
  LoadConfig(base::Value::Dict());
  // Read once, so that the three computed passwords are exactly zero, one and two days old
  // relative to each other.
  const base::Time now = base::Time::Now();
  // The password of today and that of the day before are accepted; the one from two days ago is
  // not. An empty password has the right shape, so it gets an ordinary false and not a refusal of
  // the message.
  const struct {
    std::string password;
    bool enabled;
  } kCases[] = {
      {zelk::compute_devtools_password(now), true},
      {zelk::compute_devtools_password(now - base::Days(1)), true},
      {zelk::compute_devtools_password(now - base::Days(2)), false},
      {"wrong", false},
      {"", false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.password);
    zelk::Config* config = zelk::ConfigurationManager::get_config(profile());
    // The flag belongs to the profile's configuration and outlives the page. Left set by an
    // accepted password, it would make the later refused cases fail.
    config->set_devtools_enabled_for_session(false);
    // The "DevTools enabled" line of an earlier case would otherwise be found again in a refused
    // one.
    log().Clear();
    // The first message of a fresh page: answered without an earlier ready.
    content::WebContents* tab = OpenPage("chrome://settings/help");
    // Built by hand and not with Args(), so the password needs no JSON escaping.
    base::Value::List list;
    list.Append("cb-1");
    list.Append(c.password);
    tab->GetWebUI()->ProcessWebUIMessage(tab->GetLastCommittedURL(),
                                         "validateDevToolsPassword",
                                         std::move(list));
    // The page's script is allowed first, which tells it the update state.
    EXPECT_EQ(Scripts(tab), (std::vector<std::string>{
                                UpdateEvent(false, ""),
                                Response("cb-1", base::Value(c.enabled))}));
    EXPECT_EQ(config->devtools_enabled_for_session(), c.enabled);
    EXPECT_EQ(log().Contains("DevTools enabled via About page password"),
              c.enabled);
    // A wrong password is a normal outcome and leaves no error in the log. Only a missing
    // configuration does that.
    EXPECT_TRUE(log().Messages("ERROR").empty());
  }
}

// The right password on a profile that has no configuration: there is nowhere to set the flag, so
// the page hears false and the log gets an error. The page is still answered, so its request
// doesn't stay pending.
TEST_F(SettingsPageTest, DevToolsPasswordWithoutConfiguration) {
  TestingProfile* incognito = TestingProfile::Builder().BuildIncognito(
      static_cast<TestingProfile*>(profile()));
  content::WebContents* tab = OpenPage("chrome://settings/help", incognito);
  base::Value::List list;
  list.Append("cb-1");
  list.Append(zelk::compute_devtools_password(base::Time::Now()));
  tab->GetWebUI()->ProcessWebUIMessage(
      tab->GetLastCommittedURL(), "validateDevToolsPassword", std::move(list));
  EXPECT_EQ(Scripts(tab),
            (std::vector<std::string>{UpdateEvent(false, ""),
                                      Response("cb-1", base::Value(false))}));
  EXPECT_TRUE(log().Has("ERROR",
                        "AboutHandler::HandleValidateDevToolsPassword() - No "
                        "configuration/profile available, cannot enable "
                        "DevTools"));
}

// The message takes exactly two strings, the callback id and the password. The cases are an empty
// list, a missing password, one argument too many, a number as id and a number as password. Two of
// them carry the valid password, so the shape alone decides.
TEST_F(SettingsPageTest, DevToolsPasswordOfAnotherShapeIsRefused) {
  LoadConfig(base::Value::Dict());
  content::WebContents* tab = OpenPage("chrome://settings/help");
  const std::string valid = zelk::compute_devtools_password(base::Time::Now());
  for (const std::string& args :
       {std::string("[]"), std::string("[\"cb\"]"),
        "[\"cb\", \"" + valid + "\", \"extra\"]", "[7, \"" + valid + "\"]",
        std::string("[\"cb\", 12345]")}) {
    SCOPED_TRACE(args);
    // Cleared for each case, so that each one has to log its own refusal.
    log().Clear();
    Send(tab, "validateDevToolsPassword", args);
    EXPECT_TRUE(log().Contains("Refused \"validateDevToolsPassword\""));
  }
  // Not even the update event is here. A refused message is dropped before the page's script is
  // allowed, so five of them leave the page without a single script.
  EXPECT_TRUE(Scripts(tab).empty());
  EXPECT_FALSE(zelk::ConfigurationManager::get_config(profile())
                   ->devtools_enabled_for_session());
}

TEST_F(SettingsPageTest, PlatformAboutMessages) {
  content::WebContents* tab = OpenPage("chrome://settings/help");
  // Three messages but two scripts. The update event comes with the ready message; asking for the
  // feedback dialog adds nothing for the page to hear. Dictionary keys are written in sorted
  // order, so the status text can be compared as it stands.
  Send(tab, "aboutPageReady", "[]");
  Send(tab, "refreshUpdateStatus", "[]");
  Send(tab, "openFeedbackDialog", "[]");
  EXPECT_EQ(Scripts(tab),
            (std::vector<std::string>{
                UpdateEvent(false, ""),
                "cr.webUIListenerCallback(\"update-status-changed\","
                "{\"message\":\"\",\"progress\":0,\"status\":\"disabled\"}"
                ");"}));
  // The help link opens the help page of the settings entry point, the
  // support page while the profile has a configuration.
  LoadConfig(base::Value::Dict());
  Send(tab, "openHelpPage", "[]");
  RunUntilIdle();
  // No window was open before, so the link has to create one. The test stops here on another
  // count, since front() needs a window.
  ASSERT_EQ(BrowserList::GetInstance()->size(), 1u);
  Browser* opened = BrowserList::GetInstance()->browsers().front();
  EXPECT_EQ(
      opened->tab_strip_model()->GetActiveWebContents()->GetLastCommittedURL(),
      GURL(zelk::kZelkSupportPageURL));
}

TEST_F(SettingsPageTest, SupportCommandOpensTheSupportSubPage) {
  // The command has to be there and enabled in popup and app windows too, not just in tabbed ones.
  for (const Browser::Type type :
       {Browser::TYPE_NORMAL, Browser::TYPE_POPUP, Browser::TYPE_APP}) {
    Browser* browser =
        Browser::Create(Browser::CreateParams(type, profile(), true));
    ASSERT_TRUE(browser);
    EXPECT_TRUE(
        browser->command_controller()->SupportsCommand(IDC_SUPPORT_MENU));
    EXPECT_TRUE(
        browser->command_controller()->IsCommandEnabled(IDC_SUPPORT_MENU));
  }
  // Leaves no window from the loop, so the one made next is the profile's only tabbed window. The
  // popup part at the end depends on that.
  BrowserList::GetInstance()->CloseAllBrowsers();

  Browser* browser = Browser::Create(Browser::CreateParams(profile(), true));
  TabStripModel* tabs = browser->tab_strip_model();
  EXPECT_TRUE(browser->command_controller()->ExecuteCommand(IDC_SUPPORT_MENU));
  RunUntilIdle();
  // The window starts without tabs, so the first command adds one. The count stays 1 in the steps
  // that follow because that tab is navigated again, which is why the same contents pointer can be
  // checked each time.
  ASSERT_EQ(tabs->count(), 1);
  content::WebContents* settings = tabs->GetActiveWebContents();
  EXPECT_EQ(settings->GetLastCommittedURL(), GURL("chrome://settings/support"));
  ASSERT_TRUE(settings->GetWebUI());
  EXPECT_TRUE(dynamic_cast<settings::SettingsUI*>(
      settings->GetWebUI()->GetController()));

  // The settings command and the support command share one settings tab.
  EXPECT_TRUE(browser->command_controller()->ExecuteCommand(IDC_OPTIONS));
  RunUntilIdle();
  ASSERT_EQ(tabs->count(), 1);
  EXPECT_EQ(settings->GetLastCommittedURL(), GURL("chrome://settings/"));
  EXPECT_TRUE(browser->command_controller()->ExecuteCommand(IDC_SUPPORT_MENU));
  RunUntilIdle();
  ASSERT_EQ(tabs->count(), 1);
  EXPECT_EQ(settings->GetLastCommittedURL(), GURL("chrome://settings/support"));

  // A popup has no tabs of its own: the profile's tabbed window gets the page.
  Browser* popup = Browser::Create(
      Browser::CreateParams(Browser::TYPE_POPUP, profile(), true));
  EXPECT_TRUE(popup->command_controller()->ExecuteCommand(IDC_OPTIONS));
  RunUntilIdle();
  // The popup is left as empty as it was made, and the existing tab goes from the support page
  // back to the settings page.
  EXPECT_EQ(popup->tab_strip_model()->count(), 0);
  EXPECT_EQ(tabs->count(), 1);
  EXPECT_EQ(settings->GetLastCommittedURL(), GURL("chrome://settings/"));
}

TEST_F(SettingsPageTest, UpdateValuesAreTakenWhenThePageIsMade) {
  // The two values are independent. A version with no update available, {false, "7"}, and an
  // update with no version, {true, ""}, both reach the page unchanged.
  const struct {
    bool available;
    std::string version;
  } kCases[] = {{false, ""}, {true, "149.0.1.2"}, {true, ""}, {false, "7"}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.version);
    local_state()->SetBoolean(prefs::kUpdateAvailable, c.available);
    local_state()->SetString(prefs::kUpdateVersion, c.version);
    OpenPage("chrome://settings/help");
    // A page already open keeps what it was made with.
    local_state()->SetBoolean(prefs::kUpdateAvailable, !c.available);
    // Both preferences now differ from the case's values. Had the page read them at fetch time, it
    // would show the opposite flag and "later".
    local_state()->SetString(prefs::kUpdateVersion, "later");
    const base::Value::Dict data = LoadTimeData();
    ASSERT_TRUE(data.Find("zelkUpdateAvailable"));
    // Compared as a value and not as text, so the flag has to be a real boolean: the string "true"
    // would fail.
    EXPECT_EQ(*data.Find("zelkUpdateAvailable"), base::Value(c.available));
    ASSERT_TRUE(data.FindString("zelkUpdateVersion"));
    EXPECT_EQ(*data.FindString("zelkUpdateVersion"), c.version);
  }
}

// One good and one failing collection. Both answer the page's request, and only the answer's text
// tells them apart: the archive's path, or an empty string.
TEST_F(SettingsPageTest, CollectLogsAnswersWithTheArchive) {
  const struct {
    const char* name;
    bool archive_possible;
  } kCases[] = {{"written", true}, {"not written", false}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    if (!c.archive_possible) {
      // The user data folder is a file: no archive can be made there.
      const base::FilePath blocked = temp_dir_.GetPath().Append("a file");
      ASSERT_TRUE(base::WriteFile(blocked, "x"));
      // The first override ends before the second starts, so the two don't overlap.
      user_data_override_.reset();
      user_data_override_.emplace(chrome::DIR_USER_DATA, blocked);
    }
    content::WebContents* tab =
        OpenPage("chrome://settings/help", ProfileWithoutConfig());
    Send(tab, "collectLogs", R"(["logs-1"])");
    // The archive is made on the thread pool and the answer comes back as a posted reply, so
    // nothing can be checked before both have run.
    RunUntilIdle();
    const std::vector<base::FilePath> archives = Archives();
    // Taken in both cases, so the archive shown in the first isn't counted in the second.
    const std::vector<platform_util::ShownItem> shown =
        platform_util::TakeShownItemsForTesting();
    if (c.archive_possible) {
      ASSERT_EQ(archives.size(), 1u);
      ASSERT_EQ(shown.size(), 1u);
      // The file shown to the user, the file on disk and the path told to the page must be one and
      // the same, and it is shown for the profile that asked.
      EXPECT_EQ(shown[0].profile, ProfileWithoutConfig());
      EXPECT_EQ(shown[0].path, archives[0]);
      EXPECT_EQ(Scripts(tab),
                (std::vector<std::string>{
                    UpdateEvent(false, ""),
                    Response("logs-1", base::Value(archives[0].value()))}));
    } else {
      EXPECT_TRUE(shown.empty());
      // collect_logs() returns an empty path when the archive can't be written, and the page gets
      // that as an empty string. The update event still comes first, from allowing the page's
      // script.
      EXPECT_EQ(Scripts(tab), (std::vector<std::string>{
                                  UpdateEvent(false, ""),
                                  Response("logs-1", base::Value(""))}));
    }
  }
}

TEST_F(SettingsPageTest, CollectLogsOfAnotherShapeIsRefused) {
  content::WebContents* tab =
      OpenPage("chrome://settings/help", ProfileWithoutConfig());
  // The message takes exactly one string, the callback id. No argument, two arguments, and a
  // single number, null, list, dictionary or boolean are refused alike.
  for (const char* args : {"[]", R"(["a", "b"])", "[7]", "[null]", R"([["a"]])",
                           R"([{"a": 1}])", "[true]"}) {
    SCOPED_TRACE(args);
    log().Clear();
    Send(tab, "collectLogs", args);
    RunUntilIdle();
    const std::vector<std::string> warnings = log().Messages("WARNING");
    // Exactly one warning per message; the test stops here otherwise, as the next line reads the
    // first one.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_TRUE(warnings[0].starts_with(
        "AboutHandler::HandleCollectLogs() - Refused \"collectLogs\""))
        << warnings[0];
    EXPECT_FALSE(log().Contains("Starting Collect logs process"));
  }
  // Checked once after all the cases, on one page: no answer, no archive and no item shown for any
  // of them.
  EXPECT_TRUE(Scripts(tab).empty());
  EXPECT_TRUE(Archives().empty());
  EXPECT_TRUE(platform_util::TakeShownItemsForTesting().empty());
}

TEST_F(SettingsPageTest, PageGoneMidCollectionHearsNothing) {
  // The tab closes while the archive is written.
  OpenPage("chrome://settings/help", ProfileWithoutConfig());
  // Only starts the collection. Its reply needs this thread to run posted work, which happens in
  // RunUntilIdle(), so the tab is closed before the reply can arrive.
  Send(tabs_.back().get(), "collectLogs", R"(["logs-1"])");
  tabs_.clear();
  RunUntilIdle();
  // Closing the page doesn't cancel the collection: the archive is still written, but it is not
  // shown to the user.
  EXPECT_EQ(Archives().size(), 1u);
  EXPECT_TRUE(platform_util::TakeShownItemsForTesting().empty());

  // The page's script goes (a reload) while its handler stays.
  content::TestWebUI web_ui;
  std::unique_ptr<content::WebContents> contents =
      CreateTab(ProfileWithoutConfig());
  web_ui.set_web_contents(contents.get());
  auto owned = std::make_unique<TestingAboutHandler>(ProfileWithoutConfig());
  // The WebUI takes ownership of the handler, so a plain pointer is kept for taking the script
  // away later.
  TestingAboutHandler* handler = owned.get();
  web_ui.AddMessageHandler(std::move(owned));
  web_ui.ProcessWebUIMessage(GURL("chrome://settings/help"), "collectLogs",
                             Args(R"(["logs-2"])"));
  // Drops the calls made while the message was handled, such as the update event on allowing the
  // script. Whatever is recorded after this would come from the collection.
  web_ui.ClearTrackedCalls();
  handler->DisallowJavascript();
  RunUntilIdle();
  // The first archive is still there. If both fall in the same second, the later one gets a number
  // after its name and doesn't replace the first.
  EXPECT_EQ(Archives().size(), 2u);
  EXPECT_TRUE(web_ui.call_data().empty());
  EXPECT_TRUE(platform_util::TakeShownItemsForTesting().empty());
}

TEST_F(SettingsPageTest, UpdateEventFollowsTheAvailableFlag) {
  content::TestWebUI web_ui;
  std::unique_ptr<content::WebContents> contents = CreateTab();
  web_ui.set_web_contents(contents.get());
  auto owned = std::make_unique<TestingAboutHandler>(profile());
  TestingAboutHandler* handler = owned.get();
  web_ui.AddMessageHandler(std::move(owned));
  AutoUpdateThread control;
  // Rebuilds the recorded calls as the text UpdateEvent() makes, then clears them, so each step
  // sees only its own events. It empties what it reads and must be called once per step.
  auto events = [&web_ui] {
    std::vector<std::string> seen;
    for (const auto& call : web_ui.call_data()) {
      EXPECT_EQ(call->function_name(), "cr.webUIListenerCallback");
      std::string args;
      for (const base::Value& arg : call->args()) {
        std::string json;
        base::JSONWriter::Write(arg, &json);
        args += (args.empty() ? "" : ",") + json;
      }
      seen.push_back("cr.webUIListenerCallback(" + args + ");");
    }
    web_ui.ClearTrackedCalls();
    return seen;
  };
  using Events = std::vector<std::string>;

  // Steps in order, on one page; each with the events it fires.
  const struct {
    const char* step;
    std::function<void()> action;
    // An empty list means the step has to stay silent. Setting the flag to the value it already
    // has, or writing the version alone, fires nothing, so the page isn't told of "150.2" or
    // "151".
    Events expected;
  } kSteps[] = {
      {"a pending update when the page's script is allowed",
       [&] {
         // Written before the page's script is allowed. The single event of this step is the state
         // sent on allowing it, not an answer to these two writes.
         local_state()->SetString(prefs::kUpdateVersion, "148.0.7778");
         local_state()->SetBoolean(prefs::kUpdateAvailable, true);
         web_ui.ProcessWebUIMessage(GURL("chrome://settings/help"),
                                    "aboutPageReady", base::Value::List());
       },
       {UpdateEvent(true, "148.0.7778")}},
      {"the start-up check clears it: the flag goes before the version",
       [&] { control.CheckPendingUpdateVersion(); },
       {UpdateEvent(false, "148.0.7778")}},
      {"an announcement",
       [&] { control.SetUpdatePrefs("150.1"); },
       {UpdateEvent(true, "150.1")}},
      {"a second announcement while the flag is set",
       [&] { control.SetUpdatePrefs("150.2"); },
       {}},
      {"a version written alone",
       [&] { local_state()->SetString(prefs::kUpdateVersion, "151"); },
       {}},
      {"script disallowed, then the flag changes",
       [&] {
         handler->DisallowJavascript();
         // The flag goes to false and back to true while the script is disallowed. The page hears
         // neither change.
         local_state()->SetBoolean(prefs::kUpdateAvailable, false);
         control.SetUpdatePrefs("152");
       },
       {}},
      {"allowed again (a reload)",
       [&] {
         // Allowing the script again sends the state as it is now, so the page gets "152" in one
         // event and none of the changes it missed.
         web_ui.ProcessWebUIMessage(GURL("chrome://settings/help"),
                                    "aboutPageReady", base::Value::List());
       },
       {UpdateEvent(true, "152")}},
  };
  for (const auto& step : kSteps) {
    SCOPED_TRACE(step.step);
    step.action();
    RunUntilIdle();
    EXPECT_EQ(events(), step.expected);
  }
}

TEST_F(SettingsPageTest, InstallRequestSetsTheConfirmPreference) {
  content::WebContents* tab = OpenPage("chrome://settings/help");
  // The message needs no arguments and ignores those it gets, unlike the password and log
  // messages, which refuse a wrong shape.
  for (const char* args : {"[]", R"(["ignored", 3])"}) {
    SCOPED_TRACE(args);
    // Put back for each case, so that the second message has to set it again by itself.
    local_state()->SetBoolean(prefs::kConfirmUpdate, false);
    log().Clear();
    Send(tab, "installZelkUpdate", args);
    // No control thread here: the request stays for it to find.
    EXPECT_TRUE(local_state()->GetBoolean(prefs::kConfirmUpdate));
    EXPECT_TRUE(log().Has("ZELK",
                          "AboutHandler::HandleInstallZelkUpdate() - User "
                          "requested Zelk update installation"));
  }
  // The request is not answered and doesn't allow the page's script either, so there is no update
  // event.
  EXPECT_TRUE(Scripts(tab).empty());
}

}  // namespace
}  // namespace zelk
