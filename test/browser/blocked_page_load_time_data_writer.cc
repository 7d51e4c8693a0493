// Builds the blocked page in the browser, through the real throttle, reloader
// and zelk::InternetBlockedUI, for a few situations, and writes the load-time
// data its "strings.js" serves (the JSON after "loadTimeData.data = ") into
// one file per situation, for the page test in a real browser.
//
//   blocked_page_load_time_data_writer --out=DIR [--empty-images]
//
// With --empty-images the page's two images are empty resources, so the
// browser leaves the background out and hands the fallback icon over; only the
// situation for that runs then.
#include <cstring>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "base/check.h"
#include "base/files/file_path.h"
#include "base/files/file_util.h"
#include "base/values.h"
#include "content/public/browser/web_contents.h"
#include "content/public/browser/web_ui_url_loader_factory.h"
#include "content/public/test/navigation_simulator.h"
#include "gtest/gtest.h"
#include "net/base/url_util.h"
#include "ui/base/resource/data_pack.h"
#include "ui/base/resource/resource_bundle.h"
#include "url/gurl.h"
#include "zelk/grit/zelk_internet_blocked_resources.h"
#include "zelk/internet_blocked_url.h"
#include "zelk/test/internet_blocked_page_stand_in.h"
#include "zelk/test/secure_access_test_base.h"

namespace {

std::string g_out_dir;
bool g_empty_images = false;

// Shadows the page's images: the pack added first serves an identifier.
constexpr ui::DataPackEntry kEmptyImages[] = {
    {IDR_ZELK_PAGE_ICON_PNG, ""},
    {IDR_ZELK_WELCOME_BACKGROUND_PNG, ""},
};

class BlockedPageLoadTimeData : public zelk::test::SecureAccessTestBase {
 protected:
  void SetUp() override {
    zelk::test::SecureAccessTestBase::SetUp();
    // The pages stay where they are: no script takes the tab back.
    zelk::test::InternetBlockedPageStandIn::Unregister();
  }

  // Blocks a typed navigation to `url` in `tab`; the blocked page loads.
  void Block(content::WebContents* tab, const GURL& url) {
    auto simulator =
        content::NavigationSimulator::CreateBrowserInitiated(url, tab);
    simulator->Start();
    simulator->Commit();  // the platform's error page, before the blocked page
    RunUntilIdle();
    ASSERT_TRUE(zelk::IsInternetBlockedPageURL(tab->GetLastCommittedURL()));
  }

