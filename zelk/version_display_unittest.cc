#include "chrome/browser/ui/webui/version/version_ui.h"

#include <memory>
#include <optional>
#include <string>

#include "base/strings/utf_string_conversions.h"
#include "base/values.h"
#include "chrome/browser/profiles/profile.h"
#include "content/public/browser/web_contents.h"
#include "content/public/browser/web_ui_url_loader_factory.h"
#include "content/public/test/navigation_simulator.h"
#include "gtest/gtest.h"
#include "url/gurl.h"
#include "zelk/test/internet_blocked_page_stand_in.h"
#include "zelk/test/secure_access_test_base.h"

namespace {

using VersionUITest = zelk::test::SecureAccessTestBase;

TEST_F(VersionUITest, PageShowsTheProductVersionBeforeThePlatforms) {
  std::unique_ptr<content::WebContents> tab = CreateTab();
  content::NavigationSimulator::NavigateAndCommitFromBrowser(
      tab.get(), GURL("chrome://version/"));
  std::optional<content::WebUIResource> strings = content::FetchWebUIResource(
      profile(), GURL("chrome://version/strings.js"));
  // Fatal, because the next statement dereferences the optional.
  ASSERT_TRUE(strings);
  std::optional<base::Value::Dict> data =
      zelk::test::ParseStringsJs(strings->data);
  ASSERT_TRUE(data);
  EXPECT_EQ(*data->FindString("version"), "1.1.0.50 (148.0.7778.0)");
  EXPECT_EQ(*data->FindString("version_suffix"), "");
  EXPECT_EQ(*data->FindString("version_modifier"),
            base::UTF16ToUTF8(VersionUI::GetChannelName()));
  EXPECT_EQ(*data->FindString("official"),
            base::UTF16ToUTF8(VersionUI::GetBuildTypeLabel()));
  EXPECT_EQ(*data->FindString("version_processor_variation"),
            base::UTF16ToUTF8(VersionUI::GetProcessorVariationLabel()));
  EXPECT_EQ(*data->FindString("js_engine"), "V8");
  // Presence is enough here; the engine's version may be any string.
  ASSERT_TRUE(data->FindString("js_version"));
}

// $1 is the combined version, $2 adds nothing, $3 is the build type, $4 the channel and $5 the
// processor label.
TEST_F(VersionUITest, AboutSentenceFillsItsFiveValuesInOrder) {
  // The product's English sentence: "Version $1$2 ($3, $4) $5".
  EXPECT_EQ(VersionUI::GetAnnotatedVersionStringForUi(),
            u"Version 1.1.0.50 (148.0.7778.0) (" +
                VersionUI::GetBuildTypeLabel() + u", " +
                VersionUI::GetChannelName() + u") " +
                VersionUI::GetProcessorVariationLabel());
}

}  // namespace
