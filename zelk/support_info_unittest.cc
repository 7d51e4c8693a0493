/*
 * Checks the texts built from given extension data, then the handler's life on a page: one answer
 * per request, one event per followed key, silence once the script is disallowed and new
 * subscriptions at the next request. A test loads JSON as profile data, opens a page with
 * OpenPage, sends messages with Request, changes the data with WriteStorageOf and looks at the
 * page calls with TakeCalls. OpenPage has to come first, as it creates the web UI that the other
 * page helpers use. TakeCalls also empties the record, so each step sees only its own calls.
 */
#include "zelk/support_info.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/json/json_reader.h"
#include "base/values.h"
#include "chrome/test/base/testing_profile.h"
#include "content/public/browser/web_contents.h"
#include "content/public/test/test_web_ui.h"
#include "gtest/gtest.h"
#include "url/gurl.h"
#include "zelk/test/secure_access_test_base.h"

namespace zelk {
namespace {

// The handler with the platform's disallow step reachable, as the page's end
// reaches it.
class TestSupportInfoHandler : public SupportInfoHandler {
 public:
  using content::WebUIMessageHandler::DisallowJavascript;
  using SupportInfoHandler::SupportInfoHandler;
};

// Malformed JSON stops the test process and prints the text, so a typing mistake in a test's data
// cannot pass for a wrong result.
base::Value::Dict Json(const std::string& json) {
  std::optional<base::Value::Dict> dict = base::JSONReader::ReadDict(json);
  CHECK(dict) << json;
  return std::move(*dict);
}

// The web UI is declared after the tab and so destroyed before it, because it holds a plain
// pointer to the tab's contents.
class SupportInfoTest : public test::SecureAccessTestBase {
 protected:
  // A page of `profile` (the last-used one by default) with its handler.
  TestSupportInfoHandler* OpenPage(Profile* profile = nullptr) {
    tab_ = CreateTab(profile);
    web_ui_ = std::make_unique<content::TestWebUI>();
    web_ui_->set_web_contents(tab_.get());
    // The parameter hides the fixture's method of the same name, hence the explicit "this".
    auto handler = std::make_unique<TestSupportInfoHandler>(
        profile ? profile : this->profile());
    // Taken before the move. The web UI owns the handler from then on, so the pointer is good only
    // until web_ui_ is reset.
    TestSupportInfoHandler* raw = handler.get();
    web_ui_->AddMessageHandler(std::move(handler));
    return raw;
  }

  void Request(base::Value::List args) {
    // Goes through the callback registered for the message name, so the registration is tested
    // along with the handler.
    web_ui_->ProcessWebUIMessage(GURL("chrome://settings/support"),
                                 "getZelkSupportInfo", std::move(args));
  }
  void Request(const std::string& callback_id) {
    base::Value::List args;
    args.Append(callback_id);
    Request(std::move(args));
  }

  // The page functions called so far, as "name" and the last argument.
  std::vector<std::pair<std::string, base::Value>> TakeCalls() {
    std::vector<std::pair<std::string, base::Value>> calls;
    for (const auto& call : web_ui_->call_data()) {
      // The value of interest comes last in both kinds of call: an answer carries the callback
      // identifier, a success flag and the value, an event its name and the value. It is cloned
      // because the recorded calls are cleared below.
      calls.emplace_back(call->function_name(), call->args().back().Clone());
    }
    web_ui_->ClearTrackedCalls();
    return calls;
  }