  // The served strings.js's load-time data of the page `tab` shows, written
  // to `name` in the output folder.
  base::Value::Dict Write(content::WebContents* tab, const std::string& name) {
    const std::optional<content::WebUIResource> strings =
        content::FetchWebUIResource(
            tab->GetBrowserContext(),
            GURL(std::string(zelk::kZelkInternetBlockedURL) + "strings.js"));
    CHECK(strings);
    const std::string prefix = "loadTimeData.data = ";
    const size_t start = strings->data.rfind(prefix);
    CHECK_NE(start, std::string::npos);
    std::string json = strings->data.substr(start + prefix.size());
    CHECK(json.ends_with(";\n"));
    json.resize(json.size() - 2);
    std::ofstream out(g_out_dir + "/" + name,
                      std::ios::binary | std::ios::trunc);
    out << json << "\n";
    CHECK(out.good()) << name;
    std::optional<base::Value::Dict> data =
        zelk::test::ParseStringsJs(strings->data);
    CHECK(data);
    return std::move(*data);
  }
};

// Markup and quotes in both outside values; the page must show them as text.
TEST_F(BlockedPageLoadTimeData, HostileUserIdle) {
  const std::string user =
      "ann\"o'neil<img src=x onerror=window.__injected=3>@example.com";
  const std::string blocked_url =
      "https://shop.example.com/search?q=\"><img src=x "
      "onerror=\"window.__injected=1\">&sort='price'#<script>window.__"
      "injected=2</script>";
  base::Value::Dict data;
  data.Set("connected", false);
  data.Set("username", user);
  LoadConfig(std::move(data));
  auto tab = CreateTab();
  ASSERT_TRUE(content::NavigationSimulator::NavigateAndCommitFromBrowser(
      tab.get(), net::AppendQueryParameter(GURL(zelk::kZelkInternetBlockedURL),
                                           "blockedUrl", blocked_url)));
  const base::Value::Dict written =
      Write(tab.get(), "built_hostile_user_idle.json");
  EXPECT_EQ(*written.FindString("userIdentifier"), user);
  EXPECT_EQ(*written.FindString("blockedUrl"), blocked_url);
  EXPECT_EQ(*written.FindString("connectButtonInitialState"), "idle");
}

TEST_F(BlockedPageLoadTimeData, NoUserConnecting) {
  base::Value::Dict data;
  data.Set("connected", false);
  data.Set("userIsConnecting", true);
  LoadConfig(std::move(data));
  auto tab = CreateTab();
  Block(tab.get(),
        GURL("https://intranet.example.org/reports?id=42&view=full"));
  const base::Value::Dict written =
      Write(tab.get(), "built_no_user_connecting.json");
  EXPECT_EQ(written.FindBool("hasUser"), false);
  EXPECT_EQ(*written.FindString("connectButtonInitialState"), "connecting");
  EXPECT_EQ(*written.FindString("blockedUrl"),
            "https://intranet.example.org/reports?id=42&view=full");
}

// A blocked tab on the blocked page when the user connects: the reloader loads
// the page again, and the new page starts by going back.
TEST_F(BlockedPageLoadTimeData, ConnectedRedirecting) {
  base::Value::Dict data;
  data.Set("connected", false);
  data.Set("userEmail", "ann.smith@example.com");
  LoadConfig(std::move(data));
  auto tab = CreateTab();
  Block(tab.get(), GURL("https://news.example.net/world/today?edition=en"));
  SetConnected(true);
  RunUntilIdle();
  ASSERT_TRUE(zelk::IsInternetBlockedPageURL(tab->GetLastCommittedURL()));
  const base::Value::Dict written =
      Write(tab.get(), "built_connected_redirecting.json");
  EXPECT_EQ(*written.FindString("userIdentifier"), "ann.smith@example.com");
  EXPECT_EQ(*written.FindString("connectButtonInitialState"), "redirecting");
}

TEST_F(BlockedPageLoadTimeData, EmptyImagesFallbackIconIdle) {
  base::Value::Dict data;
  data.Set("connected", false);
  LoadConfig(std::move(data));
  auto tab = CreateTab();
  Block(tab.get(),
        GURL("https://intranet.example.org/reports?id=42&view=full"));
  const base::Value::Dict written =
      Write(tab.get(), "built_no_user_fallback_icon_idle.json");
  EXPECT_FALSE(written.contains("welcomeBackgroundImage"));
  EXPECT_EQ(*written.FindString("pageIcon"),
            ui::ResourceBundle::GetSharedInstance().GetRawDataResource(
                IDR_ZELK_PAGE_ICON_FALLBACK_SVG));
}

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], "--out=", 6) == 0) {
      g_out_dir = argv[i] + 6;
    } else if (std::strcmp(argv[i], "--empty-images") == 0) {
      g_empty_images = true;
    }
  }
  if (g_out_dir.empty()) {
    fprintf(stderr, "usage: %s --out=DIR [--empty-images]\n", argv[0]);
    return 2;
  }
  CHECK(base::CreateDirectory(base::FilePath(g_out_dir))) << g_out_dir;
  if (g_empty_images) {
    ui::ResourceBundle::GetSharedInstance().AddDataPackFromEntries(
        kEmptyImages);
    GTEST_FLAG_SET(filter, "*EmptyImages*");
  } else {
    GTEST_FLAG_SET(filter, "-*EmptyImages*");
  }
  return RUN_ALL_TESTS();
}
