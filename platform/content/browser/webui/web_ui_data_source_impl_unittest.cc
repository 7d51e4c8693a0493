/*
 * Tests WebUI data sources from registration to response, through the same URL fetch that resolves
 * the context, the host and the path. The fixture loads small packs with known contents into the
 * shared resource bundle, so the expected bytes can be written out in full. The tests cover the
 * choice between listed paths and the default, the exact text of "strings.js", and the replacement
 * of a source under a name in use.
 */
#include "content/browser/webui/web_ui_data_source_impl.h"

#include <optional>
#include <span>
#include <string>

#include "content/public/browser/web_ui_data_source.h"
#include "content/public/browser/web_ui_url_loader_factory.h"
#include "content/public/test/browser_task_environment.h"
#include "content/public/test/test_browser_context.h"
#include "gtest/gtest.h"
#include "ui/base/resource/resource_bundle.h"
#include "ui/webui/resources/grit/webui_resources.h"
#include "url/gurl.h"

namespace content {
namespace {

constexpr int kMarkupId = 61001;
constexpr int kScriptId = 61002;
// Deliberately absent from both packs below, to reach the case of a listed path without a
// resource.
constexpr int kMissingId = 61003;
constexpr int kMessageId = 61010;

const ui::DataPackEntry kTestPack[] = {
    {kMarkupId, "<!doctype html><title>page</title>"},
    {kScriptId, "console.log(1);"},
};
// The message holds curly quotes as UTF-8 bytes. A hex escape runs on through following hex
// digits, so the letter after \x9C must not be one; "w" is not.
const ui::DataPackEntry kTestLocalePack[] = {
    {kMessageId, "Connect to \xE2\x80\x9Cwork\xE2\x80\x9D"},
};

class WebUIDataSourceImplTest : public testing::Test {
 protected:
  // The bundle is shared by the process while the fixture is built anew for each test, so the same
  // packs may be added repeatedly. The WebUI pack supplies the library script that "strings.js"
  // starts with.
  void SetUp() override {
    ui::ResourceBundle& bundle = ui::ResourceBundle::GetSharedInstance();
    bundle.AddDataPackFromEntries(kTestPack);
    bundle.AddLocaleDataPackFromEntries(kTestLocalePack);
    bundle.AddDataPackFromEntries(
        std::span(kWebuiResourcesPack, kWebuiResourcesPackSize));
  }

  std::optional<WebUIResource> Fetch(const std::string& url) {
    return FetchWebUIResource(&context_, GURL(url));
  }

