/*
 * Drives navigations of a test tab from start to finish and checks which throttle checks run, what
 * observers hear and what the tab then shows. The fixture installs a browser client whose
 * factories give a new navigation its scripted throttles; these write to a shared log, while a
 * recorder on the tab keeps events and a snapshot of each finished navigation. Some navigations
 * are stepped by hand with NavigationSimulator; those started with LoadURLWithParams need the task
 * environment to run after the call. Throttles must be added before the navigation that should
 * meet them starts. Log and records pile up until a test clears them.
 */
#include "content/browser/renderer_host/navigation_request.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/functional/bind.h"
#include "base/functional/callback.h"
#include "base/location.h"
#include "base/task/sequenced_task_runner.h"
#include "content/public/browser/content_browser_client.h"
#include "content/public/browser/navigation_controller.h"
#include "content/public/browser/navigation_handle.h"
#include "content/public/browser/navigation_throttle.h"
#include "content/public/browser/navigation_throttle_decision.h"
#include "content/public/browser/navigation_throttle_registry.h"
#include "content/public/browser/render_frame_host.h"
#include "content/public/browser/web_contents.h"
#include "content/public/browser/web_contents_observer.h"
#include "content/public/common/content_client.h"
#include "content/public/test/browser_task_environment.h"
#include "content/public/test/navigation_simulator.h"
#include "content/public/test/test_browser_context.h"
#include "content/public/test/test_renderer_host.h"
#include "content/public/test/web_contents_tester.h"
#include "gmock/gmock.h"
#include "gtest/gtest.h"
#include "url/gurl.h"
#include "url/origin.h"

namespace content {
namespace {

using ::testing::ElementsAre;
using ThrottleCheckResult = NavigationThrottle::ThrottleCheckResult;

// A throttle whose answers a test scripts; every check it is asked is logged as
// "<name>:<check> <url>".
class ScriptedThrottle : public NavigationThrottle {
 public:
  using Decide =
      base::RepeatingCallback<ThrottleCheckResult(ScriptedThrottle*,
                                                  const std::string& check)>;

  // `log` is not owned and must outlive the throttle, which writes to it at each check. `decide`
  // may be null; the throttle then lets the navigation proceed at each check.
  ScriptedThrottle(NavigationThrottleRegistry& registry,
                   std::string name,
                   std::vector<std::string>* log,
                   Decide decide)
      : NavigationThrottle(registry),
        name_(std::move(name)),
        log_(log),
        decide_(std::move(decide)) {}

  ThrottleCheckResult WillStartRequest() override {
    return Check("WillStartRequest");
  }
  ThrottleCheckResult WillRedirectRequest() override {
    return Check("WillRedirectRequest");
  }
  ThrottleCheckResult WillFailRequest() override {
    return Check("WillFailRequest");
  }
  ThrottleCheckResult WillProcessResponse() override {
    return Check("WillProcessResponse");
  }
  ThrottleCheckResult WillCommitWithoutUrlLoader() override {
    return Check("WillCommitWithoutUrlLoader");
  }
  const char* GetNameForLogging() override { return name_.c_str(); }

 private:
  // The shared end of the five checks. The entry is written before the decision is made, so a
  // check that cancels or defers is in the log too, and a throttle missing from the log was not
  // asked. The URL is read at that moment: after a redirect it is the redirect's target.
  ThrottleCheckResult Check(const std::string& check) {
    log_->push_back(name_ + ":" + check + " " +
                    navigation_handle()->GetURL().spec());
    // A null callback must not be run, so it is tested first. The callback gets the throttle
    // itself, which lets a test read the handle or keep the pointer to resume it later.
    return decide_ ? decide_.Run(this, check) : PROCEED;
  }

  std::string name_;
  // Not owned; points at the fixture's log, which the throttles of one test share, so entries of
  // different throttles appear in the order they were asked.
  std::vector<std::string>* log_;
  Decide decide_;
};

// Adds the throttles a test asks for to every navigation.
class TestBrowserClient : public ContentBrowserClient {
 public:
  using Factory = base::RepeatingCallback<std::unique_ptr<NavigationThrottle>(
      NavigationThrottleRegistry&)>;

  // Runs the factories in the order they were added, which is also the order in which the
  // throttles are asked. Each navigation gets new throttles, so state that must last from one
  // navigation to the next lives in what a test binds into its callback.
  void CreateThrottlesForNavigation(
      NavigationThrottleRegistry& registry) override {
    // Counts navigations that registered throttles, not throttles: it goes up by one even when
    // there are no factories.
    ++registrations_;
    for (const Factory& factory : factories_) {
      registry.MaybeAddThrottle(factory.Run(registry));
    }
  }

  void AddFactory(Factory factory) { factories_.push_back(std::move(factory)); }
  // Affects navigations that register their throttles later. The registration count is left as it
  // is.
  void ClearFactories() { factories_.clear(); }
  int registrations() const { return registrations_; }

 private:
  std::vector<Factory> factories_;
  int registrations_ = 0;
};

// What observers saw of one finished navigation.
struct Finished {
  std::string url;
  bool committed;
  bool error_page;
  net::Error net_error;
  // Whether the tab was still loading at the moment DidFinishNavigation was heard; asking the tab
  // after the navigation would give a different answer.
  bool loading_at_finish;
};

// Writes observer calls as "<event> <url>" strings in one list, so that a test can check the order
// between navigation and loading events. The loading events carry no URL.
class NavigationRecorder : public WebContentsObserver {
 public:
  explicit NavigationRecorder(WebContents* contents)
      : WebContentsObserver(contents) {}

