/*
 * Drives the throttle in two ways: through simulated navigations in a real test tab, and through
 * hand-built TestNavigationHandle objects for states a simulator does not readily produce. The
 * fixture starts each test disconnected with one open tab, so a block is the default outcome and
 * each test sets up the one condition that changes it. Results are read from the check's verdict,
 * the log text and the tab's InternetBlockedTabReloader. The blocked page is loaded by a posted
 * task, so tests call RunUntilIdle before looking at the page the tab ended on.
 */
#include "zelk/internet_browsing_navigation_throttle.h"

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "base/values.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/test/base/testing_profile.h"
#include "content/public/browser/navigation_handle.h"
#include "content/public/browser/navigation_throttle_registry.h"
#include "content/public/browser/render_frame_host.h"
#include "content/public/browser/web_contents.h"
#include "content/public/browser/web_contents_observer.h"
#include "content/public/test/navigation_simulator.h"
#include "content/public/test/test_renderer_host.h"
#include "content/public/test/web_contents_tester.h"
#include "gtest/gtest.h"
#include "net/base/net_errors.h"
#include "net/base/network_change_notifier.h"
#include "net/base/url_util.h"
#include "ui/base/page_transition_types.h"
#include "url/gurl.h"
#include "url/origin.h"
#include "zelk/buildflags/product_settings.h"
#include "zelk/internet_blocked_tab_reloader.h"
#include "zelk/internet_blocked_url.h"
#include "zelk/test/secure_access_test_base.h"
#include "zelk/test/test_navigation_handle.h"

namespace zelk {
namespace {

using content::NavigationSimulator;
using content::NavigationThrottle;
using Throttle = InternetBrowsingNavigationThrottle;

// Must equal the prefix used by the throttle, since the expected log messages are built from it.
constexpr char kPrefix[] = "zelk::InternetBrowsingNavigationThrottle - ";

// Records how each navigation of a tab started and ended.
class NavigationRecorder : public content::WebContentsObserver {
 public:
  // Holds copies of the handle's values, because the handle does not outlive its navigation.
  struct Finished {
    GURL url;
    ui::PageTransition transition;
    bool committed;
    net::Error net_error;
  };

  explicit NavigationRecorder(content::WebContents* contents)
      : content::WebContentsObserver(contents) {}

  // Runs for navigations that end in an error page too, so a block adds one entry for the
  // cancelled URL and a second for the blocked page.
  void DidFinishNavigation(content::NavigationHandle* handle) override {
    finished.push_back({handle->GetURL(), handle->GetPageTransition(),
                        handle->HasCommitted(), handle->GetNetErrorCode()});
  }

