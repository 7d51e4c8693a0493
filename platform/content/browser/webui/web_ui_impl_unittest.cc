#include "content/browser/webui/web_ui_impl.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/functional/bind.h"
#include "base/json/json_writer.h"
#include "base/strings/utf_string_conversions.h"
#include "base/values.h"
#include "content/public/browser/browser_context.h"
#include "content/public/browser/navigation_controller.h"
#include "content/public/browser/render_frame_host.h"
#include "content/public/browser/web_contents.h"
#include "content/public/browser/web_ui.h"
#include "content/public/browser/web_ui_controller.h"
#include "content/public/browser/web_ui_data_source.h"
#include "content/public/browser/web_ui_message_handler.h"
#include "content/public/browser/web_ui_page_stand_in.h"
#include "content/public/browser/webui_config.h"
#include "content/public/browser/webui_config_map.h"
#include "content/public/common/url_constants.h"
#include "content/public/test/browser_task_environment.h"
#include "content/public/test/navigation_simulator.h"
#include "content/public/test/scoped_web_ui_controller_factory_registration.h"
#include "content/public/test/test_browser_context.h"
#include "content/public/test/test_renderer_host.h"
#include "gmock/gmock.h"
#include "gtest/gtest.h"
#include "ui/base/resource/resource_bundle.h"
#include "ui/webui/resources/grit/webui_resources.h"
#include "url/gurl.h"

namespace content {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr char kHost[] = "test-page";

std::string Json(const base::Value::List& list) {
  std::string json;
  base::JSONWriter::Write(list, &json);
  return json;
}

// A page's controller: it logs its life and the messages it gets, and navigates
// its tab on "leave", as a page that sends the user on does.
class TestPageUI : public WebUIController {
 public:
  // The controller is built before DidCommit sets the bindings, so the log entry says "script no"
  // and the call to "early" does not reach the frame.
  TestPageUI(WebUI* web_ui, const GURL& url) : WebUIController(web_ui) {
    log().push_back("created " + url.spec() + " script " +
                    (web_ui->CanCallJavascript() ? "yes" : "no"));
    // Dropped: the page cannot run script yet.
    web_ui->CallJavascriptFunctionUnsafe("early");
    WebUIDataSource* source = WebUIDataSource::CreateAndAdd(
        web_ui->GetWebContents()->GetBrowserContext(), kHost);
    source->UseStringsJs();
    source->AddString("url", url.spec());
    // Unretained holds here because the WebUI that keeps these callbacks also owns this
    // controller.
    web_ui->RegisterMessageCallback(
        "record",
        base::BindRepeating(&TestPageUI::OnRecord, base::Unretained(this)));
    web_ui->RegisterMessageCallback(
        "leave",
        base::BindRepeating(&TestPageUI::OnLeave, base::Unretained(this)));
  }
  ~TestPageUI() override { log().push_back("destroyed"); }

  bool OverrideHandleWebUIMessage(const GURL& source_url,
                                  const std::string& message,
                                  const base::Value::List& /*args*/) override {
    if (message != "intercepted") {
      return false;
    }
    log().push_back("intercepted from " + source_url.spec());
    return true;
  }

  // Static because the entries must outlast the controllers, whose destructors write here too. It
  // therefore carries over from test to test until SetUp clears it.
  static std::vector<std::string>& log() {
    static std::vector<std::string> entries;
    return entries;
  }

 private:
  void OnRecord(const base::Value::List& args) {
    log().push_back("record " + Json(args));
  }
  void OnLeave(const base::Value::List& args) {
    // The first argument has to be present and a string, since it is read as the URL without a
    // check.
    NavigationController::LoadURLParams params(GURL(args[0].GetString()));
    params.transition_type = ui::PAGE_TRANSITION_RELOAD;
    web_ui()->GetWebContents()->GetController().LoadURLWithParams(params);
  }
};

// Enabled for one browser context only.
class TestPageUIConfig : public DefaultWebUIConfig<TestPageUI> {
 public:
  explicit TestPageUIConfig(BrowserContext* enabled_for)
      : DefaultWebUIConfig(kChromeUIScheme, kHost), enabled_for_(enabled_for) {}
  bool IsWebUIEnabled(BrowserContext* browser_context) override {
    return browser_context == enabled_for_;
  }