  void DidStartNavigation(NavigationHandle* handle) override {
    events.push_back("start " + handle->GetURL().spec());
  }
  void DidRedirectNavigation(NavigationHandle* handle) override {
    events.push_back("redirect " + handle->GetURL().spec());
  }
  void ReadyToCommitNavigation(NavigationHandle* handle) override {
    events.push_back("ready " + handle->GetURL().spec());
  }
  void DidFinishNavigation(NavigationHandle* handle) override {
    events.push_back("finish " + handle->GetURL().spec());
    // Copies the values out of the handle, since the navigation ends after this call and a kept
    // pointer would dangle.
    finished.push_back({handle->GetURL().spec(), handle->HasCommitted(),
                        handle->IsErrorPage(), handle->GetNetErrorCode(),
                        web_contents()->IsLoading()});
    // Overwritten by each navigation that finishes, so it holds the chain of the latest one only.
    last_redirect_chain = handle->GetRedirectChain();
  }
  void DidStartLoading() override { events.push_back("start loading"); }
  void DidStopLoading() override { events.push_back("stop loading"); }

  std::vector<std::string> events;
  std::vector<Finished> finished;
  std::vector<GURL> last_redirect_chain;
};

// Members are destroyed in reverse order, so the task environment and the browser context,
// declared first, outlive the tab and the recorder.
class NavigationRequestTest : public testing::Test {
 protected:
  // The client is installed before the tab is made, so the tab's navigations find it from the
  // first one on. The recorder comes last because it needs a tab to observe.
  void SetUp() override {
    previous_client_ = SetBrowserClientForTesting(&client_);
    contents_ = WebContents::Create(WebContents::CreateParams(&context_));
    recorder_ = std::make_unique<NavigationRecorder>(contents_.get());
  }

  // The recorder goes first, so it does not hear the end of navigations that are still open when
  // the tab is destroyed. The previous client comes back last: closing the tab can still end
  // navigations, and `client_` must not stay installed once the fixture is gone.
  void TearDown() override {
    recorder_.reset();
    contents_.reset();
    SetBrowserClientForTesting(previous_client_);
  }

  // Adds a throttle named `name` to every navigation.
  void AddThrottle(const std::string& name,
                   ScriptedThrottle::Decide decide = {}) {
    // The name, the log pointer and the decision are bound now; the registry is left open and
    // filled in by CreateThrottlesForNavigation. The factory therefore builds a fresh throttle for
    // each navigation, with the same name and the same decision.
    client_.AddFactory(base::BindRepeating(
        [](std::string name, std::vector<std::string>* log,
           ScriptedThrottle::Decide decide,
           NavigationThrottleRegistry& registry)
            -> std::unique_ptr<NavigationThrottle> {
          return std::make_unique<ScriptedThrottle>(registry, name, log,
                                                    decide);
        },
        name, &log_, decide));
  }

  // Makes a decision that gives `result` at one named check and PROCEED at the others. With
  // "WillStartRequest" and BLOCK_REQUEST, for example, a WillRedirectRequest check would still
  // proceed. The name must match the string that ScriptedThrottle passes to Check, or the result
  // is never given.
  static ScriptedThrottle::Decide AnswerAt(const std::string& check,
                                           ThrottleCheckResult result) {
    return base::BindRepeating(
        [](std::string check, ThrottleCheckResult result, ScriptedThrottle*,
           const std::string& asked) -> ThrottleCheckResult {
          return asked == check ? result : NavigationThrottle::PROCEED;
        },
        check, result);
  }

  // Takes the tab's main frame through a whole navigation. It leaves entries in the recorder, and
  // in the log if throttles were added before, which tests that use it as preparation clear
  // afterwards.
  void Commit(const std::string& url) {
    NavigationSimulator::NavigateAndCommitFromBrowser(contents_.get(),
                                                      GURL(url));
  }

