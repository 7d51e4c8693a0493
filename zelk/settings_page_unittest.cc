// The settings page as the product changes it: its data source and load-time
// values, its handlers, the About section's password, and the Support command.
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/json/json_reader.h"
#include "base/strings/utf_string_conversions.h"
#include "base/time/time.h"
#include "base/values.h"
#include "chrome/app/chrome_command_ids.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/browser_command_controller.h"
#include "chrome/browser/ui/browser_list.h"
#include "chrome/browser/ui/tabs/tab_strip_model.h"
#include "chrome/browser/ui/webui/settings/about_handler.h"
#include "chrome/browser/ui/webui/settings/settings_ui.h"
#include "chrome/browser/ui/webui/version/version_ui.h"
#include "chrome/test/base/testing_profile.h"
#include "content/public/browser/navigation_controller.h"
#include "content/public/browser/web_contents.h"
#include "content/public/browser/web_ui.h"
#include "content/public/browser/web_ui_url_loader_factory.h"
#include "content/public/browser/webui_config_map.h"
#include "content/public/test/navigation_simulator.h"
#include "content/public/test/test_renderer_host.h"
#include "gtest/gtest.h"
#include "ui/base/l10n/l10n_util.h"
#include "ui/base/resource/resource_bundle.h"
#include "url/gurl.h"
#include "zelk/buildflags/product_settings.h"
#include "zelk/config.h"
#include "zelk/configuration_manager.h"
#include "zelk/devtools_password.h"
#include "zelk/grit/zelk_settings_resources.h"
#include "zelk/grit/zelk_strings.h"
#include "zelk/support_info.h"
#include "zelk/test/internet_blocked_page_stand_in.h"
#include "zelk/test/secure_access_test_base.h"

namespace zelk {
namespace {

base::Value::List Args(const std::string& json) {
  std::optional<base::Value> list = base::JSONReader::Read(json);
  CHECK(list && list->is_list()) << json;
  return std::move(*list).TakeList();
}

class SettingsPageTest : public test::SecureAccessTestBase {
 protected:
  void TearDown() override {
    tabs_.clear();
    BrowserList::GetInstance()->CloseAllBrowsers();
    SecureAccessTestBase::TearDown();
  }

  content::WebContents* OpenPage(const std::string& url,
                                 Profile* profile = nullptr) {
    tabs_.push_back(CreateTab(profile));
    content::NavigationSimulator::NavigateAndCommitFromBrowser(
        tabs_.back().get(), GURL(url));
    RunUntilIdle();
    return tabs_.back().get();
  }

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

  void Send(content::WebContents* tab,
            const std::string& message,
            const std::string& args) {
    tab->GetWebUI()->ProcessWebUIMessage(tab->GetLastCommittedURL(), message,
                                         Args(args));
  }

  std::vector<std::string> Scripts(content::WebContents* tab) {
    std::vector<std::string> scripts;
    for (const std::u16string& script :
         content::RenderFrameHostTester::For(tab->GetPrimaryMainFrame())
             ->GetExecutedJavaScript()) {
      scripts.push_back(base::UTF16ToUTF8(script));
    }
    return scripts;
  }