 private:
  BrowserContext* enabled_for_;
};

// The page's script as the tests play it: it logs what it hears, and at load
// sends what it was told to send.
class TestPageStandIn : public WebUIPageStandIn {
 public:
  TestPageStandIn(WebUI* web_ui,
                  std::vector<std::string>* log,
                  std::vector<std::pair<std::string, base::Value::List>>* sends)
      : WebUIPageStandIn(web_ui), log_(log), sends_(sends) {
    // Read in the constructor, which runs at commit, and not at load, so that a test can tell
    // whose values were served at that moment.
    std::optional<WebUIResource> strings = Fetch("strings.js");
    const std::string marker = "loadTimeData.data = ";
    // Keeps the text after the last marker: from loadTimeData.data = {"n":1}; it keeps {"n":1};
    // with the semicolon and what follows it. "(none)" means that the fetch gave no file.
    strings_at_commit_ =
        strings
            ? strings->data.substr(strings->data.rfind(marker) + marker.size())
            : "(none)";
  }
  ~TestPageStandIn() override { log_->push_back("page gone"); }

  void DidLoad() override {
    log_->push_back("page loaded");
    // Each list is cloned because sends_ belongs to the fixture and is played again by the next
    // page that loads.
    for (auto& [message, args] : *sends_) {
      Send(message, args.Clone());
    }
  }
  void OnJavascriptFunctionCalled(std::string_view function_name,
                                  const base::Value::List& args) override {
    log_->push_back("page ran " + std::string(function_name) + Json(args));
  }

  void SendNow(std::string_view message, base::Value::List args) {
    Send(message, std::move(args));
  }

  const std::string& strings_at_commit() const { return strings_at_commit_; }

 private:
  std::string strings_at_commit_;
  std::vector<std::string>* log_;
  std::vector<std::pair<std::string, base::Value::List>>* sends_;
};

class WebUIImplTest : public testing::Test {
 protected:
  void SetUp() override {
    ui::ResourceBundle::GetSharedInstance().AddDataPackFromEntries(
        std::span(kWebuiResourcesPack, kWebuiResourcesPackSize));
    TestPageUI::log().clear();
    registration_ = std::make_unique<ScopedWebUIConfigRegistration>(
        std::make_unique<TestPageUIConfig>(&context_));
    tab_ = WebContents::Create(WebContents::CreateParams(&context_));
  }

  void TearDown() override {
    tab_.reset();
    registration_.reset();
    // A null factory clears the process-wide entry, whose callback holds a raw pointer to this
    // fixture.
    SetWebUIPageStandInFactory(kHost, WebUIPageStandInFactory());
  }

  void Commit(const std::string& url) {
    NavigationSimulator::NavigateAndCommitFromBrowser(tab_.get(), GURL(url));
  }

  void UsePageStandIn() {
    SetWebUIPageStandInFactory(
        kHost, base::BindRepeating(
                   [](WebUIImplTest* test,
                      WebUI* web_ui) -> std::unique_ptr<WebUIPageStandIn> {
                     auto page = std::make_unique<TestPageStandIn>(
                         web_ui, &test->page_log_, &test->page_sends_);
                     test->last_page_ = page.get();
                     if (!test->first_page_) {
                       test->first_page_ = page.get();
                     }
                     return page;
                   },
                   this));
  }

  const std::vector<std::u16string>& ExecutedJavaScript() {
    return RenderFrameHostTester::For(tab_->GetPrimaryMainFrame())
        ->GetExecutedJavaScript();
  }