  std::unique_ptr<content::WebContents> tab_;
  std::unique_ptr<content::TestWebUI> web_ui_;
};

TEST_F(SupportInfoTest, BuildsSevenTextsFromTheExtensionData) {
  const struct {
    // Both fields are JSON. The built dictionary is compared as a whole, so a missing or an extra
    // entry fails the case too.
    const char* data;
    const char* expected;
  } kCases[] = {
      // Connected: the e-mail names the user, the point of presence shows.
      {R"({"connected": true, "username": "ann", "accountName": "Acme",
           "proxyDataPopName": "Frankfurt",
           "loginDetails": {"email": "ann@acme.example", "lastLogin": "Mon 9:00",
                            "lastActive": " 10:00 ", "lastSync": "11:00"}})",
       R"({"userIdentity": "ann@acme.example", "accountName": "Acme",
           "connectivityStatus": "Connected", "connectedPop": "Frankfurt",
           "lastLogin": "Mon 9:00", "lastActive": " 10:00 ", "lastSync": "11:00"})"},
      // Disconnected: the user name, and no point of presence.
      {R"({"connected": false, "username": "ann", "proxyDataPopName": "Frankfurt",
           "loginDetails": {"email": "ann@acme.example"}})",
       R"({"userIdentity": "ann", "accountName": "---",
           "connectivityStatus": "Disconnected", "connectedPop": "---",
           "lastLogin": "---", "lastActive": "---", "lastSync": "---"})"},
      // Connected without an e-mail: the user name.
      {R"({"connected": true, "username": "ann", "loginDetails": {"email": ""}})",
       R"({"userIdentity": "ann", "accountName": "---",
           "connectivityStatus": "Connected", "connectedPop": "---",
           "lastLogin": "---", "lastActive": "---", "lastSync": "---"})"},
      // Disconnected without a user name: the e-mail.
      {R"({"connected": false, "loginDetails": {"email": "ann@acme.example"}})",
       R"({"userIdentity": "ann@acme.example", "accountName": "---",
           "connectivityStatus": "Disconnected", "connectedPop": "---",
           "lastLogin": "---", "lastActive": "---", "lastSync": "---"})"},
      // Neither: "---".
      {R"({"connected": true, "proxyDataPopName": ""})",
       R"({"userIdentity": "---", "accountName": "---",
           "connectivityStatus": "Connected", "connectedPop": "---",
           "lastLogin": "---", "lastActive": "---", "lastSync": "---"})"},
      // "connected" as text counts as not connected, its status unknown.
      {R"({"connected": "true", "username": "ann", "proxyDataPopName": "Oslo",
           "loginDetails": {"email": "ann@acme.example"}})",
       R"({"userIdentity": "ann", "accountName": "---",
           "connectivityStatus": "Unknown", "connectedPop": "---",
           "lastLogin": "---", "lastActive": "---", "lastSync": "---"})"},
      // Values of the wrong type count as empty.
      {R"({"connected": true, "username": 7, "accountName": ["Acme"],
           "proxyDataPopName": {"name": "Oslo"},
           "loginDetails": {"email": 1, "lastLogin": 5, "lastActive": null,
                            "lastSync": true}})",
       R"({"userIdentity": "---", "accountName": "---",
           "connectivityStatus": "Connected", "connectedPop": "---",
           "lastLogin": "---", "lastActive": "---", "lastSync": "---"})"},
      {R"({"connected": 1, "username": "ann", "loginDetails": "lastLogin"})",
       R"({"userIdentity": "ann", "accountName": "---",
           "connectivityStatus": "Unknown", "connectedPop": "---",
           "lastLogin": "---", "lastActive": "---", "lastSync": "---"})"},
      // Markup is data like any other text.
      {R"({"connected": true, "accountName": "<b>Acme</b>",
           "loginDetails": {"email": "<img src=x onerror=alert(1)>"}})",
       R"({"userIdentity": "<img src=x onerror=alert(1)>",
           "accountName": "<b>Acme</b>", "connectivityStatus": "Connected",
           "connectedPop": "---", "lastLogin": "---", "lastActive": "---",
           "lastSync": "---"})"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.data);
    // Rebuilds the fixture for each case, so that no value of the previous one is left. The
    // framework has already run SetUp before the first pass and runs TearDown after the last,
    // which keeps the calls paired.
    TearDown();
    SetUp();
    LoadConfig(Json(c.data));
    EXPECT_EQ(BuildSupportInfo(), Json(c.expected));
  }
}

TEST_F(SupportInfoTest, EmptyBeforeTheExtensionDataIsRead) {
  // Nothing is loaded, so "connected" is missing. That gives "Unknown" and not "Disconnected",
  // which takes a real false.
  EXPECT_EQ(BuildSupportInfo(),
            Json(R"({"userIdentity": "---", "accountName": "---",
                     "connectivityStatus": "Unknown", "connectedPop": "---",
                     "lastLogin": "---", "lastActive": "---",
                     "lastSync": "---"})"));
}