  BrowserTaskEnvironment task_environment_;
  TestBrowserContext context_;
  TestBrowserClient client_;
  ContentBrowserClient* previous_client_ = nullptr;
  std::unique_ptr<WebContents> contents_;
  std::unique_ptr<NavigationRecorder> recorder_;
  std::vector<std::string> log_;
};

// Follows one plain navigation by hand, looking at the handle while it is open and at the tab and
// the records once it has committed.
TEST_F(NavigationRequestTest, ProceedingNavigationCommitsItsDocument) {
  AddThrottle("t");
  auto simulator = NavigationSimulator::CreateBrowserInitiated(
      GURL("https://a.test/page"), contents_.get());
  simulator->Start();
  // Valid only until the commit below, which ends the navigation; after that the simulator returns
  // null.
  NavigationHandle* handle = simulator->GetNavigationHandle();
  ASSERT_NE(handle, nullptr);
  EXPECT_TRUE(contents_->IsLoading());
  EXPECT_FALSE(handle->HasCommitted());
  EXPECT_TRUE(ui::PageTransitionTypeIncludingQualifiersIs(
      handle->GetPageTransition(), ui::PAGE_TRANSITION_TYPED));
  EXPECT_FALSE(handle->IsRendererInitiated());
  EXPECT_FALSE(handle->GetInitiatorOrigin().has_value());
  // The chain starts with the URL first asked for, so it has one entry even without a redirect.
  EXPECT_THAT(handle->GetRedirectChain(),
              ElementsAre(GURL("https://a.test/page")));
  simulator->Commit();

  EXPECT_EQ(simulator->GetNavigationHandle(), nullptr);
  EXPECT_EQ(simulator->GetFinalRenderFrameHost(),
            contents_->GetPrimaryMainFrame());
  // Two checks for a navigation without redirects or failure: one before the request and one when
  // the response arrives.
  EXPECT_THAT(log_, ElementsAre("t:WillStartRequest https://a.test/page",
                                "t:WillProcessResponse https://a.test/page"));
  ASSERT_EQ(recorder_->finished.size(), 1u);
  EXPECT_TRUE(recorder_->finished[0].committed);
  EXPECT_FALSE(recorder_->finished[0].error_page);
  EXPECT_EQ(recorder_->finished[0].net_error, net::OK);
  // Loading lasts until the committed document has loaded.
  EXPECT_TRUE(recorder_->finished[0].loading_at_finish);
  EXPECT_FALSE(contents_->IsLoading());
  EXPECT_EQ(contents_->GetLastCommittedURL(), GURL("https://a.test/page"));
  EXPECT_EQ(contents_->GetPrimaryMainFrame()->GetLastCommittedURL(),
            GURL("https://a.test/page"));
  EXPECT_EQ(contents_->GetPrimaryMainFrame()->GetLastCommittedOrigin(),
            url::Origin::Create(GURL("https://a.test/")));
  // Throttles are registered once per navigation, not once per check: two checks ran above, yet
  // the count is 1.
  EXPECT_EQ(client_.registrations(), 1);
}

// Runs a table of results given at WillStartRequest. What separates the two outcomes is error-page
// content: a cancel that carries some commits an error page, and a cancel without it ends with the
// old page still in place. BLOCK_REQUEST leads to an error page although it carries no content.
TEST_F(NavigationRequestTest, ThrottleResultsEndOrReplaceTheNavigation) {
  struct Case {
    const char* name;
    // Used twice: as the throttle's answer and as what the simulator must report back unchanged.
    // The fields below it are what observers and the tab must show.
    ThrottleCheckResult result;
    bool committed;
    bool error_page;
    net::Error net_error;
  } cases[] = {
      {"cancel with an empty error page",
       {NavigationThrottle::CANCEL, net::ERR_BLOCKED_BY_ADMINISTRATOR, ""},
       true,
       true,
       net::ERR_BLOCKED_BY_ADMINISTRATOR},
      {"cancel with an error and no page",
       {NavigationThrottle::CANCEL, net::ERR_BLOCKED_BY_ADMINISTRATOR},
       false,
       false,
       net::ERR_BLOCKED_BY_ADMINISTRATOR},
      {"bare cancel", NavigationThrottle::CANCEL, false, false,
       net::ERR_ABORTED},
      {"cancel and ignore", NavigationThrottle::CANCEL_AND_IGNORE, false, false,
       net::ERR_ABORTED},
      {"block request", NavigationThrottle::BLOCK_REQUEST, true, true,
       net::ERR_BLOCKED_BY_CLIENT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The order matters here. The last round's throttle has to go before the preparing commit, or
    // it would block that too; the new one is added after the commit, and the records are cleared
    // last so that they hold only the navigation under test.
    client_.ClearFactories();
    // Puts a known page in the tab. Without it, a round that commits nothing would show the page
    // left by the round before, and the check of the committed URL would say little.
    Commit("https://before.test/");
    AddThrottle("t", AnswerAt("WillStartRequest", c.result));
    recorder_->finished.clear();
    log_.clear();

    auto simulator = NavigationSimulator::CreateBrowserInitiated(
        GURL("https://a.test/"), contents_.get());
    simulator->Start();
    ThrottleCheckResult result = simulator->GetLastThrottleCheckResult();
    EXPECT_EQ(result.action(), c.result.action());
    EXPECT_EQ(result.net_error_code(), c.result.net_error_code());
    // Compares optionals, so content that is present but empty differs from no content at all,
    // which is the difference between the first two rounds.
    EXPECT_EQ(result.error_page_content(), c.result.error_page_content());
    // An error page waits for its commit; a cancel without one has ended.
    EXPECT_EQ(simulator->GetNavigationHandle() != nullptr, c.error_page);
    // Called in both kinds of round. Where an error page is waiting it commits it; where the
    // cancel has already ended the navigation, the single finished record below shows that nothing
    // more is reported.
    simulator->Commit();

    // The response is never asked for.
    EXPECT_THAT(log_, ElementsAre("t:WillStartRequest https://a.test/"));
    ASSERT_EQ(recorder_->finished.size(), 1u);
    EXPECT_EQ(recorder_->finished[0].committed, c.committed);
    EXPECT_EQ(recorder_->finished[0].error_page, c.error_page);
    EXPECT_EQ(recorder_->finished[0].net_error, c.net_error);
    RenderFrameHost* frame = contents_->GetPrimaryMainFrame();
    // An error page shows the URL that failed, in an opaque origin.
    EXPECT_EQ(contents_->GetLastCommittedURL(),
              GURL(c.committed ? "https://a.test/" : "https://before.test/"));
    EXPECT_EQ(frame->IsErrorDocument(), c.error_page);
    // Where nothing was committed the frame still has the origin of before.test, which is not
    // opaque, so one flag serves both outcomes.
    EXPECT_EQ(frame->GetLastCommittedOrigin().opaque(), c.error_page);
    EXPECT_FALSE(contents_->IsLoading());
  }
}

// Three throttles, of which the second cancels: the first is asked and proceeds, the second
// decides, and the third is not asked.
TEST_F(NavigationRequestTest, FirstThrottleThatDoesNotProceedDecides) {
  AddThrottle("first");
  AddThrottle("second", AnswerAt("WillStartRequest",
                                 {NavigationThrottle::CANCEL,
                                  net::ERR_BLOCKED_BY_ADMINISTRATOR, ""}));
  AddThrottle("third");
  // The decisions as the browser's shell hears them.
  std::vector<std::string> decisions;
  // The callback holds a pointer to the local `decisions`, so it has to be removed before this
  // test returns.
  SetNavigationThrottleDecisionCallback(base::BindRepeating(
      [](std::vector<std::string>* decisions, NavigationHandle& navigation,
         const NavigationThrottleDecision& decision) {
        // Joins the parts as name, check, URL, action number, net error number and content.
        // "(none)" stands for a result without content, so that it can be told from one whose
        // content is empty.
        decisions->push_back(
            decision.throttle_name + " " + decision.check + " " +
            navigation.GetURL().spec() + " " +
            std::to_string(decision.result.action()) + " " +
            std::to_string(decision.result.net_error_code()) + " " +
            decision.result.error_page_content().value_or("(none)"));
      },
      &decisions));
  auto simulator = NavigationSimulator::CreateBrowserInitiated(
      GURL("https://a.test/"), contents_.get());
  simulator->Start();
  EXPECT_THAT(log_, ElementsAre("first:WillStartRequest https://a.test/",
                                "second:WillStartRequest https://a.test/"));
  simulator->CommitErrorPage();
  // Removed as soon as the navigation is over, while `decisions` still exists.
  SetNavigationThrottleDecisionCallback({});
  EXPECT_EQ(recorder_->finished.at(0).net_error,
            net::ERR_BLOCKED_BY_ADMINISTRATOR);
  // PROCEED shows as action 0 with error 0, and CANCEL as action 2 with -22, the number of
  // ERR_BLOCKED_BY_ADMINISTRATOR. The second entry ends in a space because its content is present
  // but empty. The third throttle was not asked, so no decision is reported for it.
  EXPECT_THAT(decisions,
              ElementsAre("first WillStartRequest https://a.test/ 0 0 (none)",
                          "second WillStartRequest https://a.test/ 2 -22 "));
}

// Sends a navigation from a.test to b.test and on to c.test, where the throttle cancels. This
// shows that passing one check does not cover the next target.
TEST_F(NavigationRequestTest, EveryRedirectIsCheckedAgainWithItsTarget) {
  std::vector<std::vector<GURL>> chains_seen;
  AddThrottle(
      "t",
      base::BindRepeating(
          [](std::vector<std::vector<GURL>>* chains, ScriptedThrottle* throttle,
             const std::string& check) -> ThrottleCheckResult {
            NavigationHandle* handle = throttle->navigation_handle();
            // Copies the chain as it stands at this check; the handle's own chain grows with later
            // redirects.
            chains->push_back(handle->GetRedirectChain());
            // The URL is already the redirect's target here, so the throttle judges where the
            // navigation is going, not where it came from.
            if (check == "WillRedirectRequest" &&
                handle->GetURL().host() == "c.test") {
              return {NavigationThrottle::CANCEL,
                      net::ERR_BLOCKED_BY_ADMINISTRATOR, ""};
            }
            return NavigationThrottle::PROCEED;
          },
          &chains_seen));
  auto simulator = NavigationSimulator::CreateBrowserInitiated(
      GURL("https://a.test/"), contents_.get());
  simulator->Start();
  simulator->Redirect(GURL("https://b.test/"));
  EXPECT_EQ(simulator->GetNavigationHandle()->GetURL(),
            GURL("https://b.test/"));
  simulator->Redirect(GURL("https://c.test/"));
  simulator->CommitErrorPage();

  EXPECT_THAT(log_, ElementsAre("t:WillStartRequest https://a.test/",
                                "t:WillRedirectRequest https://b.test/",
                                "t:WillRedirectRequest https://c.test/"));
  ASSERT_EQ(chains_seen.size(), 3u);
  EXPECT_THAT(chains_seen[0], ElementsAre(GURL("https://a.test/")));
  // By the time of the third check the chain already ends in c.test, the target still being
  // judged.
  EXPECT_THAT(chains_seen[2],
              ElementsAre(GURL("https://a.test/"), GURL("https://b.test/"),
                          GURL("https://c.test/")));
  // The redirect to c.test is heard although the throttle then cancels it, because observers are
  // told before the throttles are asked. The error page still passes through "ready" and "finish"
  // like any document.
  EXPECT_THAT(recorder_->events,
              ElementsAre("start loading", "start https://a.test/",
                          "redirect https://b.test/",
                          "redirect https://c.test/", "ready https://c.test/",
                          "finish https://c.test/", "stop loading"));
  // The error page takes the URL at which the navigation was blocked, not the one it started from.
  EXPECT_EQ(contents_->GetLastCommittedURL(), GURL("https://c.test/"));
  EXPECT_TRUE(recorder_->finished.at(0).error_page);
}

// Tries four ways to navigate within a document and checks that each asks only
// WillCommitWithoutUrlLoader; then two navigations that look similar but need a request.
TEST_F(NavigationRequestTest, SameDocumentNavigationsRunNoRequestChecks) {
  AddThrottle("t");
  Commit("https://a.test/page");
  // The preparing commit went past the throttle as well, so its two log entries are dropped here.
  log_.clear();
  recorder_->finished.clear();

  // A fragment change from the browser, one from the page, a history push, and
  // a load of a fragment URL through the controller.
  NavigationSimulator::NavigateAndCommitFromBrowser(
      contents_.get(), GURL("https://a.test/page#one"));
  NavigationSimulator::NavigateAndCommitFromDocument(
      GURL("https://a.test/page#two"), contents_->GetPrimaryMainFrame());
  // The path changes from /page to /other with no fragment involved. The URL alone would suggest a
  // new document, so the test commits it explicitly as a same-document navigation.
  auto push = NavigationSimulator::CreateRendererInitiated(
      GURL("https://a.test/other"), contents_->GetPrimaryMainFrame());
  push->CommitSameDocument();
  contents_->GetController().LoadURLWithParams(
      NavigationController::LoadURLParams(GURL("https://a.test/other#three")));
  // The three simulator navigations are complete when their calls return; the load through the
  // controller runs its remaining steps as tasks and needs this.
  task_environment_.RunUntilIdle();

  EXPECT_THAT(
      log_,
      ElementsAre("t:WillCommitWithoutUrlLoader https://a.test/page#one",
                  "t:WillCommitWithoutUrlLoader https://a.test/page#two",
                  "t:WillCommitWithoutUrlLoader https://a.test/other",
                  "t:WillCommitWithoutUrlLoader https://a.test/other#three"));
  ASSERT_EQ(recorder_->finished.size(), 4u);
  for (const Finished& finished : recorder_->finished) {
    EXPECT_TRUE(finished.committed);
  }
  EXPECT_EQ(contents_->GetLastCommittedURL(),
            GURL("https://a.test/other#three"));
  EXPECT_FALSE(contents_->IsLoading());

  // A reload of a fragment URL, or a fragment of another document, loads a
  // document.
  log_.clear();
  auto reload = NavigationSimulator::CreateBrowserInitiated(
      GURL("https://a.test/other#three"), contents_.get());
  // The URL is the one already committed, so the transition is what marks this as a reload. It is
  // set before Commit, which here also has to start the navigation, as Start is not called
  // separately.
  reload->SetTransition(ui::PAGE_TRANSITION_RELOAD);
  reload->Commit();
  // Same path and fragment as the current page but another host, so a document has to be loaded.
  Commit("https://b.test/other#three");
  EXPECT_THAT(log_,
              ElementsAre("t:WillStartRequest https://a.test/other#three",
                          "t:WillProcessResponse https://a.test/other#three",
                          "t:WillStartRequest https://b.test/other#three",
                          "t:WillProcessResponse https://b.test/other#three"));
}

// Navigates a primary main frame, a subframe, a fenced frame and a prerendered page in turn, and
// compares what each handle says about its frame with a table in the same order.
TEST_F(NavigationRequestTest, HandlesTellWhichFrameTheyNavigate) {
  struct Seen {
    FrameType type;
    bool main;
    bool primary_main;
    bool outermost_main;
    bool prerendered_main;
    FrameTreeNodeId frame_tree_node_id;
  };
  std::vector<Seen> seen;
  AddThrottle("t", base::BindRepeating(
                       [](std::vector<Seen>* seen, ScriptedThrottle* throttle,
                          const std::string& check) -> ThrottleCheckResult {
                         NavigationHandle* h = throttle->navigation_handle();
                         // Other checks are skipped so that each navigation adds exactly one entry
                         // and the position in `seen` matches the one in `expected`.
                         if (check == "WillStartRequest") {
                           seen->push_back({h->GetNavigatingFrameType(),
                                            h->IsInMainFrame(),
                                            h->IsInPrimaryMainFrame(),
                                            h->IsInOutermostMainFrame(),
                                            h->IsInPrerenderedMainFrame(),
                                            h->GetFrameTreeNodeId()});
                         }
                         return NavigationThrottle::PROCEED;
                       },
                       &seen));
  Commit("https://a.test/");
  RenderFrameHost* main_frame = contents_->GetPrimaryMainFrame();
  RenderFrameHost* subframe =
      RenderFrameHostTester::For(main_frame)->AppendChild("child");
  RenderFrameHost* fenced_frame =
      RenderFrameHostTester::For(main_frame)->AppendFencedFrame();
  // The frame pointers taken above are read again after these navigations, so the test relies on a
  // frame keeping its RenderFrameHost when it commits a page of another site.
  NavigationSimulator::NavigateAndCommitFromDocument(GURL("https://sub.test/"),
                                                     subframe);
  NavigationSimulator::NavigateAndCommitFromDocument(
      GURL("https://fenced.test/"), fenced_frame);
  RenderFrameHost* prerendered =
      WebContentsTester::For(contents_.get())
          ->AddPrerenderAndCommitNavigation(GURL("https://next.test/"));

  // The loop below runs to seen.size() and indexes `expected` with it, so more than four entries
  // would read past the table. The count also shows that appending the frames asked no start check
  // of its own.
  ASSERT_EQ(seen.size(), 4u);
  // "Main" means the root of its own frame tree. A fenced frame is a root but sits inside another
  // page, so it is main and not outermost; a prerendered page is main and outermost, but not
  // primary as long as the tab does not show it.
  struct Expected {
    FrameType type;
    bool main, primary_main, outermost_main, prerendered_main;
    RenderFrameHost* frame;
  } expected[] = {
      {FrameType::kPrimaryMainFrame, true, true, true, false, main_frame},
      {FrameType::kSubframe, false, false, false, false, subframe},
      {FrameType::kFencedFrameRoot, true, false, false, false, fenced_frame},
      {FrameType::kPrerenderMainFrame, true, false, true, true, prerendered},
  };
  for (size_t i = 0; i < seen.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(seen[i].type, expected[i].type);
    EXPECT_EQ(seen[i].main, expected[i].main);
    EXPECT_EQ(seen[i].primary_main, expected[i].primary_main);
    EXPECT_EQ(seen[i].outermost_main, expected[i].outermost_main);
    EXPECT_EQ(seen[i].prerendered_main, expected[i].prerendered_main);
    EXPECT_EQ(seen[i].frame_tree_node_id,
              expected[i].frame->GetFrameTreeNodeId());
    EXPECT_EQ(WebContents::FromRenderFrameHost(expected[i].frame),
              contents_.get());
  }

  // Only the tab's own main frame moves the tab's committed URL.
  EXPECT_EQ(contents_->GetLastCommittedURL(), GURL("https://a.test/"));
  EXPECT_EQ(subframe->GetLastCommittedURL(), GURL("https://sub.test/"));
  EXPECT_EQ(subframe->GetParent(), main_frame);
  EXPECT_EQ(subframe->GetMainFrame(), main_frame);
  // The fenced frame was appended to the main frame, but GetParent does not cross the border of
  // its tree, unlike for the subframe above.
  EXPECT_EQ(fenced_frame->GetParent(), nullptr);
  EXPECT_EQ(prerendered->GetLastCommittedURL(), GURL("https://next.test/"));
  EXPECT_NE(main_frame->GetFrameTreeNodeId(), subframe->GetFrameTreeNodeId());
}

// Starts a load with redirects through the controller, without a simulator, and checks what has
// happened when the call returns and what happens only as tasks run.
TEST_F(NavigationRequestTest,
       TabLoadsRunTheLifeCycleAsTasksWithTheirRedirects) {
  AddThrottle("t");
  NavigationController::LoadURLParams params(GURL("https://a.test/"));
  // Joins a core type with a qualifier bit. The check below therefore compares core types only; a
  // comparison with the qualifiers would not match plain TYPED.
  params.transition_type = ui::PageTransitionFromInt(
      ui::PAGE_TRANSITION_TYPED | ui::PAGE_TRANSITION_FROM_ADDRESS_BAR);
  params.has_user_gesture = true;
  params.is_renderer_initiated = true;
  params.initiator_origin = url::Origin::Create(GURL("https://from.test/"));
  params.simulated_redirects = {GURL("https://b.test/"),
                                GURL("https://c.test/")};
  // A weak pointer, because the request destroys itself at the end of the navigation and the test
  // looks at it again after that.
  base::WeakPtr<NavigationHandle> handle =
      contents_->GetController().LoadURLWithParams(params);

  // The start and the first check run inside the call.
  ASSERT_TRUE(handle);
  EXPECT_THAT(log_, ElementsAre("t:WillStartRequest https://a.test/"));
  EXPECT_TRUE(contents_->IsLoading());
  EXPECT_TRUE(handle->HasUserGesture());
  EXPECT_TRUE(handle->IsRendererInitiated());
  EXPECT_EQ(*handle->GetInitiatorOrigin(),
            url::Origin::Create(GURL("https://from.test/")));
  EXPECT_TRUE(ui::PageTransitionCoreTypeIs(handle->GetPageTransition(),
                                           ui::PAGE_TRANSITION_TYPED));

  // Each step posts the next one, so running until idle carries the load through both redirects,
  // the response and the commit.
  task_environment_.RunUntilIdle();
  // The request is gone, which the weak pointer shows by turning null.
  EXPECT_FALSE(handle);
  EXPECT_THAT(log_, ElementsAre("t:WillStartRequest https://a.test/",
                                "t:WillRedirectRequest https://b.test/",
                                "t:WillRedirectRequest https://c.test/",
                                "t:WillProcessResponse https://c.test/"));
  EXPECT_THAT(recorder_->events,
              ElementsAre("start loading", "start https://a.test/",
                          "redirect https://b.test/",
                          "redirect https://c.test/", "ready https://c.test/",
                          "finish https://c.test/", "stop loading"));
  EXPECT_THAT(recorder_->last_redirect_chain,
              ElementsAre(GURL("https://a.test/"), GURL("https://b.test/"),
                          GURL("https://c.test/")));
  EXPECT_EQ(contents_->GetLastCommittedURL(), GURL("https://c.test/"));
  EXPECT_FALSE(contents_->IsLoading());
}

// Fails one request by hand and one through a load with a simulated network error. Both have to
// ask WillFailRequest in place of WillProcessResponse and commit an error page that carries the
// network's error.
TEST_F(NavigationRequestTest, FailedRequestsCommitAnErrorPage) {
  AddThrottle("t");
  NavigationSimulator::NavigateAndFailFromBrowser(
      contents_.get(), GURL("https://down.test/"), net::ERR_CONNECTION_REFUSED);

  NavigationController::LoadURLParams params(GURL("https://offline.test/"));
  params.simulated_net_error = net::ERR_INTERNET_DISCONNECTED;
  contents_->GetController().LoadURLWithParams(params);
  task_environment_.RunUntilIdle();

  EXPECT_THAT(log_, ElementsAre("t:WillStartRequest https://down.test/",
                                "t:WillFailRequest https://down.test/",
                                "t:WillStartRequest https://offline.test/",
                                "t:WillFailRequest https://offline.test/"));
  ASSERT_EQ(recorder_->finished.size(), 2u);
  EXPECT_TRUE(recorder_->finished[0].error_page);
  EXPECT_EQ(recorder_->finished[0].net_error, net::ERR_CONNECTION_REFUSED);
  EXPECT_TRUE(recorder_->finished[1].error_page);
  EXPECT_EQ(recorder_->finished[1].net_error, net::ERR_INTERNET_DISCONNECTED);
  EXPECT_EQ(contents_->GetLastCommittedURL(), GURL("https://offline.test/"));
}

// The way a throttle hands a blocked tab another page: it posts the load and
// cancels with an error page. The error page commits first, then the posted
// load.
TEST_F(NavigationRequestTest, ErrorPageOfABlockCommitsBeforeTheLoadItPosted) {
  WebContents* contents = contents_.get();
  AddThrottle("blocker",
              base::BindRepeating(
                  [](WebContents* contents, ScriptedThrottle* throttle,
                     const std::string& check) -> ThrottleCheckResult {
                    // The posted load meets this throttle too. Without the host test it would be
                    // blocked in turn and post another load, and so on, and the run until idle
                    // below would not end.
                    if (check != "WillStartRequest" ||
                        throttle->navigation_handle()->GetURL().host() !=
                            "blocked.test") {
                      return NavigationThrottle::PROCEED;
                    }
                    // Posted rather than called, because a load made from inside a throttle check
                    // is refused. The task runs after the check has returned its cancel.
                    base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
                        FROM_HERE,
                        base::BindOnce(
                            [](base::WeakPtr<WebContents> tab) {
                              NavigationController::LoadURLParams load(
                                  GURL("https://elsewhere.test/"));
                              load.transition_type = ui::PAGE_TRANSITION_RELOAD;
                              tab->GetController().LoadURLWithParams(load);
                            },
                            contents->GetWeakPtr()));
                    return {NavigationThrottle::CANCEL,
                            net::ERR_BLOCKED_BY_ADMINISTRATOR, ""};
                  },
                  contents));
  contents_->GetController().LoadURLWithParams(
      NavigationController::LoadURLParams(GURL("https://blocked.test/")));
  // The load was posted during the check, so its task is queued before the step that commits the
  // error page. The error page still finishes first: a navigation that is ready to commit is not
  // replaced, and the new load comes after it.
  task_environment_.RunUntilIdle();

  ASSERT_EQ(recorder_->finished.size(), 2u);
  EXPECT_EQ(recorder_->finished[0].url, "https://blocked.test/");
  EXPECT_TRUE(recorder_->finished[0].committed);
  EXPECT_TRUE(recorder_->finished[0].error_page);
  EXPECT_EQ(recorder_->finished[0].net_error,
            net::ERR_BLOCKED_BY_ADMINISTRATOR);
  EXPECT_EQ(recorder_->finished[1].url, "https://elsewhere.test/");
  EXPECT_TRUE(recorder_->finished[1].committed);
  EXPECT_FALSE(recorder_->finished[1].error_page);
  EXPECT_EQ(contents_->GetLastCommittedURL(), GURL("https://elsewhere.test/"));
}

// The same event, a new load, meets an open navigation at two stages. Before the response it ends
// the old navigation; once that one is ready to commit, the new load has to wait its turn.
TEST_F(NavigationRequestTest, NewLoadReplacesNavigationsThatHaveNotCommitted) {
  // Still in its request: replaced.
  auto first = NavigationSimulator::CreateBrowserInitiated(
      GURL("https://first.test/"), contents_.get());
  first->Start();
  contents_->GetController().LoadURLWithParams(
      NavigationController::LoadURLParams(GURL("https://second.test/")));
  // No task has run yet, so the first navigation was ended inside the LoadURLWithParams call. For
  // the same reason the one record below belongs to it and not to the second load.
  EXPECT_TRUE(first->HasFinished());
  ASSERT_EQ(recorder_->finished.size(), 1u);
  EXPECT_FALSE(recorder_->finished[0].committed);
  EXPECT_EQ(recorder_->finished[0].net_error, net::ERR_ABORTED);
  task_environment_.RunUntilIdle();
  EXPECT_EQ(contents_->GetLastCommittedURL(), GURL("https://second.test/"));

  // Ready to commit: it commits, and the new load after it.
  auto ready = NavigationSimulator::CreateBrowserInitiated(
      GURL("https://ready.test/"), contents_.get());
  // Goes on to the last point before the commit, where the navigation can no longer be replaced.
  ready->ReadyToCommit();
  contents_->GetController().LoadURLWithParams(
      NavigationController::LoadURLParams(GURL("https://third.test/")));
  EXPECT_FALSE(ready->HasFinished());
  ready->Commit();
  // Checked before any task runs: the third load is still to come, so the tab shows the page that
  // was ready.
  EXPECT_EQ(contents_->GetLastCommittedURL(), GURL("https://ready.test/"));
  task_environment_.RunUntilIdle();
  EXPECT_EQ(contents_->GetLastCommittedURL(), GURL("https://third.test/"));
}

// Refused loads come back as a null weak pointer. One kind is refused because of when it is made,
// the other because of its URLs.
TEST_F(NavigationRequestTest,
       LoadsFromInsideAThrottleCheckOrOfBadURLsAreRefused) {
  std::vector<bool> refused;
  AddThrottle(
      "navigating",
      base::BindRepeating(
          [](std::vector<bool>* refused, ScriptedThrottle* throttle,
             const std::string& check) -> ThrottleCheckResult {
            if (check == "WillStartRequest") {
              // Negating the returned weak pointer gives true when the load was refused. The outer
              // navigation is not disturbed by the attempt and proceeds.
              refused->push_back(
                  !throttle->navigation_handle()
                       ->GetWebContents()
                       ->GetController()
                       .LoadURLWithParams(NavigationController::LoadURLParams(
                           GURL("https://nested.test/"))));
            }
            return NavigationThrottle::PROCEED;
          },
          &refused));
  Commit("https://a.test/");
  // Exactly one entry: had the nested load started, its own WillStartRequest would have added
  // another.
  EXPECT_THAT(refused, ElementsAre(true));
  EXPECT_EQ(contents_->GetLastCommittedURL(), GURL("https://a.test/"));

  recorder_->events.clear();
  NavigationController::LoadURLParams bad_redirect(GURL("https://b.test/"));
  // The first URL is valid and only the later redirect is not, so the redirects have to be checked
  // up front rather than when they are reached.
  bad_redirect.simulated_redirects = {GURL("not a url")};
  EXPECT_FALSE(contents_->GetController().LoadURLWithParams(
      NavigationController::LoadURLParams(GURL("not a url"))));
  EXPECT_FALSE(contents_->GetController().LoadURLWithParams(bad_redirect));
  // Neither refused load got as far as "start loading", so a refusal leaves no trace for
  // observers.
  EXPECT_TRUE(recorder_->events.empty());
}

// Stops a navigation at its first check, then once resumes it and once cancels it.
TEST_F(NavigationRequestTest, DeferredNavigationWaitsForItsThrottle) {
  // Points at a throttle that belongs to the navigation it defers, so it may be used only while
  // that navigation is open. The second navigation below stores its own throttle here before the
  // pointer is used again.
  NavigationThrottle* deferring = nullptr;
  AddThrottle("deferring",
              base::BindRepeating(
                  [](NavigationThrottle** deferring, ScriptedThrottle* throttle,
                     const std::string& check) -> ThrottleCheckResult {
                    if (check == "WillStartRequest") {
                      *deferring = throttle;
                      return NavigationThrottle::DEFER;
                    }
                    return NavigationThrottle::PROCEED;
                  },
                  &deferring));
  AddThrottle("after");

  // Resumed: the next throttle is asked and the navigation goes on by itself.
  contents_->GetController().LoadURLWithParams(
      NavigationController::LoadURLParams(GURL("https://a.test/")));
  // Runs out of tasks without finishing the load: while a throttle defers, no further step
  // happens, and the tab keeps loading.
  task_environment_.RunUntilIdle();
  EXPECT_THAT(log_, ElementsAre("deferring:WillStartRequest https://a.test/"));
  EXPECT_TRUE(contents_->IsLoading());
  ASSERT_NE(deferring, nullptr);
  // Counts as a PROCEED from the deferring throttle, so the check goes on with "after" and does
  // not ask "deferring" again.
  deferring->Resume();
  task_environment_.RunUntilIdle();
  EXPECT_EQ(contents_->GetLastCommittedURL(), GURL("https://a.test/"));
  // Two throttles at two checks: both at WillStartRequest, then both at WillProcessResponse.
  // Asking the deferring one again after the resume would have made it five.
  EXPECT_EQ(log_.size(), 4u);

  // Cancelled while deferred: the cancel's error page commits.
  log_.clear();
  auto simulator = NavigationSimulator::CreateBrowserInitiated(
      GURL("https://b.test/"), contents_.get());
  simulator->Start();
  EXPECT_EQ(simulator->GetLastThrottleCheckResult().action(),
            NavigationThrottle::DEFER);
  // Takes the place of the answer the throttle held back. As it carries error-page content, there
  // is a page to commit next.
  deferring->CancelDeferredNavigation(
      {NavigationThrottle::CANCEL, net::ERR_BLOCKED_BY_ADMINISTRATOR, ""});
  simulator->CommitErrorPage();
  // The cancel decides the check, so "after" is not asked this time.
  EXPECT_THAT(log_, ElementsAre("deferring:WillStartRequest https://b.test/"));
  EXPECT_TRUE(recorder_->finished.back().error_page);
  EXPECT_EQ(recorder_->finished.back().net_error,
            net::ERR_BLOCKED_BY_ADMINISTRATOR);
}

// Destroys the tab while a load is open and checks that observers still hear its end.
TEST_F(NavigationRequestTest, ClosingTheTabEndsItsNavigations) {
  contents_->GetController().LoadURLWithParams(
      NavigationController::LoadURLParams(GURL("https://a.test/")));
  // Drops "start loading" and "start", so that what follows is only what closing the tab causes.
  recorder_->events.clear();
  // The recorder outlives the tab here, unlike in TearDown, so that it can hear the navigation
  // end. TearDown resets the pointer again, which does nothing on an empty one.
  contents_.reset();
  // The navigation is reported as finished, but no "stop loading" follows it.
  EXPECT_THAT(recorder_->events, ElementsAre("finish https://a.test/"));
  EXPECT_FALSE(recorder_->finished.at(0).committed);
  EXPECT_EQ(recorder_->finished.at(0).net_error, net::ERR_ABORTED);
  // The observer has let go of the tab, so the recorder can be destroyed later without touching
  // it.
  EXPECT_EQ(recorder_->web_contents(), nullptr);
  // The load's posted steps find nothing to do.
  task_environment_.RunUntilIdle();
}

TEST_F(NavigationRequestTest, NavigationIdsIncrease) {
  std::vector<int64_t> ids;
  for (const char* url : {"https://a.test/", "https://b.test/"}) {
    auto simulator =
        NavigationSimulator::CreateBrowserInitiated(GURL(url), contents_.get());
    simulator->Start();
    // Read between Start and Commit, because the simulator has a handle only while the navigation
    // is open.
    ids.push_back(simulator->GetNavigationHandle()->GetNavigationId());
    simulator->Commit();
  }
  // Only the order is promised; the ids need not follow one another directly.
  EXPECT_LT(ids[0], ids[1]);
}

}  // namespace
}  // namespace content
