/*
 * Runs LoadServedBlockedPage() against an in-memory map of served files. ServedFiles starts as a
 * complete page that loads; a test replaces or removes one file and checks the reason returned.
 * The load-time values are compared as well: equal to the input on success, untouched on failure.
 */
#include "shell/stand_in_blocked_page.h"

#include <map>
#include <optional>
#include <string>

#include "base/functional/bind.h"
#include "base/json/json_writer.h"
#include "base/values.h"
#include "gmock/gmock.h"
#include "gtest/gtest.h"
#include "url/gurl.h"

namespace zelk::shell {
namespace {

using ::testing::HasSubstr;

// The document is stored under this text and looked up by GURL's spec(), so it has to be spelled
// in canonical form. The query is part of that key but drops out when "page.css" is resolved
// against it.
constexpr char kPageUrl[] =
    "chrome://zelk-internet-blocked/?blockedUrl=https%3A%2F%2Fa.example%2F";
// The types carry a parameter, so the page loads only if MimeTypeIs() cuts it off.
constexpr char kMarkupType[] = "text/html; charset=utf-8";
constexpr char kScriptType[] = "text/javascript; charset=utf-8";
constexpr char kStyleType[] = "text/css; charset=utf-8";
constexpr char kLoadTimeDataScript[] =
    "(function() { window.loadTimeData = {}; })();\n";

// Shows a double-quoted, a single-quoted and an unquoted value. ServedFiles has no "retired.js",
// so the page loads only if the comment is skipped to its "-->", past the '>' characters inside
// it.
constexpr char kMarkup[] = R"(<!doctype html>
<html><head>
  <link rel="stylesheet" href="page.css">
  <!-- <p>Retired:</p> <script src="retired.js"></script> -->
</head><body>
  <script src='strings.js'></script>
  <script src=page.js></script>
</body></html>
)";

// "userIdentifier" and "welcomeBackgroundImage" are left out, which checks that the loader accepts
// their absence.
base::Value::Dict GoodData() {
  base::Value::Dict data;
  data.Set("pageTitle", "Connect");
  data.Set("pageMessage", "Not connected.");
  data.Set("blockedUrl", "https://a.example/");
  data.Set("connectButtonText", "Connect");
  data.Set("hasUser", false);
  data.Set("connectButtonConnectingText", "Connecting");
  data.Set("connectButtonRedirectingText", "Going back");
  data.Set("connectButtonInitialState", "idle");
  data.Set("pageIcon", "<svg></svg>");
  return data;
}

// Follows the order ReadLoadTimeData() needs: definition, assignment, JSON. The closing ";\n" is
// there for it to trim.
std::string StringsJs(const base::Value::Dict& data) {
  std::string json;
  base::JSONWriter::Write(data, &json);
  return kLoadTimeDataScript + std::string("loadTimeData.data = ") + json +
         ";\n";
}

// What a data source serves, by URL; anything else is not served.
class ServedFiles {
 public:
  ServedFiles() {
    Serve(kPageUrl, kMarkup, kMarkupType);
    Serve("chrome://zelk-internet-blocked/page.css", "body {}", kStyleType);
    Serve("chrome://zelk-internet-blocked/page.js", "void 0;", kScriptType);
    Serve("chrome://zelk-internet-blocked/strings.js", StringsJs(GoodData()),
          kScriptType);
  }

  void Serve(const std::string& url,
             const std::string& data,
             const std::string& mime_type) {
    // Overwrites an existing entry, which is how a test alters one file of the good page.
    files_[url] = content::WebUIResource{data, mime_type};
  }
  void Remove(const std::string& url) { files_.erase(url); }

  std::string Load(base::Value::Dict* data) const {
    return LoadServedBlockedPage(
        GURL(kPageUrl),
        base::BindRepeating(
            [](const ServedFiles* served,
               const GURL& url) -> std::optional<content::WebUIResource> {
              auto it = served->files_.find(url.spec());
              if (it == served->files_.end()) {
                return std::nullopt;
              }
              // Returns a copy: the loader moves the text out of its result, and the map has to
              // stay whole.
              return it->second;
            },
            base::Unretained(this)),
        data);
  }