  BrowserTaskEnvironment task_environment_;
  TestBrowserContext context_;
  std::unique_ptr<ScopedWebUIConfigRegistration> registration_;
  std::unique_ptr<WebContents> tab_;
  std::vector<std::string> page_log_;
  std::vector<std::pair<std::string, base::Value::List>> page_sends_;
  // Plain pointers to pages that their WebUI owns: first_page_ keeps the first one built,
  // last_page_ follows the newest, and neither is cleared when its page ends.
  TestPageStandIn* first_page_ = nullptr;
  TestPageStandIn* last_page_ = nullptr;
};

// Lookup goes by scheme and host and then asks the configuration about the context, so the four
// refusals that come first fail for different reasons: the context, the host, the scheme, and last
// the validity of the URL.
TEST_F(WebUIImplTest, ConfigsAreFoundByOriginForTheContextsTheyAllow) {
  WebUIConfigMap& map = WebUIConfigMap::GetInstance();
  TestBrowserContext other_context;
  EXPECT_NE(map.GetConfig(&context_, GURL("chrome://test-page/")), nullptr);
  // GURL lowercases the host, and the path, query and fragment play no part in the key.
  EXPECT_NE(map.GetConfig(&context_, GURL("chrome://TEST-page/x?y#z")),
            nullptr);
  EXPECT_EQ(map.GetConfig(&other_context, GURL("chrome://test-page/")),
            nullptr);
  EXPECT_EQ(map.GetConfig(&context_, GURL("chrome://other-page/")), nullptr);
  EXPECT_EQ(map.GetConfig(&context_, GURL("https://test-page/")), nullptr);
  EXPECT_EQ(map.GetConfig(&context_, GURL()), nullptr);

  // A tab of a context the page is not enabled for commits the URL without a
  // WebUI.
  auto other_tab =
      WebContents::Create(WebContents::CreateParams(&other_context));
  NavigationSimulator::NavigateAndCommitFromBrowser(
      other_tab.get(), GURL("chrome://test-page/"));
  EXPECT_EQ(other_tab->GetLastCommittedURL(), GURL("chrome://test-page/"));
  EXPECT_EQ(other_tab->GetWebUI(), nullptr);
  EXPECT_THAT(TestPageUI::log(), IsEmpty());

  // The scoped registration ends with its scope, and gives back what it
  // replaced.
  size_t size = map.GetSizeForTesting();
  {
    // Takes the place of the fixture's entry under the same key and allows only other_context, so
    // context_ finds nothing until the block ends.
    ScopedWebUIConfigRegistration replacement(
        std::make_unique<TestPageUIConfig>(&other_context));
    EXPECT_EQ(map.GetConfig(&context_, GURL("chrome://test-page/")), nullptr);
  }
  EXPECT_NE(map.GetConfig(&context_, GURL("chrome://test-page/")), nullptr);
  EXPECT_EQ(map.GetSizeForTesting(), size);
}

TEST_F(WebUIImplTest, ControllerLivesWhileItsPageIsCommitted) {
  Commit("chrome://test-page/?blockedUrl=x");
  WebUI* web_ui = tab_->GetWebUI();
  ASSERT_NE(web_ui, nullptr);
  EXPECT_NE(dynamic_cast<TestPageUI*>(web_ui->GetController()), nullptr);
  EXPECT_EQ(web_ui->GetWebContents(), tab_.get());
  EXPECT_EQ(web_ui->GetRenderFrameHost(), tab_->GetPrimaryMainFrame());
  EXPECT_EQ(tab_->GetPrimaryMainFrame()->GetWebUI(), web_ui);

  // A fragment change keeps the document and its controller; a reload replaces
  // both, the new controller existing before the old one ends.
  Commit("chrome://test-page/?blockedUrl=x#part");
  EXPECT_EQ(tab_->GetWebUI(), web_ui);
  // The reload destroys the object web_ui points to, so the pointer is not used after this step.
  auto reload = NavigationSimulator::CreateBrowserInitiated(
      GURL("chrome://test-page/?blockedUrl=x"), tab_.get());
  reload->SetTransition(ui::PAGE_TRANSITION_RELOAD);
  reload->Commit();
  // Leaving for another page, or for an error page of the page's own URL, ends
  // the controller.
  Commit("https://a.test/");
  EXPECT_EQ(tab_->GetWebUI(), nullptr);
  Commit("chrome://test-page/");
  NavigationSimulator::NavigateAndFailFromBrowser(
      tab_.get(), GURL("chrome://test-page/"), net::ERR_FAILED);
  EXPECT_EQ(tab_->GetWebUI(), nullptr);
  // Closing the tab ends it too.
  Commit("chrome://test-page/");
  tab_.reset();

  // Four controllers in all. The reload creates the second before the first is destroyed, hence
  // two "created" in a row; then the second ends at the other site, the third at the failed load
  // and the fourth with the tab.
  EXPECT_THAT(
      TestPageUI::log(),
      ElementsAre("created chrome://test-page/?blockedUrl=x script no",
                  "created chrome://test-page/?blockedUrl=x script no",
                  "destroyed", "destroyed",
                  "created chrome://test-page/ script no", "destroyed",
                  "created chrome://test-page/ script no", "destroyed"));
}

// Arguments are handed on without a check of count or type, so a callback has to expect an empty
// list, or a number where it wanted text.
TEST_F(WebUIImplTest, MessagesReachTheirCallbacksWithTheirArgumentsAsSent) {
  Commit("chrome://test-page/");
  WebUI* web_ui = tab_->GetWebUI();
  TestPageUI::log().clear();
  const GURL source("chrome://test-page/");

  base::Value::List none;
  base::Value::List wrong_types;
  wrong_types.Append(42);
  wrong_types.Append(base::Value());
  wrong_types.Append(base::Value::Dict().Set("a", true));
  base::Value::List text;
  text.Append("https://a.test/?q=1 2");
  for (base::Value::List* args : {&none, &wrong_types, &text}) {
    web_ui->ProcessWebUIMessage(source, "record", args->Clone());
  }
  web_ui->ProcessWebUIMessage(source, "nobody-listens", base::Value::List());
  web_ui->ProcessWebUIMessage(source, "intercepted", base::Value::List());
  // A second registration of a name leaves the first callback in place.
  bool second_ran = false;
  web_ui->RegisterMessageCallback(
      "record", base::BindRepeating(
                    [](bool* ran, const base::Value::List&) { *ran = true; },
                    &second_ran));
  web_ui->ProcessWebUIMessage(source, "record", base::Value::List());

  // Five entries from six messages, as the one nobody listens to adds none. The last "record []"
  // comes from the first callback, after the second registration was turned down.
  EXPECT_THAT(TestPageUI::log(),
              ElementsAre("record []", "record [42,null,{\"a\":true}]",
                          "record [\"https://a.test/?q=1 2\"]",
                          "intercepted from chrome://test-page/", "record []"));
  EXPECT_FALSE(second_ran);
}

// Checks the text handed to the frame: the function name, the arguments as JSON joined by commas
// in parentheses, then a semicolon. A call needs both the bindings, which come with the commit,
// and script being enabled.
TEST_F(WebUIImplTest, PageFunctionsRunOnlyWhileThePageCanRunScript) {
  Commit("chrome://test-page/");
  WebUI* web_ui = tab_->GetWebUI();
  EXPECT_TRUE(web_ui->CanCallJavascript());
  web_ui->CallJavascriptFunctionUnsafe(
      "zelkInternetBlocked.onConnectionStateChanged", base::Value("idle"));
  base::Value::List list;
  // The quote in this string has to come out as \" in the script, or it would end the literal
  // early.
  list.Append("a\"b");
  web_ui->CallJavascriptFunctionUnsafe("f", base::Value(1),
                                       base::Value::Dict().Set("k", "v"), list,
                                       base::Value(false));
  web_ui->CallJavascriptFunctionUnsafe("g");

  // Only the script switch changes; the bindings stay, so turning it on again is enough for later
  // calls. The call made in between is dropped, not queued: "h" runs, "dropped" does not.
  web_ui->SetCanCallJavascriptForTesting(false);
  EXPECT_FALSE(web_ui->CanCallJavascript());
  web_ui->CallJavascriptFunctionUnsafe("dropped");
  web_ui->SetCanCallJavascriptForTesting(true);
  web_ui->CallJavascriptFunctionUnsafe("h", base::Value("x"));

  // The controller's call from its constructor was dropped too.
  EXPECT_THAT(ExecutedJavaScript(),
              ElementsAre(u"zelkInternetBlocked.onConnectionStateChanged("
                          u"\"idle\");",
                          u"f(1,{\"k\":\"v\"},[\"a\\\"b\"],false);", u"g();",
                          u"h(\"x\");"));
}

TEST_F(WebUIImplTest, PageStandInPlaysThePageFromItsLoadToItsEnd) {
  UsePageStandIn();
  base::Value::List args;
  args.Append("loaded");
  page_sends_.emplace_back("record", std::move(args));

  // Through the tab's own load: the page plays once its document has loaded.
  tab_->GetController().LoadURLWithParams(
      NavigationController::LoadURLParams(GURL("chrome://test-page/")));
  // The load and the page's messages run as posted tasks, so nothing can be expected before the
  // queue is empty.
  task_environment_.RunUntilIdle();
  EXPECT_THAT(page_log_, ElementsAre("page loaded"));
  EXPECT_THAT(TestPageUI::log(),
              ElementsAre("created chrome://test-page/ script no",
                          "record [\"loaded\"]"));

  tab_->GetWebUI()->CallJavascriptFunctionUnsafe("fn", base::Value("idle"));
  EXPECT_THAT(page_log_, ElementsAre("page loaded", "page ran fn[\"idle\"]"));

  // With script off the page hears nothing and sends nothing.
  page_log_.clear();
  TestPageUI::log().clear();
  tab_->GetWebUI()->SetCanCallJavascriptForTesting(false);
  tab_->GetWebUI()->CallJavascriptFunctionUnsafe("fn", base::Value("idle"));
  base::Value::List refused;
  refused.Append("while script is off");
  last_page_->SendNow("record", std::move(refused));
  EXPECT_THAT(page_log_, IsEmpty());
  EXPECT_THAT(TestPageUI::log(), IsEmpty());

  // A page that sends its tab elsewhere as it loads: the tab leaves, the page
  // ends.
  page_sends_.clear();
  base::Value::List leave;
  leave.Append("https://back.test/");
  page_sends_.emplace_back("leave", std::move(leave));
  // Loading the same URL again makes a new document and with it a new WebUI, whose script switch
  // starts on; the one turned off above goes with the old page.
  tab_->GetController().LoadURLWithParams(
      NavigationController::LoadURLParams(GURL("chrome://test-page/")));
  task_environment_.RunUntilIdle();
  EXPECT_EQ(tab_->GetLastCommittedURL(), GURL("https://back.test/"));
  EXPECT_EQ(tab_->GetWebUI(), nullptr);
  // The first "page gone" is the old page, replaced by this load. The new page then loads, sends
  // "leave" and goes in its turn when the tab commits the other URL.
  EXPECT_THAT(page_log_, ElementsAre("page gone", "page loaded", "page gone"));
  EXPECT_FALSE(tab_->IsLoading());
}

// Both tabs use one context and so one data source for the host, which the second controller
// replaces. Reading strings.js at load would give both pages the values of tab=2.
TEST_F(WebUIImplTest, PagesReadTheirOwnFilesWhenTwoCommitBeforeEitherLoads) {
  UsePageStandIn();
  auto second_tab = WebContents::Create(WebContents::CreateParams(&context_));
  tab_->GetController().LoadURLWithParams(
      NavigationController::LoadURLParams(GURL("chrome://test-page/?tab=1")));
  second_tab->GetController().LoadURLWithParams(
      NavigationController::LoadURLParams(GURL("chrome://test-page/?tab=2")));
  // Both pages commit, in turn, before either has loaded.
  task_environment_.RunUntilIdle();
  ASSERT_NE(tab_->GetWebUI(), nullptr);
  ASSERT_NE(second_tab->GetWebUI(), nullptr);
  // page_sends_ is empty, so the pages load without sending and the controllers' log shows just
  // the two creations.
  EXPECT_THAT(page_log_, ElementsAre("page loaded", "page loaded"));
  EXPECT_THAT(TestPageUI::log(),
              ElementsAre("created chrome://test-page/?tab=1 script no",
                          "created chrome://test-page/?tab=2 script no"));
  // The source serves the second page's values by now; each page read its own
  // at its commit.
  EXPECT_EQ(first_page_->strings_at_commit(),
            "{\"url\":\"chrome://test-page/?tab=1\"};\n");
  EXPECT_EQ(last_page_->strings_at_commit(),
            "{\"url\":\"chrome://test-page/?tab=2\"};\n");
  second_tab.reset();
}

TEST_F(WebUIImplTest, PageStandInWaitsForTheLoadAndScript) {
  UsePageStandIn();
  auto simulator = NavigationSimulator::CreateBrowserInitiated(
      GURL("chrome://test-page/"), tab_.get());
  // Keeps the document loading after Commit, which leaves room to turn script off before
  // StopLoading reports the load.
  simulator->SetKeepLoading(true);
  simulator->Commit();
  EXPECT_THAT(page_log_, IsEmpty());
  tab_->GetWebUI()->SetCanCallJavascriptForTesting(false);
  simulator->StopLoading();
  // Loaded without script: nothing played.
  EXPECT_THAT(page_log_, IsEmpty());
  EXPECT_FALSE(tab_->IsLoading());
}

// Answers "getInfo" with the page's callback identifier, and tells the page's
// listeners.
class InfoHandler : public WebUIMessageHandler {
 public:
  void RegisterMessages() override {
    web_ui()->RegisterMessageCallback(
        "getInfo", base::BindRepeating(&InfoHandler::HandleGetInfo,
                                       base::Unretained(this)));
  }
  void OnJavascriptAllowed() override { ++allowed_; }
  void OnJavascriptDisallowed() override {
    ++disallowed_;
    if (disallowed_count_) {
      ++*disallowed_count_;
    }
  }

