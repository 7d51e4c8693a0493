/*
 * Loads two internal pages and one web page in an off-the-record tab while the browser's own
 * content client is installed. Each internal page must end up with its own controller type, which
 * shows that the registered configs and the client work together. The client and the page configs
 * are process-wide state, so the test undoes both at its end.
 */
#include "chrome/browser/chrome_content_browser_client.h"

#include <memory>

#include "chrome/browser/ui/webui/chrome_web_ui_configs.h"
#include "chrome/browser/ui/webui/metrics_internals/metrics_internals_ui.h"
#include "chrome/browser/ui/webui/net_export_ui.h"
#include "chrome/test/base/testing_profile.h"
#include "content/public/browser/web_contents.h"
#include "content/public/browser/web_ui.h"
#include "content/public/browser/webui_config_map.h"
#include "content/public/common/content_client.h"
#include "content/public/test/browser_task_environment.h"
#include "content/public/test/navigation_simulator.h"
#include "gtest/gtest.h"
#include "url/gurl.h"
#include "url/origin.h"

namespace {

TEST(ChromeContentBrowserClientTest, BrowserPagesLoadWithTheBrowsersClient) {
  content::BrowserTaskEnvironment task_environment;
  // Zelk: the client serves profiles only, and gates a profile's browsing on
  // the secure-access connection; an off-the-record profile has no
  // configuration, so its pages load ungated.
  TestingProfile original;
  // The off-the-record profile hangs off `original`, which therefore has to outlive it and the
  // tab.
  Profile* context = TestingProfile::Builder().BuildIncognito(&original);
  ChromeContentBrowserClient client;
  // The previous client is kept for the end of the test, since `client` lives only on this stack.
  content::ContentBrowserClient* previous =
      content::SetBrowserClientForTesting(&client);
  RegisterChromeWebUIConfigs();

  auto tab = content::WebContents::Create(
      content::WebContents::CreateParams(context));
  content::NavigationSimulator::NavigateAndCommitFromBrowser(
      tab.get(), GURL("chrome://net-export/"));
  ASSERT_NE(tab->GetWebUI(), nullptr);
  EXPECT_NE(dynamic_cast<NetExportUI*>(tab->GetWebUI()->GetController()),
            nullptr);
  content::NavigationSimulator::NavigateAndCommitFromBrowser(
      tab.get(), GURL("chrome://metrics-internals/"));
  ASSERT_NE(tab->GetWebUI(), nullptr);
  EXPECT_NE(dynamic_cast<MetricsInternalsUI*>(tab->GetWebUI()->GetController()),
            nullptr);
  // An ordinary web address must commit as well, not just the browser's own pages.
  content::NavigationSimulator::NavigateAndCommitFromBrowser(
      tab.get(), GURL("https://a.test/"));
  EXPECT_EQ(tab->GetLastCommittedURL(), GURL("https://a.test/"));
  // The tab goes first, while the client and configs it was using are still in place.
  tab.reset();

  content::WebUIConfigMap& map = content::WebUIConfigMap::GetInstance();
  for (const char* page :
       {"chrome://net-export", "chrome://metrics-internals"}) {
    // RemoveConfig hands back the config it removed, so a non-null result also proves the page was
    // registered.
    EXPECT_NE(map.RemoveConfig(url::Origin::Create(GURL(page))), nullptr);
  }
  content::SetBrowserClientForTesting(previous);
}

}  // namespace