TEST_F(SupportInfoTest, AnswersAndFollowsTheKeysBehindTheValues) {
  LoadConfig(Json(R"({"connected": false, "username": "ann"})"));
  TestSupportInfoHandler* handler = OpenPage();
  Request("cb-1");
  Request("cb-2");
  // Two requests hold one set of subscriptions.
  EXPECT_EQ(handler->subscription_count_for_testing(), 5u);
  auto calls = TakeCalls();
  // Each request gets its own answer, although the second adds no subscriptions.
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].first, "cr.webUIResponse");
  EXPECT_EQ(*calls[1].second.GetDict().FindString("userIdentity"), "ann");

  // One followed key: one event.
  WriteStorageOf(nullptr, Json(R"({"accountName": "Acme"})"));
  calls = TakeCalls();
  // A second set of subscriptions from the second request would make this two.
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].first, "cr.webUIListenerCallback");
  EXPECT_EQ(*calls[0].second.GetDict().FindString("accountName"), "Acme");

  // Keys that are not followed send nothing.
  WriteStorageOf(nullptr, Json(R"({"userIsConnecting": true})"));
  EXPECT_TRUE(TakeCalls().empty());

  // Two followed keys in one change: two events, each with both applied.
  WriteStorageOf(nullptr,
                 Json(R"({"connected": true, "proxyDataPopName": "Oslo"})"));
  calls = TakeCalls();
  ASSERT_EQ(calls.size(), 2u);
  // The dictionary is built when the event is sent, and the point of presence shows only while
  // connected. "Oslo" in both events therefore proves that both keys were stored before the first
  // one went out.
  for (const auto& [function, info] : calls) {
    EXPECT_EQ(function, "cr.webUIListenerCallback");
    EXPECT_EQ(*info.GetDict().FindString("connectedPop"), "Oslo");
  }

  // Once the page's script is gone, changes send nothing, until it asks again.
  handler->DisallowJavascript();
  EXPECT_EQ(handler->subscription_count_for_testing(), 0u);
  WriteStorageOf(nullptr, Json(R"({"username": "bob"})"));
  EXPECT_TRUE(TakeCalls().empty());
  Request("cb-3");
  EXPECT_EQ(handler->subscription_count_for_testing(), 5u);
  // Drops the answer to "cb-3", so that the count below is the event alone.
  TakeCalls();
  WriteStorageOf(nullptr, Json(R"({"username": "carl"})"));
  EXPECT_EQ(TakeCalls().size(), 1u);
}

// The handler subscribes in the Config of the profile it was made for, while BuildSupportInfo
// reads the last-used profile. With two profiles the trigger and the values therefore come from
// different places.
TEST_F(SupportInfoTest, ValuesFromTheLastUsedProfileEventsFromItsOwn) {
  LoadConfig(Json(R"({"connected": true, "accountName": "Last used"})"));
  std::unique_ptr<TestingProfile> other =
      CreateProfileWithConfig(Json(R"({"accountName": "Other"})"));
  OpenPage(other.get());
  Request("cb-1");
  auto calls = TakeCalls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(*calls[0].second.GetDict().FindString("accountName"), "Last used");

  // A change in the last-used profile is not followed by this page.
  WriteStorageOf(nullptr, Json(R"({"accountName": "Changed"})"));
  EXPECT_TRUE(TakeCalls().empty());
  // Its own profile's change sends the last-used profile's values.
  WriteStorageOf(other.get(), Json(R"({"accountName": "Other 2"})"));
  calls = TakeCalls();
  ASSERT_EQ(calls.size(), 1u);
  // This value was written without an event a moment ago; it appears now because each event reads
  // the data anew.
  EXPECT_EQ(*calls[0].second.GetDict().FindString("accountName"), "Changed");
  // The second profile is a local and is destroyed before the fixture's members, so the page and
  // the handler pointing at it have to go first.
  tab_.reset();
  web_ui_.reset();
}

TEST_F(SupportInfoTest, ProfileWithoutConfigurationIsAnsweredAndTriesAgain) {
  // The incognito profile belongs to its parent profile, so the test holds a plain pointer and
  // does not delete it.
  TestingProfile* incognito = TestingProfile::Builder().BuildIncognito(
      static_cast<TestingProfile*>(profile()));
  TestSupportInfoHandler* handler = OpenPage(incognito);
  Request("cb-1");
  // No Config was found for this profile, so there is nothing to subscribe to, yet the request is
  // still answered below. No data was loaded either, hence the "Unknown" status.
  EXPECT_EQ(handler->subscription_count_for_testing(), 0u);
  auto calls = TakeCalls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(*calls[0].second.GetDict().FindString("connectivityStatus"),
            "Unknown");
  // Closes the page while the profile it refers to still exists.
  web_ui_.reset();
  tab_.reset();
}

TEST_F(SupportInfoTest, RefusesRequestsOfAnotherShape) {
  LoadConfig(Json(R"({"connected": true})"));
  TestSupportInfoHandler* handler = OpenPage();
  // The four shapes are no argument, one that is not a text, one too many and a dictionary in
  // place of the identifier.
  for (const char* args : {"[]", "[7]", R"(["cb", "extra"])", "[{}]"}) {
    SCOPED_TRACE(args);
    // Without this, the warning of an earlier shape would satisfy the check for the next.
    log().Clear();
    Request(base::JSONReader::Read(args)->GetList().Clone());
    EXPECT_TRUE(log().Contains("Refused \"getZelkSupportInfo\""));
  }
  // Checked once after the loop: none of the four requests got an answer, not even an error.
  EXPECT_TRUE(web_ui_->call_data().empty());
  // The refusal comes before AllowJavascript, so a malformed request neither opens the page to
  // calls nor starts subscriptions.
  EXPECT_FALSE(handler->IsJavascriptAllowed());
  EXPECT_EQ(handler->subscription_count_for_testing(), 0u);
}

}  // namespace
}  // namespace zelk