  void Fire() {
    FireWebUIListener("info-changed", base::Value::Dict().Set("n", 2));
  }
  int allowed() const { return allowed_; }
  int disallowed() const { return disallowed_; }
  // Counts past the handler's own end.
  void set_disallowed_count(int* count) { disallowed_count_ = count; }

 private:
  void HandleGetInfo(const base::Value::List& args) {
    // Comes first because answering calls into the page, which a handler may do only once script
    // is allowed.
    AllowJavascript();
    ResolveJavascriptCallback(args[0],
                              base::Value(base::Value::Dict().Set("n", 1)));
    // Answers the same identifier a second time to show the other form: the two calls differ in
    // the flag before the value, true for resolve and false for reject.
    RejectJavascriptCallback(args[0], base::Value("no"));
  }

  int allowed_ = 0;
  int disallowed_ = 0;
  // Points to a count the test owns, which has to outlive the handler; null means that nobody
  // outside counts.
  int* disallowed_count_ = nullptr;
};

TEST_F(WebUIImplTest, MessageHandlersAnswerThroughThePlatformsPageFunctions) {
  Commit("chrome://test-page/");
  WebUI* web_ui = tab_->GetWebUI();
  auto owned = std::make_unique<InfoHandler>();
  // Taken before the move; the WebUI owns the handler afterwards, and the pointer holds only while
  // this page stays.
  InfoHandler* handler = owned.get();
  web_ui->AddMessageHandler(std::move(owned));
  ASSERT_EQ(web_ui->GetHandlersForTesting()->size(), 1u);
  EXPECT_FALSE(handler->IsJavascriptAllowed());

  base::Value::List args;
  args.Append("cb-1");
  web_ui->ProcessWebUIMessage(GURL("chrome://test-page/"), "getInfo",
                              std::move(args));
  EXPECT_TRUE(handler->IsJavascriptAllowed());
  handler->Fire();
  // Script is allowed already by the message, so this does not reach OnJavascriptAllowed again and
  // the count stays 1.
  handler->AllowJavascriptForTesting();
  EXPECT_EQ(handler->allowed(), 1);
  EXPECT_THAT(ExecutedJavaScript(),
              ElementsAre(u"cr.webUIResponse(\"cb-1\",true,{\"n\":1});",
                          u"cr.webUIResponse(\"cb-1\",false,\"no\");",
                          u"cr.webUIListenerCallback(\"info-changed\","
                          u"{\"n\":2});"));
}

TEST_F(WebUIImplTest, LeavingThePageDisallowsScriptOnceOnAllowedHandlers) {
  Commit("chrome://test-page/");
  WebUI* web_ui = tab_->GetWebUI();
  auto asked = std::make_unique<InfoHandler>();
  auto silent = std::make_unique<InfoHandler>();
  int asked_disallowed = 0;
  int silent_disallowed = 0;
  asked->set_disallowed_count(&asked_disallowed);
  silent->set_disallowed_count(&silent_disallowed);
  // The order matters: both handlers register "getInfo" and the first callback stays, so the
  // message below reaches asked alone and silent is never allowed.
  web_ui->AddMessageHandler(std::move(asked));
  web_ui->AddMessageHandler(std::move(silent));
  base::Value::List args;
  args.Append("cb-1");
  web_ui->ProcessWebUIMessage(GURL("chrome://test-page/"), "getInfo",
                              std::move(args));

  // Another document commits: the old page's handlers go, and only the one
  // that could call into the page hears that it no longer can.
  Commit("chrome://test-page/other");
  // DisallowJavascript is called on both handlers as the old WebUI ends, but only the one that was
  // allowed passes it on to OnJavascriptDisallowed.
  EXPECT_EQ(asked_disallowed, 1);
  EXPECT_EQ(silent_disallowed, 0);
}

}  // namespace
}  // namespace content
