// The one blocked page the shipped resource packs cannot give: both images
// empty, so the browser leaves the background out and hands over the fallback
// icon. Builds that page in the browser, through the real throttle, reloader
// and zelk::InternetBlockedUI with empty image resources in front of the
// product's, loads it from what its data source serves as a renderer would
// (the shell's page stand-in does the walk), and writes every file it fetched,
// for the page test in a real browser:
//
//   blocked_page_empty_images_writer --out=FILE.json
//
// FILE.json: {"page_url": URL, "files": {PATH: {"mime_type", "base64"}}},
// PATH relative to the page's host, without the query ("" is the document).
#include <cstring>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "base/base64.h"
#include "base/check.h"
#include "base/files/file_path.h"
#include "base/files/file_util.h"
#include "base/functional/bind.h"
#include "base/json/json_writer.h"
#include "base/values.h"
#include "content/public/browser/web_contents.h"
#include "content/public/browser/web_ui_url_loader_factory.h"
#include "content/public/test/navigation_simulator.h"
#include "gtest/gtest.h"
#include "shell/stand_in_blocked_page.h"
#include "ui/base/resource/data_pack.h"
#include "ui/base/resource/resource_bundle.h"
#include "url/gurl.h"
#include "zelk/grit/zelk_internet_blocked_resources.h"
#include "zelk/internet_blocked_url.h"
#include "zelk/test/internet_blocked_page_stand_in.h"
#include "zelk/test/secure_access_test_base.h"

namespace {

std::string g_out_file;

// Shadows the page's images: the pack added first serves an identifier.
constexpr ui::DataPackEntry kEmptyImages[] = {
    {IDR_ZELK_PAGE_ICON_PNG, ""},
    {IDR_ZELK_WELCOME_BACKGROUND_PNG, ""},
};

class BlockedPageEmptyImages : public zelk::test::SecureAccessTestBase {
 protected:
  void SetUp() override {
    zelk::test::SecureAccessTestBase::SetUp();
    // The page stays where it is: no script takes the tab back.
    zelk::test::InternetBlockedPageStandIn::Unregister();
  }
};

TEST_F(BlockedPageEmptyImages, WritesThePageWithTheFallbackIcon) {
  base::Value::Dict data;
  data.Set("connected", false);
  LoadConfig(std::move(data));
  auto tab = CreateTab();
  auto simulator = content::NavigationSimulator::CreateBrowserInitiated(
      GURL("https://intranet.example.org/reports?id=42&view=full"), tab.get());
  simulator->Start();
  simulator->Commit();  // the platform's error page, before the blocked page
  RunUntilIdle();
  const GURL page_url = tab->GetLastCommittedURL();
  ASSERT_TRUE(zelk::IsInternetBlockedPageURL(page_url));

  base::Value::Dict files;
  base::Value::Dict load_time_data;
  const std::string error = zelk::shell::LoadServedBlockedPage(
      page_url,
      base::BindRepeating(
          [](content::WebContents* tab, base::Value::Dict* files,
             const GURL& url) {
            std::optional<content::WebUIResource> served =
                content::FetchWebUIResource(tab->GetBrowserContext(), url);
            if (served) {
              base::Value::Dict file;
              file.Set("mime_type", served->mime_type);
              file.Set("base64", base::Base64Encode(served->data));
              files->Set(std::string(url.path_piece().substr(1)),
                         std::move(file));
            }
            return served;
          },
          tab.get(), &files),
      &load_time_data);
  ASSERT_EQ(error, "");
  EXPECT_FALSE(load_time_data.contains("welcomeBackgroundImage"));
  EXPECT_EQ(*load_time_data.FindString("pageIcon"),
            ui::ResourceBundle::GetSharedInstance().GetRawDataResource(
                IDR_ZELK_PAGE_ICON_FALLBACK_SVG));

  base::Value::Dict page;
  page.Set("page_url", page_url.spec());
  page.Set("files", std::move(files));
  std::string json;
  ASSERT_TRUE(base::JSONWriter::Write(page, &json));
  std::ofstream out(g_out_file, std::ios::binary | std::ios::trunc);
  out << json << "\n";
  out.close();
  ASSERT_TRUE(out.good()) << g_out_file;
}

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], "--out=", 6) == 0) {
      g_out_file = argv[i] + 6;
    }
  }
  if (g_out_file.empty()) {
    fprintf(stderr, "usage: %s --out=FILE.json\n", argv[0]);
    return 2;
  }
  CHECK(base::CreateDirectory(base::FilePath(g_out_file).DirName()))
      << g_out_file;
  ui::ResourceBundle::GetSharedInstance().AddDataPackFromEntries(kEmptyImages);
  return RUN_ALL_TESTS();
}