 private:
  std::map<std::string, content::WebUIResource> files_;
};

TEST(StandInBlockedPageTest, LoadsWhatTheMarkupNamesAndReadsTheValues) {
  ServedFiles served;
  base::Value::Dict data;
  EXPECT_EQ(served.Load(&data), "");
  // Holds only if the values survive the way to JSON and back with none lost or added.
  EXPECT_EQ(data, GoodData());
}

// Each situation in which the real page would not load, or would show a
// blank card: the reason names what is wrong.
TEST(StandInBlockedPageTest, RefusesAPageThatWouldNotShow) {
  const std::string strings_url = "chrome://zelk-internet-blocked/strings.js";
  // This helper and the next build a strings.js that differs from the good one in a single value.
  const auto with = [](const char* key, base::Value value) {
    base::Value::Dict data = GoodData();
    data.Set(key, std::move(value));
    return StringsJs(data);
  };
  const auto without = [](const char* key) {
    base::Value::Dict data = GoodData();
    data.Remove(key);
    return StringsJs(data);
  };
  // One change to the good page: the file at `url` is replaced, or removed when `data` is none.
  // `error` is a part of the expected reason.
  struct Case {
    const char* name;
    std::string url;
    std::optional<std::string> data;  // none: not served
    std::string mime_type;
    const char* error;
  };
  // "pageIcon" appears twice because two checks cover it: absent, it passes the optional-text loop
  // and fails as "missing or empty"; as the number 3 it already fails as "not text".
  const Case kCases[] = {
      {"no markup", kPageUrl, std::nullopt, "", "document"},
      {"markup as text", kPageUrl, kMarkup, "text/plain", "not as markup"},
      {"no stylesheet", "chrome://zelk-internet-blocked/page.css", std::nullopt,
       "", "stylesheet \"page.css\" is not served"},
      // A path the data source does not know gets its default resource.
      {"stylesheet is the markup", "chrome://zelk-internet-blocked/page.css",
       kMarkup, kMarkupType, "served as \"text/html"},
      {"no script", "chrome://zelk-internet-blocked/page.js", std::nullopt, "",
       "script \"page.js\" is not served"},
      {"no loadTimeData", strings_url,
       "loadTimeData.data = " + std::string("{}") + ";\n", kScriptType,
       "lacks the platform's load-time-data script"},
      {"no data", strings_url, kLoadTimeDataScript, kScriptType,
       "sets no load-time data"},
      {"data not an object", strings_url,
       kLoadTimeDataScript + std::string("loadTimeData.data = [];\n"),
       kScriptType, "no JSON object"},
      {"empty title", strings_url, with("pageTitle", base::Value("")),
       kScriptType, "\"pageTitle\" is missing or empty"},
      {"empty label", strings_url,
       with("connectButtonRedirectingText", base::Value("")), kScriptType,
       "\"connectButtonRedirectingText\" is missing or empty"},
      {"no icon", strings_url, without("pageIcon"), kScriptType,
       "\"pageIcon\" is missing or empty"},
      {"icon not text", strings_url, with("pageIcon", base::Value(3)),
       kScriptType, "\"pageIcon\" is not text"},
      {"no blocked URL", strings_url, without("blockedUrl"), kScriptType,
       "\"blockedUrl\" is missing or not text"},
      {"hasUser as text", strings_url, with("hasUser", base::Value("true")),
       kScriptType, "\"hasUser\" is missing or not a boolean"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // A new set for each case keeps one case's change out of the next.
    ServedFiles served;
    if (c.data) {
      served.Serve(c.url, *c.data, c.mime_type);
    } else {
      served.Remove(c.url);
    }
    base::Value::Dict data;
    EXPECT_THAT(served.Load(&data), HasSubstr(c.error));
    // Also covers the cases where the JSON parses and a later check refuses a value.
    EXPECT_TRUE(data.empty());
  }
}

TEST(StandInBlockedPageTest, NeedsTheMarkupToLoadStringsJs) {
  ServedFiles served;
  // "page.js" is served, so every fetch succeeds and the load fails only at the end. The
  // strings.js in the map does not help, as the markup does not name it.
  served.Serve(kPageUrl, "<script src=\"page.js\"></script>", kMarkupType);
  base::Value::Dict data;
  EXPECT_THAT(served.Load(&data), HasSubstr("loads no strings.js"));
}

}  // namespace
}  // namespace zelk::shell