  // Kept in order of completion, which lets tests tell the error page (front) from the blocked
  // page (back).
  std::vector<Finished> finished;
};

class InternetBrowsingNavigationThrottleTest
    : public test::SecureAccessTestBase {
 protected:
  void SetUp() override {
    test::SecureAccessTestBase::SetUp();
    // The disconnected config is loaded before the tab exists, so no navigation in the tab can
    // meet a profile without one.
    base::Value::Dict data;
    data.Set("connected", false);
    LoadConfig(std::move(data));
    tab_ = CreateTab();
  }
  void TearDown() override {
    // The tab goes first, as a WebContents must not outlive the profile and browser environment
    // that the base class tears down.
    tab_.reset();
    test::SecureAccessTestBase::TearDown();
  }

  // Starts a browser-initiated navigation and answers its first check.
  NavigationThrottle::ThrottleCheckResult StartNavigation(
      const GURL& url,
      ui::PageTransition transition = ui::PAGE_TRANSITION_TYPED,
      bool gesture = false,
      std::optional<url::Origin> initiator = std::nullopt) {
    // Only the verdict at request start is returned. A navigation that may proceed is left
    // uncommitted, so callers can't expect its URL in the tab afterwards.
    auto simulator =
        NavigationSimulator::CreateBrowserInitiated(url, tab_.get());
    simulator->SetTransition(transition);
    simulator->SetHasUserGesture(gesture);
    if (initiator) {
      simulator->SetInitiatorOrigin(initiator);
    }
    simulator->Start();
    const NavigationThrottle::ThrottleCheckResult result =
        simulator->GetLastThrottleCheckResult();
    // Committing a cancelled navigation finishes it with the error page. The blocked page's load
    // is still pending then and runs at the caller's next RunUntilIdle.
    if (result.action() == NavigationThrottle::CANCEL) {
      simulator->Commit();  // the platform's error page
    }
    return result;
  }

  // Comparing the optional content with a string also requires that content is present: an unset
  // optional equals no string.
  static bool IsBlock(const NavigationThrottle::ThrottleCheckResult& result) {
    return result.action() == NavigationThrottle::CANCEL &&
           result.net_error_code() == net::ERR_BLOCKED_BY_ADMINISTRATOR &&
           result.error_page_content() == std::string();
  }
  static bool IsProceed(const NavigationThrottle::ThrottleCheckResult& result) {
    return result.action() == NavigationThrottle::PROCEED;
  }

  // Null until the throttle has marked the tab or recorded a provider host, so several tests use a
  // null result as proof that the tab was left untouched.
  InternetBlockedTabReloader* reloader() {
    return InternetBlockedTabReloader::FromWebContents(tab_.get());
  }

  std::unique_ptr<content::WebContents> tab_;
};

TEST_F(InternetBrowsingNavigationThrottleTest, ServiceDomainMatch) {
  const std::string d1 = kZelkServiceDomain1;
  const std::string d2 = kZelkServiceDomain2;
  // Uppercases the domain at run time, so the case test follows whatever domain the build is
  // configured with.
  std::string upper = d1;
  for (char& c : upper) {
    c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
  }
  // The rows probe the suffix comparison. "evil" before the domain puts an 'l' where a dot must
  // be, while a trailing dot shifts the compared tail by one character so that the texts differ. A
  // lone leading dot does satisfy the rule, at index 0.
  const struct {
    std::string host;
    bool allowed;
  } kCases[] = {
      {d1, true},
      {d2, true},
      {upper, true},                // ASCII letters in any case
      {"login." + d1, true},        // one level below
      {"a.b.c.login." + d2, true},  // any depth
      {"EU.Login." + upper, true},
      {"evil" + d1, false},  // the letters without a dot
      {"x-" + d2, false},
      {d1 + ".attacker.example", false},  // the domain as a prefix
      {d1 + ".", false},                  // a trailing dot is another text
      {"login." + d1 + ".", false},
      {"." + d1, true},       // an empty label before the dot
      {d1.substr(1), false},  // shorter than the domain
      {"", false},
      {"example.com", false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.host);
    EXPECT_EQ(Throttle::is_allowlisted_host(c.host), c.allowed);
  }
}

using test::TestNavigationHandle;
using test::TestNavigationThrottleRegistry;

TEST_F(InternetBrowsingNavigationThrottleTest, AddedForWebUrlsOfRootFrames) {
  // Each rejected row fails at least one of the two conditions: the root frame test, or the http
  // and https scheme test. The third row differs from the first only in its frame.
  const struct {
    const char* url;
    bool main_frame;
    bool added;
  } kCases[] = {
      {"https://example.com/", true, true},
      {"http://example.com/", true, true},
      {"https://example.com/", false, false},  // a frame inside a page
      {"chrome://zelk-internet-blocked/", true, false},
      {"chrome-extension://hcnmodlpagfkbejihmocnpadlgfkebjo/a.html", true,
       false},
      {"file:///etc/hosts", true, false},
      {"ftp://example.com/", true, false},
      {"not a url", true, false},  // does not parse
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.url);
    TestNavigationHandle handle{GURL(c.url)};
    handle.main_frame = c.main_frame;
    TestNavigationThrottleRegistry registry(handle);
    Throttle::MaybeCreateAndAdd(registry);
    EXPECT_EQ(registry.throttles.size(), c.added ? 1u : 0u);
    // The name is the one GetNameForLogging returns; renaming it there breaks this lookup.
    EXPECT_EQ(registry.HasThrottle("ZelkInternetBrowsingNavigationThrottle"),
              c.added);
  }
}

// Only the root of a frame tree is gated: the tab's page, a prerendered page
// and a fenced frame, never a frame inside a page.
TEST_F(InternetBrowsingNavigationThrottleTest, RootFramesOfEveryFrameTree) {
  // The child and fenced frames need a committed parent page, which can only be loaded while
  // connected. The connection is dropped before any of the frames navigates.
  SetConnected(true);
  ASSERT_TRUE(NavigationSimulator::NavigateAndCommitFromBrowser(
      tab_.get(), GURL("https://example.com/")));
  SetConnected(false);
  auto frames =
      content::RenderFrameHostTester::For(tab_->GetPrimaryMainFrame());

  auto child = NavigationSimulator::CreateRendererInitiated(
      GURL("https://ads.example.net/frame"), frames->AppendChild("child"));
  child->SetTransition(ui::PAGE_TRANSITION_MANUAL_SUBFRAME);
  // With a gesture the navigation would count as user-visible, so only the root frame test can
  // keep the throttle away from it.
  child->SetHasUserGesture(true);
  child->Commit();
  EXPECT_TRUE(child->GetFinalRenderFrameHost());
  // The log messages for a disconnected, ungated or blocked navigation name its URL, so its
  // absence shows that the check never ran for this frame.
  EXPECT_FALSE(log().Contains("ads.example.net"));

  auto fenced = NavigationSimulator::CreateRendererInitiated(
      GURL("https://fenced.example.net/"), frames->AppendFencedFrame());
  // The gesture alone is enough to gate this navigation, whatever transition the simulator gives
  // it.
  fenced->SetHasUserGesture(true);
  fenced->Start();
  EXPECT_TRUE(IsBlock(fenced->GetLastThrottleCheckResult()));
  // Lets the blocked page's load finish before the prerender is added to the same tab.
  RunUntilIdle();

  content::WebContentsTester::For(tab_.get())
      ->AddPrerenderAndCommitNavigation(GURL("https://prerender.example.net/"));
  // No simulator is at hand to give a verdict, so the URL in the log serves as evidence that the
  // throttle saw the prerendered page. The test does not say which way it decided.
  EXPECT_TRUE(log().Contains("https://prerender.example.net/"));
  RunUntilIdle();
}

TEST_F(InternetBrowsingNavigationThrottleTest, UnusualHandles) {
  // No tab: nothing to apply.
  TestNavigationHandle no_tab{GURL("https://example.com/")};
  // One throttle serves all the handles below, which works because check_browsing_allowed judges
  // the handle it is given and keeps nothing between calls.
  TestNavigationThrottleRegistry registry(no_tab);
  Throttle throttle(registry);
  EXPECT_TRUE(IsProceed(throttle.check_browsing_allowed(&no_tab)));
  EXPECT_TRUE(log().Has(
      "WARNING", std::string(kPrefix) + "No WebContents, allowing navigation"));

  // No redirect chain: the navigation's own URL is the start URL.
  TestNavigationHandle no_chain{GURL("https://example.com/a")};
  no_chain.web_contents = tab_.get();
  // With no chain to take a first URL from, start_url falls back to the handle's own URL, and that
  // is what the reloader must hold.
  EXPECT_TRUE(IsBlock(throttle.check_browsing_allowed(&no_chain)));
  ASSERT_TRUE(reloader());
  EXPECT_EQ(reloader()->blocked_url(), GURL("https://example.com/a"));

  // A chain of one URL outside the service domains is blocked like no chain,
  // and so is a chain whose first URL is no web URL, whatever its path names.
  TestNavigationHandle one_url{GURL("https://example.com/b")};
  one_url.web_contents = tab_.get();
  // A chain of one has had no redirect and fails the size test of the redirect exemption.
  one_url.redirect_chain = {GURL("https://example.com/b")};
  EXPECT_TRUE(IsBlock(throttle.check_browsing_allowed(&one_url)));
  TestNavigationHandle chain_from_file{GURL("https://example.com/c")};
  chain_from_file.web_contents = tab_.get();
  // Two entries pass the size test, so it is the scheme test on the first URL that refuses the
  // exemption. The service domain stands in the path here, not in the host.
  chain_from_file.redirect_chain = {
      GURL("file:///" + std::string(kZelkServiceDomain1)),
      GURL("https://example.com/c")};
  EXPECT_TRUE(IsBlock(throttle.check_browsing_allowed(&chain_from_file)));

  // A URL that does not parse has no host to allow.
  TestNavigationHandle unparsed{GURL("https://")};
  unparsed.web_contents = tab_.get();
  EXPECT_FALSE(unparsed.url.is_valid());
  // An unparsed URL reaches the final step: the host test is skipped and the other exemptions
  // don't apply.
  EXPECT_TRUE(IsBlock(throttle.check_browsing_allowed(&unparsed)));
  // Four of the handles above were blocked, and each block posted a load into the tab; they run
  // here, while the tab is still alive.
  RunUntilIdle();
}

// Link, typed, bookmark, form submission and reload are what a user does;
// every other core type is gated only with a gesture. Qualifiers do not count.
TEST_F(InternetBrowsingNavigationThrottleTest, UserVisibleTransitions) {
  // The gated column gives the outcome without a gesture. The last four rows add qualifier bits to
  // a core type listed above and must give the same result as that type alone.
  const struct {
    ui::PageTransition transition;
    bool gated;
  } kCases[] = {
      {ui::PAGE_TRANSITION_LINK, true},
      {ui::PAGE_TRANSITION_TYPED, true},
      {ui::PAGE_TRANSITION_AUTO_BOOKMARK, true},
      {ui::PAGE_TRANSITION_AUTO_SUBFRAME, false},
      {ui::PAGE_TRANSITION_MANUAL_SUBFRAME, false},
      {ui::PAGE_TRANSITION_GENERATED, false},
      {ui::PAGE_TRANSITION_AUTO_TOPLEVEL, false},
      {ui::PAGE_TRANSITION_FORM_SUBMIT, true},
      {ui::PAGE_TRANSITION_RELOAD, true},
      {ui::PAGE_TRANSITION_KEYWORD, false},
      {ui::PAGE_TRANSITION_KEYWORD_GENERATED, false},
      {ui::PageTransitionFromInt(ui::PAGE_TRANSITION_LINK |
                                 ui::PAGE_TRANSITION_FORWARD_BACK),
       true},
      {ui::PageTransitionFromInt(ui::PAGE_TRANSITION_TYPED |
                                 ui::PAGE_TRANSITION_FROM_ADDRESS_BAR),
       true},
      {ui::PageTransitionFromInt(ui::PAGE_TRANSITION_AUTO_TOPLEVEL |
                                 ui::PAGE_TRANSITION_FROM_API),
       false},
      {ui::PageTransitionFromInt(ui::PAGE_TRANSITION_GENERATED |
                                 ui::PAGE_TRANSITION_FROM_ADDRESS_BAR),
       false},
  };
  const GURL url("https://example.com/page");
  for (const auto& c : kCases) {
    // Each transition is tried twice. AUTO_TOPLEVEL, for example, proceeds in the first round and
    // is blocked in the second, while LINK is blocked in both.
    for (bool gesture : {false, true}) {
      SCOPED_TRACE(testing::Message()
                   << "transition " << static_cast<int>(c.transition)
                   << " gesture " << gesture);
      // The URL is the same in each round, so an old message left in the log could satisfy the
      // check below.
      log().Clear();
      const NavigationThrottle::ThrottleCheckResult result =
          StartNavigation(url, c.transition, gesture);
      // A block leaves a load posted for this tab; it has to finish before the next round starts
      // another navigation there.
      RunUntilIdle();
      if (c.gated || gesture) {
        EXPECT_TRUE(IsBlock(result));
      } else {
        EXPECT_TRUE(IsProceed(result));
        EXPECT_TRUE(log().Has(
            "ZELK", std::string(kPrefix) + "Non user-visible navigation to " +
                        url.spec() + ", allowing navigation"));
      }
    }
  }
}

TEST_F(InternetBrowsingNavigationThrottleTest,
       SameDocumentNavigationsProceedWhileDisconnected) {
  SetConnected(true);
  ASSERT_TRUE(NavigationSimulator::NavigateAndCommitFromBrowser(
      tab_.get(), GURL("https://example.com/page")));
  SetConnected(false);
  // Attached only after the first page has committed, so the two same-document moves are the only
  // entries expected.
  NavigationRecorder recorder(tab_.get());

  auto fragment = NavigationSimulator::CreateRendererInitiated(
      GURL("https://example.com/page#part"), tab_->GetPrimaryMainFrame());
  // Gesture and disconnection would together block an ordinary navigation, which leaves the
  // same-document property as the reason these go through.
  fragment->SetHasUserGesture(true);
  fragment->CommitSameDocument();
  auto push = NavigationSimulator::CreateRendererInitiated(
      GURL("https://example.com/other"), tab_->GetPrimaryMainFrame());
  push->SetHasUserGesture(true);
  push->CommitSameDocument();
  RunUntilIdle();

  EXPECT_EQ(tab_->GetLastCommittedURL(), GURL("https://example.com/other"));
  ASSERT_EQ(recorder.finished.size(), 2u);
  EXPECT_TRUE(recorder.finished[0].committed);
  EXPECT_TRUE(recorder.finished[1].committed);
  // No reloader was created, so neither move was treated as a block or as part of a sign-in.
  EXPECT_FALSE(reloader());

  // The platform never puts those to the throttle; asked all the same, it lets
  // a same-document navigation through despite a gesture and a link.
  for (const char* target :
       {"https://example.com/other#part", "https://example.com/pushed"}) {
    SCOPED_TRACE(target);
    // A hand-built handle is used because the simulator follows the platform and would not bring
    // this case to the throttle.
    TestNavigationHandle handle{GURL(target)};
    handle.web_contents = tab_.get();
    handle.transition = ui::PAGE_TRANSITION_LINK;
    handle.has_user_gesture = true;
    handle.same_document = true;
    TestNavigationThrottleRegistry registry(handle);
    Throttle throttle(registry);
    EXPECT_TRUE(IsProceed(throttle.check_browsing_allowed(&handle)));
    EXPECT_TRUE(log().Has("ZELK", std::string(kPrefix) +
                                      "Non user-visible navigation to " +
                                      target + ", allowing navigation"));
  }
  RunUntilIdle();
  EXPECT_FALSE(reloader());
  EXPECT_EQ(tab_->GetLastCommittedURL(), GURL("https://example.com/other"));
}

TEST_F(InternetBrowsingNavigationThrottleTest,
       BlockCancelsWithMinus22ThenLoadsTheBlockedPageAsAReload) {
  NavigationRecorder recorder(tab_.get());
  // The space, ampersand and fragment sign test the hand-over. Unless the address is escaped
  // inside blockedUrl, "&x=1" would become a parameter of the blocked page and "#top" its
  // fragment.
  const GURL url("https://shop.example.com/search?q=a b&x=1#top");
  auto simulator = NavigationSimulator::CreateBrowserInitiated(url, tab_.get());
  simulator->Start();
  EXPECT_TRUE(IsBlock(simulator->GetLastThrottleCheckResult()));
  EXPECT_TRUE(log().Has(
      "ZELK", std::string(kPrefix) + "Blocking navigation to " + url.spec() +
                  " - user not connected to Zelk network (start URL: " +
                  url.spec() + ")"));
  // Marked before the blocked page loads; the page loads only after the check.
  ASSERT_TRUE(reloader());
  EXPECT_TRUE(reloader()->is_blocked());
  EXPECT_EQ(reloader()->blocked_url(), url);
  // The check has returned but the message loop has not run, so the load can only be waiting as a
  // posted task.
  EXPECT_NE(tab_->GetLastCommittedURL().host(), "zelk-internet-blocked");

  // The platform commits its error page for -22 with the empty body; then the
  // posted load runs.
  simulator->Commit();
  RunUntilIdle();
  // One entry is the cancelled URL's error page, the other the blocked page. The blocked page
  // itself must not be gated, or more entries would follow.
  ASSERT_EQ(recorder.finished.size(), 2u);
  EXPECT_EQ(recorder.finished.front().url, url);
  EXPECT_TRUE(recorder.finished.front().committed);
  EXPECT_EQ(recorder.finished.front().net_error,
            net::ERR_BLOCKED_BY_ADMINISTRATOR);
  const NavigationRecorder::Finished& blocked_page = recorder.finished.back();
  EXPECT_TRUE(blocked_page.committed);
  EXPECT_TRUE(ui::PageTransitionCoreTypeIs(blocked_page.transition,
                                           ui::PAGE_TRANSITION_RELOAD));
  EXPECT_EQ(blocked_page.url,
            net::AppendQueryParameter(GURL("chrome://zelk-internet-blocked/"),
                                      "blockedUrl", url.spec()));
  // Reading the parameter back undoes the escaping and shows that the full address survives the
  // round trip.
  std::string handed_over;
  ASSERT_TRUE(net::GetValueForKeyInQuery(tab_->GetLastCommittedURL(),
                                         "blockedUrl", &handed_over));
  EXPECT_EQ(handed_over, url.spec());
}

TEST_F(InternetBrowsingNavigationThrottleTest, ConnectedProceeds) {
  SetConnected(true);
  EXPECT_TRUE(IsProceed(StartNavigation(GURL("https://example.com/"))));
  EXPECT_TRUE(log().Has(
      "ZELK", std::string(kPrefix) +
                  "internet browsing is allowed according to config"));
  RunUntilIdle();
  // The connected branch returns before any step that could touch the reloader.
  EXPECT_FALSE(reloader());
}

TEST_F(InternetBrowsingNavigationThrottleTest,
       ServiceDomainsProceedAtAnyDepth) {
  for (const std::string& host :
       {std::string(kZelkServiceDomain1),
        "portal." + std::string(kZelkServiceDomain2)}) {
    SCOPED_TRACE(host);
    EXPECT_TRUE(IsProceed(StartNavigation(GURL("https://" + host + "/login"))));
    EXPECT_TRUE(log().Has("ZELK", std::string(kPrefix) +
                                      "navigation to whitelisted host " + host +
                                      " is allowed"));
  }
  // "not" joined to the domain without a dot ends in the same letters but is a different host, so
  // it gets no exemption.
  EXPECT_TRUE(IsBlock(StartNavigation(
      GURL("https://not" + std::string(kZelkServiceDomain1) + "/"))));
}

TEST_F(InternetBrowsingNavigationThrottleTest,
       RedirectFromServiceDomainRecordsIdentityProviders) {
  const GURL start("https://login." + std::string(kZelkServiceDomain1) + "/");
  auto simulator =
      NavigationSimulator::CreateBrowserInitiated(start, tab_.get());
  simulator->Start();
  // The first request passes on its own host. Nothing is recorded yet, as that branch returns
  // before the chain is looked at.
  EXPECT_TRUE(IsProceed(simulator->GetLastThrottleCheckResult()));
  // The chain now has two entries and starts at a service host, so this provider passes by the
  // redirect exemption and is recorded. The capitals check that the stored host is lowercase.
  simulator->Redirect(GURL("https://ACCOUNTS.idp-example.com/authorize"));
  EXPECT_TRUE(IsProceed(simulator->GetLastThrottleCheckResult()));
  // A second hop passes too, because the exemption looks at the chain's first URL and not at the
  // previous one. An IP address is recorded like a host name.
  simulator->Redirect(GURL("http://192.0.2.7/mfa"));
  EXPECT_TRUE(IsProceed(simulator->GetLastThrottleCheckResult()));
  EXPECT_TRUE(log().Has(
      "ZELK", std::string(kPrefix) + "navigation to http://192.0.2.7/mfa" +
                  " is allowed as part of redirect chain starting from " +
                  start.spec()));
  simulator->Commit();
  RunUntilIdle();

  ASSERT_TRUE(reloader());
  // The service's own login host is in the chain but not in the set, since
  // register_redirect_chain_idp_hosts skips allowlisted hosts.
  EXPECT_EQ(reloader()->auth_flow_idp_hosts(),
            (std::set<std::string>{"accounts.idp-example.com", "192.0.2.7"}));
  EXPECT_FALSE(reloader()->is_blocked());

  // Later navigations of this tab to the provider's registrable domain belong
  // to the sign-in.
  EXPECT_TRUE(
      IsProceed(StartNavigation(GURL("https://cdn.idp-example.com/x"))));
  EXPECT_TRUE(
      log().Contains("is allowed as part of ongoing authentication flow"));
}

TEST_F(InternetBrowsingNavigationThrottleTest,
       RedirectAfterDisconnectIsBlockedWithTheChainsFirstUrl) {
  SetConnected(true);
  const GURL start("https://news.example.com/today");
  auto simulator =
      NavigationSimulator::CreateBrowserInitiated(start, tab_.get());
  simulator->Start();
  EXPECT_TRUE(IsProceed(simulator->GetLastThrottleCheckResult()));
  // The request was allowed while connected. The redirect below is judged by the new state,
  // because nothing is carried over from the first check.
  SetConnected(false);
  simulator->Redirect(GURL("https://cdn.example.net/today"));
  EXPECT_TRUE(IsBlock(simulator->GetLastThrottleCheckResult()));
  RunUntilIdle();
  ASSERT_TRUE(reloader());
  // The failed hop was cdn.example.net, but the tab is marked with the address the navigation
  // began at, and the blocked page is given that same address.
  EXPECT_EQ(reloader()->blocked_url(), start);
  std::string handed_over;
  ASSERT_TRUE(net::GetValueForKeyInQuery(tab_->GetLastCommittedURL(),
                                         "blockedUrl", &handed_over));
  EXPECT_EQ(handed_over, start.spec());
}

TEST_F(InternetBrowsingNavigationThrottleTest, InitiatorOrigins) {
  // Rejected rows include an unlisted extension id, another chrome: page, and https sites that use
  // the right host names under the wrong scheme.
  const struct {
    const char* initiator;
    bool allowed;
  } kCases[] = {
      {"chrome://zelk-internet-blocked/", true},
      {"chrome-extension://hcnmodlpagfkbejihmocnpadlgfkebjo/welcome.html",
       true},
      {"chrome-extension://pbgcmjoaelfkhdinpamgcobkedjlhfni/", false},
      {"chrome://settings/", false},
      {"https://zelk-internet-blocked/", false},
      {"https://hcnmodlpagfkbejihmocnpadlgfkebjo/", false},
      {"https://example.com/", false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.initiator);
    // Each case gets its own tab. An allowed case records accounts.idp-example.com, and in a
    // shared tab that would exempt the later cases through the sign-in flow check.
    auto tab = CreateTab();
    auto simulator = NavigationSimulator::CreateBrowserInitiated(
        GURL("https://accounts.idp-example.com/start"), tab.get());
    // A link is gated without a gesture, so a proceed here comes from the initiator and not from
    // the visibility test.
    simulator->SetTransition(ui::PAGE_TRANSITION_LINK);
    simulator->SetInitiatorOrigin(url::Origin::Create(GURL(c.initiator)));
    simulator->Start();
    EXPECT_EQ(IsProceed(simulator->GetLastThrottleCheckResult()), c.allowed);
    RunUntilIdle();
    auto* reloader = InternetBlockedTabReloader::FromWebContents(tab.get());
    if (c.allowed) {
      // The chain's hosts are the sign-in's.
      ASSERT_TRUE(reloader);
      EXPECT_TRUE(
          reloader->auth_flow_idp_hosts().contains("accounts.idp-example.com"));
      EXPECT_FALSE(reloader->is_blocked());
    } else {
      // Marking the tab blocked is what created the reloader in these cases; no provider host was
      // involved.
      ASSERT_TRUE(reloader);
      EXPECT_TRUE(reloader->is_blocked());
    }
  }

  // An opaque initiator and none at all are no product page.
  for (std::optional<url::Origin> initiator :
       {std::optional<url::Origin>(url::Origin()),
        std::optional<url::Origin>()}) {
    auto tab = CreateTab();
    auto simulator = NavigationSimulator::CreateBrowserInitiated(
        GURL("https://example.com/"), tab.get());
    // An opaque origin has no usable scheme or host, and an unset one means that no page started
    // the navigation. Both are turned away before the comparison.
    simulator->SetInitiatorOrigin(initiator);
    simulator->Start();
    EXPECT_TRUE(IsBlock(simulator->GetLastThrottleCheckResult()));
    RunUntilIdle();
  }
}

TEST_F(InternetBrowsingNavigationThrottleTest,
       OfflineProceedsWithoutMarkingTheTab) {
  // The config still says disconnected, so it is the missing network alone that turns the block
  // into a proceed.
  network()->SetConnectionType(net::NetworkChangeNotifier::CONNECTION_NONE);
  EXPECT_TRUE(IsProceed(StartNavigation(GURL("https://example.com/"))));
  EXPECT_TRUE(log().Has("ZELK", std::string(kPrefix) +
                                    "Device is offline, letting Chromium "
                                    "handle the error"));
  RunUntilIdle();
  // An unmarked tab matters here: the user sees the platform's network error, and no blocked
  // address is kept for the tab.
  EXPECT_FALSE(reloader());

  // Without any notifier the state is unknown: the gate applies.
  net::NetworkChangeNotifier::DisableForTest no_notifier;
  // The connection type set above is still none, but the throttle asks first whether a notifier
  // exists, so the offline branch is skipped.
  EXPECT_TRUE(IsBlock(StartNavigation(GURL("https://example.com/"))));
  RunUntilIdle();
}

TEST_F(InternetBrowsingNavigationThrottleTest, NoConfigurationProceeds) {
  // The fixture loaded its config for the regular profile only. The incognito profile derived from
  // it has none, and get_config returns null.
  TestingProfile* incognito = TestingProfile::Builder().BuildIncognito(
      static_cast<TestingProfile*>(profile()));
  auto tab = CreateTab(incognito);
  auto simulator = NavigationSimulator::CreateBrowserInitiated(
      GURL("https://example.com/"), tab.get());
  simulator->Start();
  EXPECT_TRUE(IsProceed(simulator->GetLastThrottleCheckResult()));
  EXPECT_TRUE(log().Has(
      "WARNING", std::string(kPrefix) + "No Zelk config, allowing navigation"));
  RunUntilIdle();
  // The missing config ends the check before the tab's state is read or written, although the
  // fixture is disconnected.
  EXPECT_FALSE(InternetBlockedTabReloader::FromWebContents(tab.get()));
}

TEST_F(InternetBrowsingNavigationThrottleTest,
       TabClosedBeforeTheBlockedPageLoads) {
  NavigationRecorder recorder(tab_.get());
  EXPECT_TRUE(IsBlock(StartNavigation(GURL("https://example.com/"))));
  // The blocked page's load is still a posted task when the tab closes.
  ASSERT_EQ(recorder.finished.size(), 1u);  // the platform's error page
  ASSERT_GT(PendingUiTaskCount(), 0u);
  ASSERT_FALSE(IsInternetBlockedPageURL(tab_->GetLastCommittedURL()));
  // Detaches the recorder first, so that closing the tab reports nothing to it.
  recorder.Observe(nullptr);
  // Destroying the tab invalidates the weak pointer bound into the pending task.
  tab_.reset();
  RunUntilIdle();  // The posted load runs and finds no tab.
}

}  // namespace
}  // namespace zelk