  std::vector<std::unique_ptr<content::WebContents>> tabs_;
};

TEST_F(SettingsPageTest, RegisteredAndServedAtEveryRoute) {
  auto& map = content::WebUIConfigMap::GetInstance();
  EXPECT_TRUE(dynamic_cast<settings::SettingsUIConfig*>(
      map.GetConfig(profile(), GURL("chrome://settings/support"))));
  EXPECT_TRUE(dynamic_cast<VersionUIConfig*>(
      map.GetConfig(profile(), GURL("chrome://version/"))));

  OpenPage("chrome://settings/support");
  const ui::ResourceBundle& bundle = ui::ResourceBundle::GetSharedInstance();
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
    EXPECT_FALSE(served->data.empty());
    EXPECT_EQ(served->data, bundle.GetRawDataResource(c.id));
  }
}

TEST_F(SettingsPageTest, HandlersInOrder) {
  content::WebContents* tab = OpenPage("chrome://settings/");
  auto* handlers = tab->GetWebUI()->GetHandlersForTesting();
  ASSERT_EQ(handlers->size(), 2u);
  EXPECT_TRUE(dynamic_cast<settings::AboutHandler*>((*handlers)[0].get()));
  EXPECT_TRUE(dynamic_cast<zelk::SupportInfoHandler*>((*handlers)[1].get()));
}

TEST_F(SettingsPageTest, LoadTimeValues) {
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
    EXPECT_FALSE(data.FindString(key)->empty());
    EXPECT_EQ(*data.FindString(key), l10n_util::GetStringUTF8(id));
  }
  EXPECT_EQ(*data.FindString("aboutBrowserVersion"),
            base::UTF16ToUTF8(VersionUI::GetAnnotatedVersionStringForUi()));
  EXPECT_EQ(*data.FindString("supportPageTitle"), "Support");
  EXPECT_EQ(*data.FindString("zelkUserIdentity"), "ann@acme.example");
  EXPECT_EQ(*data.FindString("zelkAccountName"), "<i>Acme</i>");
  EXPECT_EQ(*data.FindString("zelkConnectivityStatus"), "Connected");
  EXPECT_EQ(*data.FindString("zelkConnectedPop"), "---");
  EXPECT_EQ(*data.FindString("zelkLastLogin"), "---");
  EXPECT_EQ(*data.FindString("zelkLastActive"), "---");
  EXPECT_EQ(*data.FindString("zelkLastSync"), "yesterday");
}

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
  LoadConfig(base::Value::Dict());
  const base::Time now = base::Time::Now();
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
    config->set_devtools_enabled_for_session(false);
    log().Clear();
    // The first message of a fresh page: answered without an earlier ready.
    content::WebContents* tab = OpenPage("chrome://settings/help");
    base::Value::List list;
    list.Append("cb-1");
    list.Append(c.password);
    tab->GetWebUI()->ProcessWebUIMessage(tab->GetLastCommittedURL(),
                                         "validateDevToolsPassword",
                                         std::move(list));
    EXPECT_EQ(Scripts(tab), std::vector<std::string>{
                                std::string("cr.webUIResponse(\"cb-1\",true,") +
                                (c.enabled ? "true" : "false") + ");"});
    EXPECT_EQ(config->devtools_enabled_for_session(), c.enabled);
    EXPECT_EQ(log().Contains("DevTools enabled via About page password"),
              c.enabled);
    EXPECT_TRUE(log().Messages("ERROR").empty());
  }
}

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
            std::vector<std::string>{"cr.webUIResponse(\"cb-1\",true,false);"});
  EXPECT_TRUE(log().Has("ERROR",
                        "AboutHandler::HandleValidateDevToolsPassword() - No "
                        "configuration/profile available, cannot enable "
                        "DevTools"));
}

TEST_F(SettingsPageTest, DevToolsPasswordOfAnotherShapeIsRefused) {
  LoadConfig(base::Value::Dict());
  content::WebContents* tab = OpenPage("chrome://settings/help");
  const std::string valid = zelk::compute_devtools_password(base::Time::Now());
  for (const std::string& args :
       {std::string("[]"), std::string("[\"cb\"]"),
        "[\"cb\", \"" + valid + "\", \"extra\"]", "[7, \"" + valid + "\"]",
        std::string("[\"cb\", 12345]")}) {
    SCOPED_TRACE(args);
    log().Clear();
    Send(tab, "validateDevToolsPassword", args);
    EXPECT_TRUE(log().Contains("Refused \"validateDevToolsPassword\""));
  }
  EXPECT_TRUE(Scripts(tab).empty());
  EXPECT_FALSE(zelk::ConfigurationManager::get_config(profile())
                   ->devtools_enabled_for_session());
}

TEST_F(SettingsPageTest, PlatformAboutMessages) {
  content::WebContents* tab = OpenPage("chrome://settings/help");
  Send(tab, "aboutPageReady", "[]");
  Send(tab, "refreshUpdateStatus", "[]");
  Send(tab, "openFeedbackDialog", "[]");
  EXPECT_EQ(Scripts(tab),
            std::vector<std::string>{
                "cr.webUIListenerCallback(\"update-status-changed\","
                "{\"message\":\"\",\"progress\":0,\"status\":\"disabled\"});"});
  // The help link opens the help page of the settings entry point, the
  // support page while the profile has a configuration.
  LoadConfig(base::Value::Dict());
  Send(tab, "openHelpPage", "[]");
  RunUntilIdle();
  ASSERT_EQ(BrowserList::GetInstance()->size(), 1u);
  Browser* opened = BrowserList::GetInstance()->browsers().front();
  EXPECT_EQ(
      opened->tab_strip_model()->GetActiveWebContents()->GetLastCommittedURL(),
      GURL(zelk::kZelkSupportPageURL));
}

TEST_F(SettingsPageTest, SupportCommandOpensTheSupportSubPage) {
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
  BrowserList::GetInstance()->CloseAllBrowsers();

  Browser* browser = Browser::Create(Browser::CreateParams(profile(), true));
  TabStripModel* tabs = browser->tab_strip_model();
  EXPECT_TRUE(browser->command_controller()->ExecuteCommand(IDC_SUPPORT_MENU));
  RunUntilIdle();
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
  EXPECT_EQ(popup->tab_strip_model()->count(), 0);
  EXPECT_EQ(tabs->count(), 1);
  EXPECT_EQ(settings->GetLastCommittedURL(), GURL("chrome://settings/"));
}

}  // namespace
}  // namespace zelk