  BrowserTaskEnvironment task_environment_;
  // Owns the registered sources through its user data, so each test starts with none.
  TestBrowserContext context_;
};

TEST_F(WebUIDataSourceImplTest, ServesItsPathsAndTheDefaultResourceElsewhere) {
  WebUIDataSource* source = WebUIDataSource::CreateAndAdd(&context_, "page");
  EXPECT_EQ(source->GetSource(), "page");
  source->AddResourcePath("page.js", kScriptId);
  source->AddResourcePath("gone.css", kMissingId);

  // Without a default resource only the paths are served.
  EXPECT_FALSE(Fetch("chrome://page/"));
  // Set after the source was registered and already asked once; the next request sees it.
  source->SetDefaultResource(kMarkupId);

  // An empty `data` means that nothing is served, and then `mime_type` is not compared.
  struct Case {
    const char* url;
    std::optional<std::string> data;
    const char* mime_type;
  } cases[] = {
      {"chrome://page/", "<!doctype html><title>page</title>",
       "text/html; charset=utf-8"},
      {"chrome://page/?blockedUrl=https%3A%2F%2Fa.test%2F",
       "<!doctype html><title>page</title>", "text/html; charset=utf-8"},
      {"chrome://page/page.js", "console.log(1);",
       "text/javascript; charset=utf-8"},
      {"chrome://page/page.js?v=2#x", "console.log(1);",
       "text/javascript; charset=utf-8"},
      // A path the source does not list is the page itself, as for a
      // single-page app.
      {"chrome://page/some/route", "<!doctype html><title>page</title>",
       "text/html; charset=utf-8"},
      // A listed path whose resource no pack holds serves nothing.
      {"chrome://page/gone.css", std::nullopt, ""},
      // Not served: another host, another scheme, or strings.js before
      // UseStringsJs.
      {"chrome://other/", std::nullopt, ""},
      {"https://page/", std::nullopt, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    std::optional<WebUIResource> resource = Fetch(c.url);
    // Fatal, so that the expected data is not dereferenced below when it is empty.
    ASSERT_EQ(resource.has_value(), c.data.has_value());
    if (resource) {
      EXPECT_EQ(resource->data, *c.data);
      EXPECT_EQ(resource->mime_type, c.mime_type);
    }
  }
  // UseStringsJs was not called, so this is just an unlisted path and gets the default markup.
  EXPECT_EQ(Fetch("chrome://page/strings.js")->data,
            "<!doctype html><title>page</title>");

  // Sources belong to their context.
  TestBrowserContext other_context;
  // The same URL in another context reaches a backend of its own, which has no source named
  // "page".
  EXPECT_FALSE(FetchWebUIResource(&other_context, GURL("chrome://page/")));
}

TEST_F(WebUIDataSourceImplTest, StringsJsIsTheLoadTimeDataScriptWithTheValues) {
  WebUIDataSource* source = WebUIDataSource::CreateAndAdd(&context_, "page");
  source->UseStringsJs();
  source->AddString("pageTitle", u"Blocked \"here\"");
  // The value contains a closing script tag, to check how the JSON writer treats "<".
  source->AddString("blockedUrl", "https://a.test/?q=1 2&r=</script>");
  source->AddLocalizedString("connectButtonText", kMessageId);
  source->AddBoolean("hasUser", false);
  source->AddInteger("count", 3);
  // A later value of a key replaces the earlier one.
  source->AddInteger("count", 4);

  std::optional<WebUIResource> strings = Fetch("chrome://page/strings.js");
  ASSERT_TRUE(strings);
  EXPECT_EQ(strings->mime_type, "text/javascript; charset=utf-8");
  // Fetched from the bundle rather than written out, so the test does not depend on the library's
  // text. The check that it is not empty keeps the comparison below meaningful.
  std::string load_time_data(
      ui::ResourceBundle::GetSharedInstance().GetRawDataResource(
          IDR_WEBUI_JS_LOAD_TIME_DATA_JS));
  ASSERT_FALSE(load_time_data.empty());
  EXPECT_EQ(
      strings->data,
      load_time_data +
          "loadTimeData.data = "
          "{\"blockedUrl\":\"https://a.test/?q=1 2&r=\\u003C/script>\","
          "\"connectButtonText\":\"Connect to \xE2\x80\x9Cwork\xE2\x80\x9D\","
          "\"count\":4,\"hasUser\":false,"
          "\"pageTitle\":\"Blocked \\\"here\\\"\"};\n");
  // The cast reaches the implementation's accessor, which returns the number itself rather than
  // its JSON text.
  EXPECT_EQ(
      static_cast<WebUIDataSourceImpl*>(source)->GetLocalizedStrings().FindInt(
          "count"),
      4);
}

TEST_F(WebUIDataSourceImplTest, ANewSourceOfTheSameNameReplacesTheOld) {
  WebUIDataSource* first = WebUIDataSource::CreateAndAdd(&context_, "page");
  first->UseStringsJs();
  first->AddString("which", "first");
  // The first source leaves the map here, but its deletion is only posted to the current sequence,
  // so `first` still points to a live object.
  WebUIDataSource* second = WebUIDataSource::CreateAndAdd(&context_, "page");
  second->UseStringsJs();
  second->AddString("which", "second");
  // The replaced source stays usable until the current task ends.
  first->AddString("late", "ignored");
  EXPECT_EQ(first->GetSource(), "page");

  std::string strings = Fetch("chrome://page/strings.js")->data;
  // Matching the complete object shows that neither "first" nor the late value reached the new
  // source.
  EXPECT_NE(strings.find("{\"which\":\"second\"}"), std::string::npos);
  // Runs the posted deletion; `first` dangles from here on and must not be used. Fetching again
  // shows that the new source is unaffected.
  task_environment_.RunUntilIdle();
  EXPECT_EQ(Fetch("chrome://page/strings.js")->data, strings);
}

}  // namespace
}  // namespace content
