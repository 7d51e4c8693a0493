/*
 * Drives simulated navigations, visibility changes and configuration writes through the tab
 * reloader, then checks the tab's remembered state, the navigations to the blocked page and the
 * log. A typical test blocks a tab while disconnected, attaches a load counter, writes a
 * configuration key, and looks at what was sent. The order matters: a counter attached before the
 * block would also see the block's own page load. The sign-in flow tests instead record provider
 * hosts and ask about a navigation handle, real or filled in by hand. The last tests cover how
 * long a profile's subscriptions live and when they begin.
 */
#include "zelk/internet_blocked_tab_reloader.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "base/functional/bind.h"
#include "base/values.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/test/base/testing_profile.h"
#include "components/keyed_service/content/browser_context_keyed_service_factory.h"
#include "components/keyed_service/core/keyed_service.h"
#include "content/public/browser/navigation_handle.h"
#include "content/public/browser/web_contents.h"
#include "content/public/browser/web_contents_observer.h"
#include "content/public/test/navigation_simulator.h"
#include "content/public/test/test_renderer_host.h"
#include "content/public/test/web_contents_tester.h"
#include "gtest/gtest.h"
#include "net/base/net_errors.h"
#include "net/base/url_util.h"
#include "ui/base/page_transition_types.h"
#include "url/gurl.h"
#include "url/origin.h"
#include "zelk/buildflags/product_settings.h"
#include "zelk/config.h"
#include "zelk/configuration_manager.h"
#include "zelk/internet_blocked_url.h"
#include "zelk/test/internet_blocked_page_stand_in.h"
#include "zelk/test/secure_access_test_base.h"
#include "zelk/test/test_navigation_handle.h"

namespace zelk {
namespace {

using content::NavigationSimulator;
using Reloader = InternetBlockedTabReloader;

// The log checks below compare the function name together with the reason, so a change to the
// wording of a refusal in the reloader has to be repeated here.
constexpr char kAuthFlowPrefix[] =
    "zelk::InternetBlockedTabReloader::does_handle_match_active_auth_flow - ";

// Counts the navigations to the blocked page that start in a tab.
class BlockedPageLoads : public content::WebContentsObserver {
 public:
  // Observing begins at construction, so tests create the counter after Block() to start from zero
  // with the tab already on the blocked page.
  explicit BlockedPageLoads(content::WebContents* contents)
      : content::WebContentsObserver(contents) {}
  // Counts at the start of the navigation, so a load is seen even if it never commits.
  void DidStartNavigation(content::NavigationHandle* handle) override {
    if (IsInternetBlockedPageURL(handle->GetURL())) {
      ++count;
      std::string url;
      // The query value comes back unescaped, so tests compare it with the plain URL. Without a
      // "blockedUrl" key the string stays empty and is still stored, which keeps both vectors as
      // long as the count.
      net::GetValueForKeyInQuery(handle->GetURL(), "blockedUrl", &url);
      handed_over.push_back(url);
      transitions.push_back(handle->GetPageTransition());
    }
  }
  // Loads since construction; entry i of the two vectors below belongs to load i + 1.
  int count = 0;
  std::vector<std::string> handed_over;
  std::vector<ui::PageTransition> transitions;
};

// Starts each test disconnected with a loaded configuration, and adds the steps that bring a tab
// into a known blocked state.
class InternetBlockedTabReloaderTest : public test::SecureAccessTestBase {
 protected:
  void SetUp() override {
    test::SecureAccessTestBase::SetUp();
    // The blocked pages stay put unless a test plays their script: what moves
    // the tabs here is the reloader alone.
    test::InternetBlockedPageStandIn::Unregister();
    // "connected" is written as false rather than left out, so that navigations are blocked from
    // the start and a later SetConnected(true) is a real change from false to true.
    base::Value::Dict data;
    data.Set("connected", false);
    LoadConfig(std::move(data));
  }

  // Blocks a typed navigation to `url` in `tab` and lets the blocked page load.
  void Block(content::WebContents* tab, const GURL& url) {
    // A browser-initiated navigation carries no initiator page, as when the user types the URL.
    auto simulator = NavigationSimulator::CreateBrowserInitiated(url, tab);
    simulator->Start();
    simulator->Commit();  // the platform's error page, before the blocked page
    // The blocked page loads in work that is still queued after the error page commits. Running it
    // here keeps that load out of counters created after Block().
    RunUntilIdle();
    // ASSERT_ macros return from the function they stand in, so this helper has to return void.
    // The lookup is checked first because the next line dereferences it.
    ASSERT_TRUE(Reloader::FromWebContents(tab));
    ASSERT_TRUE(Reloader::FromWebContents(tab)->is_blocked());
  }

  // Writes one key for the profile that tabs made without a profile argument belong to. Writing
  // the value a key already has reports no change, so callers that need a notice must write a
  // different value.
  void WriteKey(const std::string& key, base::Value value) {
    base::Value::Dict values;
    values.Set(key, std::move(value));
    WriteStorageOf(nullptr, std::move(values));
  }

  // An exempt sign-in page committed while disconnected: the tab stays
  // blocked but no longer shows the blocked page.
  void ShowSignInPage(content::WebContents* tab) {
    // Committing a page while connected would end the block, so this helper suits only the
    // disconnected state.
    ASSERT_TRUE(NavigationSimulator::NavigateAndCommitFromBrowser(
        tab, GURL("https://login." + std::string(kZelkServiceDomain1) + "/")));
    ASSERT_TRUE(Reloader::FromWebContents(tab)->is_blocked());
    // Leaving the blocked page matters to the callers: the connecting-state step passes over a
    // blocked tab that already shows it.
    ASSERT_FALSE(IsInternetBlockedPageURL(tab->GetLastCommittedURL()));
  }
};

TEST_F(InternetBlockedTabReloaderTest,
       ConnectingSendsTheVisibleTabAtOnceAndTheHiddenOneWhenShown) {
  auto visible = CreateTab();
  auto hidden = CreateTab(nullptr, /*hidden=*/true);
  Block(visible.get(), GURL("https://a.example.com/1"));
  Block(hidden.get(), GURL("https://b.example.com/2"));
  BlockedPageLoads visible_loads(visible.get());
  BlockedPageLoads hidden_loads(hidden.get());

  // The visible tab already shows the blocked page and is still loaded again. The hidden tab gets
  // no load, only the pending flag.
  SetConnected(true);
  EXPECT_EQ(visible_loads.count, 1);
  EXPECT_EQ(visible_loads.handed_over.back(), "https://a.example.com/1");
  // Compares the core type alone, so qualifier bits added to the transition do not affect the
  // result.
  EXPECT_TRUE(ui::PageTransitionCoreTypeIs(visible_loads.transitions.back(),
                                           ui::PAGE_TRANSITION_RELOAD));
  EXPECT_FALSE(Reloader::FromWebContents(visible.get())->reload_pending());
  EXPECT_EQ(hidden_loads.count, 0);
  EXPECT_TRUE(Reloader::FromWebContents(hidden.get())->reload_pending());

  // The visibility change is what spends the pending flag: the tab is sent once and the flag is
  // cleared, so the second showing below finds nothing to do.
  hidden->WasShown();
  RunUntilIdle();
  EXPECT_EQ(hidden_loads.count, 1);
  EXPECT_EQ(hidden_loads.handed_over.back(), "https://b.example.com/2");
  EXPECT_TRUE(ui::PageTransitionCoreTypeIs(hidden_loads.transitions.back(),
                                           ui::PAGE_TRANSITION_RELOAD));
  EXPECT_FALSE(Reloader::FromWebContents(hidden.get())->reload_pending());
  // Shown again later: nothing more is pending.
  hidden->WasHidden();
  hidden->WasShown();
  RunUntilIdle();
  EXPECT_EQ(hidden_loads.count, 1);
  EXPECT_EQ(visible_loads.count, 1);
}

TEST_F(InternetBlockedTabReloaderTest, AnOccludedTabCountsAsShown) {
  auto tab = CreateTab(nullptr, /*hidden=*/true);
  Block(tab.get(), GURL("https://a.example.com/"));
  BlockedPageLoads loads(tab.get());
  SetConnected(true);
  EXPECT_TRUE(Reloader::FromWebContents(tab.get())->reload_pending());
  // The tab goes from HIDDEN to OCCLUDED without ever being VISIBLE. Leaving HIDDEN is enough to
  // release the pending reload.
  tab->WasOccluded();
  RunUntilIdle();
  EXPECT_EQ(loads.count, 1);
}

// A change of "connected" that reads as no change of the boolean does
// nothing, not even the connecting-state step, which would send this tab.
TEST_F(InternetBlockedTabReloaderTest, OnlyARealChangeOfConnectedCounts) {
  // Written before the tab exists, so this change itself cannot send it. From here on the
  // connecting-state step would send the tab whenever it ran, which makes an unwanted run visible
  // as a count above 0.
  WriteKey("userIsConnecting", base::Value(true));
  auto tab = CreateTab();
  Block(tab.get(), GURL("https://a.example.com/"));
  ShowSignInPage(tab.get());
  BlockedPageLoads loads(tab.get());

  // The rows depend on their order: each one starts from the value the row before left, and the
  // first starts from the false written in SetUp(). Only a boolean true reads as connected, so the
  // text "true" and the number 1 still read as false. The last row leaves the key absent for the
  // step after the loop.
  const struct {
    const char* name;
    std::optional<base::Value> connected;
  } kStillFalse[] = {
      {"false to text", base::Value("true")},
      {"text to number", base::Value(1)},
      {"number to absent", std::nullopt},
      {"absent to false", base::Value(false)},
      {"false to absent", std::nullopt},
  };
  for (const auto& c : kStillFalse) {
    SCOPED_TRACE(c.name);
    if (c.connected) {
      // base::Value can only be moved, and the table is const, so a copy is made explicitly.
      WriteKey("connected", c.connected->Clone());
    } else {
      // Absent means the key is removed, which is not the same as storing a null value.
      RemoveStorageKeyOf(nullptr, "connected");
    }
    EXPECT_EQ(loads.count, 0);
  }

  // Absent to true is a change to true.
  SetConnected(true);
  ASSERT_EQ(loads.count, 1);
  ASSERT_TRUE(IsInternetBlockedPageURL(tab->GetLastCommittedURL()));

  // True to true: the storage reports no change for a value written again,
  // so the record is reported here as a change notice may carry it.
  base::Value::Dict record;
  record.Set("oldValue", true);
  record.Set("newValue", true);
  base::Value::Dict changes;
  changes.Set("connected", std::move(record));
  NotifyStorageChange(base::Value(std::move(changes)));
  RunUntilIdle();
  EXPECT_EQ(loads.count, 1);
}

TEST_F(InternetBlockedTabReloaderTest,
       ConnectingSendsBlockedTabsShowingSomethingElse) {
  // Three tabs separate the two conditions for being sent: the first is blocked but already shows
  // the blocked page, the second is blocked and shows another page, the third is not blocked.
  auto on_page = CreateTab();
  Block(on_page.get(), GURL("https://a.example.com/"));
  // A tab that was blocked and then showed an exempt sign-in page.
  auto elsewhere = CreateTab();
  Block(elsewhere.get(), GURL("https://b.example.com/"));
  ShowSignInPage(elsewhere.get());
  // A tab with a reloader that was never blocked.
  auto unblocked = CreateTab();
  ASSERT_TRUE(NavigationSimulator::NavigateAndCommitFromBrowser(
      unblocked.get(),
      GURL("https://" + std::string(kZelkServiceDomain2) + "/")));
  // Recording a host attaches a reloader without marking the tab as blocked, so the third tab is
  // left alone because of its state and not for lack of a reloader.
  Reloader::add_auth_flow_idp_host(unblocked.get(), "login.idp-example.com");
  ASSERT_FALSE(Reloader::FromWebContents(unblocked.get())->is_blocked());
  BlockedPageLoads on_page_loads(on_page.get());
  BlockedPageLoads elsewhere_loads(elsewhere.get());
  BlockedPageLoads unblocked_loads(unblocked.get());

  // "connected" stays false throughout, so whatever is sent here comes from the connecting-state
  // step.
  WriteKey("userIsConnecting", base::Value(true));
  EXPECT_EQ(on_page_loads.count, 0);
  EXPECT_EQ(elsewhere_loads.count, 1);
  EXPECT_EQ(elsewhere_loads.handed_over.back(), "https://b.example.com/");
  EXPECT_EQ(unblocked_loads.count, 0);
}

TEST_F(InternetBlockedTabReloaderTest, AuthenticatingTextHoldsTabsBack) {
  // The type of the value decides, not its content: any text holds the tabs back, even empty text,
  // while booleans and numbers count the same as an absent key.
  const struct {
    const char* name;
    std::optional<base::Value> authenticating;
    bool sent;
  } kCases[] = {
      {"absent", std::nullopt, true},
      {"text", base::Value("idp-example.com"), false},
      {"empty text", base::Value(""), false},
      {"boolean true", base::Value(true), true},
      {"boolean false", base::Value(false), true},
      {"number", base::Value(1), true},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    // Puts the key back to false so that the write of true further down is a change in every
    // round. Without it the second round would write true over true and no notice would come.
    WriteKey("userIsConnecting", base::Value(false));
    RemoveStorageKeyOf(nullptr, "userIsAuthenticating");
    if (c.authenticating) {
      WriteKey("userIsAuthenticating", c.authenticating->Clone());
    }
    // A new tab per round starts with its own block, untouched by the sends of earlier rounds.
    auto tab = CreateTab();
    Block(tab.get(), GURL("https://a.example.com/"));
    // Moves the tab off the blocked page to an exempt host. Otherwise the connecting-state step
    // would pass it over and the count would be 0 in every row.
    ASSERT_TRUE(NavigationSimulator::NavigateAndCommitFromBrowser(
        tab.get(), GURL("https://" + std::string(kZelkServiceDomain2) + "/")));
    BlockedPageLoads loads(tab.get());
    WriteKey("userIsConnecting", base::Value(true));
    EXPECT_EQ(loads.count, c.sent ? 1 : 0);
    if (!c.sent) {
      // The sign-in step ends: its key's change lets the tab go.
      RemoveStorageKeyOf(nullptr, "userIsAuthenticating");
      // "userIsConnecting" is still true at this point, so removing the text is enough to bring
      // the count from 0 to 1.
      EXPECT_EQ(loads.count, 1);
    }
  }
}

// The connecting-state step sends blocked tabs, shown or hidden, only while
// the extension is connecting and the user is not connected yet.
TEST_F(InternetBlockedTabReloaderTest, ConnectingSendsOnlyWhileNotConnected) {
  // A hidden tab tells the two steps apart: the connected step only marks it as pending, while the
  // connecting-state step sends it at once.
  auto tab = CreateTab(nullptr, /*hidden=*/true);
  Block(tab.get(), GURL("https://a.example.com/"));
  ShowSignInPage(tab.get());
  BlockedPageLoads loads(tab.get());
  const Reloader* reloader = Reloader::FromWebContents(tab.get());

  // Connected and connecting at once: the hidden tab waits to be shown.
  base::Value::Dict both;
  // Both keys go into one write, so the connecting-state step never sees "connecting" without
  // "connected". A count of 0 shows that it holds back once the user is connected.
  both.Set("connected", true);
  both.Set("userIsConnecting", true);
  WriteStorageOf(nullptr, std::move(both));
  EXPECT_EQ(loads.count, 0);
  EXPECT_TRUE(reloader->reload_pending());

  // The connection drops while the extension still connects: the connected
  // step drops the pending reload and runs the connecting-state step.
  SetConnected(false);
  EXPECT_FALSE(reloader->reload_pending());
  EXPECT_EQ(loads.count, 1);

  // "userIsConnecting" counts only as a boolean.
  ShowSignInPage(tab.get());
  WriteKey("userIsConnecting", base::Value("yes"));
  // A boolean here does not hold tabs back, but the change runs the connecting-state step once
  // more. The count stays at 1 because "yes" is not a boolean true.
  WriteKey("userIsAuthenticating", base::Value(true));
  EXPECT_EQ(loads.count, 1);
}

// Only the tab's own page, committed while connected, ends the block; a frame
// inside the page or a prerendered page changes nothing.
TEST_F(InternetBlockedTabReloaderTest,
       OnlyThePrimaryMainFrameCommittingWhileConnectedClearsTheTab) {
  // Hidden, so that connecting leaves the tab blocked with a pending reload. A visible tab would
  // be sent at once, leaving no pending flag to check.
  auto tab = CreateTab(nullptr, /*hidden=*/true);
  const GURL blocked("https://a.example.com/");
  Block(tab.get(), blocked);
  SetConnected(true);
  const Reloader* reloader = Reloader::FromWebContents(tab.get());
  ASSERT_TRUE(reloader->reload_pending());

  // Both navigations commit while connected, which would clear the tab if the reloader did not
  // look at the frame they happen in.
  NavigationSimulator::NavigateAndCommitFromDocument(
      GURL("https://ads.example.net/frame"),
      content::RenderFrameHostTester::For(tab->GetPrimaryMainFrame())
          ->AppendChild("child"));
  content::WebContentsTester::For(tab.get())->AddPrerenderAndCommitNavigation(
      GURL("https://prerender.example.net/"));
  RunUntilIdle();
  EXPECT_TRUE(reloader->is_blocked());
  EXPECT_TRUE(reloader->reload_pending());
  EXPECT_EQ(reloader->blocked_url(), blocked);

  ASSERT_TRUE(NavigationSimulator::NavigateAndCommitFromBrowser(
      tab.get(), GURL("https://b.example.com/")));
  EXPECT_FALSE(reloader->is_blocked());
  EXPECT_FALSE(reloader->reload_pending());
  EXPECT_TRUE(reloader->blocked_url().is_empty());
  BlockedPageLoads loads(tab.get());
  // With the pending flag cleared by the commit, showing the tab must not pull the user away from
  // the new page.
  tab->WasShown();
  RunUntilIdle();
  EXPECT_EQ(loads.count, 0);
}

// The sign-in flow test through the throttle's step: hosts met in an allowed
// chain, then later navigations of the same tab.
TEST_F(InternetBlockedTabReloaderTest, SignInFlowHostMatch) {
  auto tab = CreateTab();
  // The hosts cover an ordinary domain, a two-part public suffix, two IP addresses and a privately
  // run registry. The IPv6 address keeps its brackets, the form in which GURL returns such a host.
  for (const char* host :
       {"login.idp-example.com", "tenant.b2clogin.example.co.uk", "192.0.2.7",
        "[2001:db8::1]", "sso.github.io"}) {
    Reloader::add_auth_flow_idp_host(tab.get(), host);
  }
  // Hosts are lower-cased when recorded. GURL lower-cases hosts as well, so a recorded mixed-case
  // name can still match.
  Reloader::add_auth_flow_idp_host(tab.get(), "MiXeD.Example.ORG");
  const Reloader* reloader = Reloader::FromWebContents(tab.get());
  ASSERT_TRUE(reloader);
  EXPECT_TRUE(reloader->auth_flow_idp_hosts().contains("mixed.example.org"));

  // A URL matches on the exact host or on a shared registrable domain. For example,
  // cdn.idp-example.com and the recorded login.idp-example.com share idp-example.com, but
  // idp-example.com.evil.example belongs to evil.example. Addresses have no registrable domain and
  // need an exact match. Since github.io counts as a public suffix, sso.github.io and
  // someone-else.github.io are separate domains.
  const struct {
    const char* url;
    bool matches;
  } kCases[] = {
      {"https://login.idp-example.com/authorize", true},  // recorded exactly
      {"http://LOGIN.IDP-EXAMPLE.COM/", true},
      {"https://cdn.idp-example.com/app.js", true},  // same domain
      {"https://idp-example.com/", true},
      {"https://idp-example.com.evil.example/", false},
      {"https://other.co.uk/", false},  // only the suffix
      {"https://x.b2clogin.example.co.uk/", true},
      {"https://www.example.org/", true},
      {"https://192.0.2.7:8443/mfa", true},  // exact address
      {"https://192.0.2.8/", false},         // no domain
      {"https://[2001:db8::1]/", true},
      {"https://[2001:db8::2]/", false},
      {"https://sso.github.io/cb", true},
      {"https://someone-else.github.io/", false},  // private registry
      {"ftp://login.idp-example.com/", false},
      {"chrome://zelk-internet-blocked/", false},
      {"not a url", false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.url);
    EXPECT_EQ(Reloader::url_matches_auth_flow_host(GURL(c.url), *reloader),
              c.matches);
  }
}

TEST_F(InternetBlockedTabReloaderTest, SignInFlowTestRefusals) {
  // The checks follow the order in which the function refuses: no handle, no reloader, no recorded
  // hosts. Each step below removes one reason, so the next one shows.
  EXPECT_FALSE(Reloader::does_handle_match_active_auth_flow(nullptr));
  EXPECT_TRUE(log().Has("ZELK", std::string(kAuthFlowPrefix) +
                                    "called with null NavigationHandle, "
                                    "returning false"));

  auto tab = CreateTab();
  auto simulator = NavigationSimulator::CreateBrowserInitiated(
      GURL("https://login.idp-example.com/"), tab.get());
  SetConnected(true);  // so the navigation proceeds and stays observable
  simulator->Start();
  ASSERT_TRUE(simulator->GetNavigationHandle());
  EXPECT_FALSE(Reloader::does_handle_match_active_auth_flow(
      simulator->GetNavigationHandle()));
  EXPECT_TRUE(log().Has("ZELK", std::string(kAuthFlowPrefix) +
                                    "no reloader for this tab (no prior block "
                                    "or auth flow), returning false"));

  // Called directly, this attaches a reloader whose host set is empty, which moves the test on to
  // the third refusal.
  Reloader::mark_tab_blocked(tab.get(), GURL("https://a.example.com/"));
  EXPECT_FALSE(Reloader::does_handle_match_active_auth_flow(
      simulator->GetNavigationHandle()));
  EXPECT_TRUE(log().Has("ZELK", std::string(kAuthFlowPrefix) +
                                    "auth_flow_idp_hosts_ is empty for this "
                                    "tab, returning false"));

  // The same handle now matches, because its URL has the recorded host.
  Reloader::add_auth_flow_idp_host(tab.get(), "login.idp-example.com");
  EXPECT_TRUE(Reloader::does_handle_match_active_auth_flow(
      simulator->GetNavigationHandle()));

  Reloader::add_auth_flow_idp_host(nullptr, "x.example.com");
  EXPECT_TRUE(log().Has("ZELK",
                        "zelk::InternetBlockedTabReloader::add_auth_flow_idp_"
                        "host - called with null WebContents, skipping"));
  Reloader::add_auth_flow_idp_host(tab.get(), "");
  EXPECT_TRUE(log().Has("ZELK",
                        "zelk::InternetBlockedTabReloader::add_auth_flow_idp_"
                        "host - called with empty idp_host, skipping"));
  // Still the one host recorded above: the null tab and the empty host added nothing.
  EXPECT_EQ(Reloader::FromWebContents(tab.get())->auth_flow_idp_hosts().size(),
            1u);
  // Comes last because a navigation handle lives only until its navigation finishes, and the
  // checks above all use it.
  simulator->Commit();
}

// Which of a navigation's URLs the sign-in flow test looks at, and where it
// refuses before looking.
TEST_F(InternetBlockedTabReloaderTest, SignInFlowTestOnANavigation) {
  auto tab = CreateTab();  // no page yet: its current URL matches nothing
  Reloader::add_auth_flow_idp_host(tab.get(), "login.idp-example.com");
  const GURL provider("https://cdn.idp-example.com/x");
  const GURL elsewhere("https://a.example.com/");
  // The defaults describe an ordinary main-frame navigation of the tab that matches nothing, so a
  // row names only what differs. The matching rows put the provider in one place at a time; in the
  // chain row it is neither the first nor the last URL. An opaque origin is a present initiator
  // without a host, unlike an absent one.
  const struct {
    const char* name;
    GURL url;
    std::vector<GURL> chain;
    std::optional<url::Origin> initiator = std::nullopt;
    bool main_frame = true;
    bool primary = true;
    bool has_tab = true;
    bool matches = false;
    const char* refusal = nullptr;
  } kCases[] = {
      {.name = "the URL",
       .url = provider,
       .chain = {provider},
       .matches = true},
      {.name = "a URL of the chain",
       .url = elsewhere,
       .chain = {GURL("https://b.example.com/"), provider, elsewhere},
       .matches = true},
      {.name = "the initiator",
       .url = elsewhere,
       .chain = {elsewhere},
       .initiator = url::Origin::Create(provider),
       .matches = true},
      {.name = "an opaque initiator",
       .url = elsewhere,
       .chain = {elsewhere},
       .initiator = url::Origin()},
      {.name = "none of them",
       .url = elsewhere,
       .chain = {GURL("https://b.example.com/"), elsewhere},
       .initiator = url::Origin::Create(GURL("https://c.example.com/"))},
      {.name = "a prerendered page",
       .url = provider,
       .chain = {provider},
       .primary = false,
       .refusal = "navigation is not in the primary main frame (prerender / "
                  "fenced frame), returning false"},
      {.name = "a frame inside a page",
       .url = provider,
       .chain = {provider},
       .main_frame = false,
       .refusal = "navigation is not in the primary main frame (prerender / "
                  "fenced frame), returning false"},
      {.name = "no tab",
       .url = provider,
       .chain = {provider},
       .has_tab = false,
       .refusal = "no WebContents on handle, returning false"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    // Without this, a refusal logged by an earlier row could satisfy the check of a later one with
    // the same text.
    log().Clear();
    test::TestNavigationHandle handle(c.url);
    handle.redirect_chain = c.chain;
    handle.initiator_origin = c.initiator;
    handle.main_frame = c.main_frame;
    handle.primary = c.primary;
    handle.web_contents = c.has_tab ? tab.get() : nullptr;
    EXPECT_EQ(Reloader::does_handle_match_active_auth_flow(&handle), c.matches);
    // The refusing rows use the provider's URL, which matches in the first row, so the logged
    // reason shows that the false result comes from the refusal and not from the host test.
    if (c.refusal) {
      EXPECT_TRUE(log().Has("ZELK", std::string(kAuthFlowPrefix) + c.refusal));
    }
  }
}

TEST_F(InternetBlockedTabReloaderTest,
       WhileOnAProviderPageEveryNavigationOfTheTabIsPartOfTheFlow) {
  auto tab = CreateTab();
  // The sign-in starts on an exempt host, so it is allowed while disconnected. The redirect
  // carries the tab on to the provider, whose page then commits.
  const GURL start("https://" + std::string(kZelkServiceDomain1) + "/sso");
  auto simulator =
      NavigationSimulator::CreateBrowserInitiated(start, tab.get());
  simulator->Start();
  simulator->Redirect(GURL("https://login.idp-example.com/authorize"));
  simulator->Commit();
  RunUntilIdle();
  ASSERT_EQ(tab->GetLastCommittedURL(),
            GURL("https://login.idp-example.com/authorize"));

  // From the provider's page to anywhere: the tab's current page matches, and
  // the new host joins the flow of this tab.
  auto anywhere = NavigationSimulator::CreateRendererInitiated(
      GURL("https://unrelated.example.net/"), tab->GetPrimaryMainFrame());
  anywhere->SetHasUserGesture(true);
  anywhere->Start();
  // The user is still disconnected, so this navigation proceeds only because the tab is in a
  // sign-in flow.
  EXPECT_EQ(anywhere->GetLastThrottleCheckResult().action(),
            content::NavigationThrottle::PROCEED);
  anywhere->Commit();
  RunUntilIdle();
  EXPECT_TRUE(
      Reloader::FromWebContents(tab.get())->auth_flow_idp_hosts().contains(
          "unrelated.example.net"));

  // The flow is the tab's own: another tab is blocked there.
  auto other = CreateTab();
  auto blocked = NavigationSimulator::CreateBrowserInitiated(
      GURL("https://unrelated.example.net/"), other.get());
  blocked->Start();
  EXPECT_EQ(blocked->GetLastThrottleCheckResult().action(),
            content::NavigationThrottle::CANCEL);
  RunUntilIdle();
}

TEST_F(InternetBlockedTabReloaderTest,
       AdministratorErrorPageMarksOnlyTabsWithAReloader) {
  SetConnected(true);  // so the throttle lets the requests fail
  auto plain = CreateTab();
  // The tab has no reloader yet, and this error alone does not attach one.
  NavigationSimulator::NavigateAndFailFromBrowser(
      plain.get(), GURL("https://a.example.com/"),
      net::ERR_BLOCKED_BY_ADMINISTRATOR);
  EXPECT_FALSE(Reloader::FromWebContents(plain.get()));

  auto known = CreateTab();
  // Gives the tab a reloader without a block, so the error that follows is what sets the blocked
  // state.
  Reloader::add_auth_flow_idp_host(known.get(), "login.idp-example.com");
  ASSERT_FALSE(Reloader::FromWebContents(known.get())->is_blocked());
  NavigationSimulator::NavigateAndFailFromBrowser(
      known.get(), GURL("https://a.example.com/"),
      net::ERR_BLOCKED_BY_ADMINISTRATOR);
  EXPECT_TRUE(Reloader::FromWebContents(known.get())->is_blocked());
  // Another error page while connected clears the block.
  NavigationSimulator::NavigateAndFailFromBrowser(
      known.get(), GURL("https://a.example.com/"), net::ERR_CONNECTION_REFUSED);
  EXPECT_FALSE(Reloader::FromWebContents(known.get())->is_blocked());
}

TEST_F(InternetBlockedTabReloaderTest,
       CommitWhileConnectedEndsTheSignInExemption) {
  // Undoes the Unregister() of SetUp(), because this test needs the blocked page's script to take
  // the tab back.
  test::InternetBlockedPageStandIn::Register();
  auto tab = CreateTab();
  Block(tab.get(), GURL("https://a.example.com/"));
  Reloader::add_auth_flow_idp_host(tab.get(), "login.idp-example.com");
  SetConnected(true);  // the visible tab goes to the blocked page and back
  RunUntilIdle();
  const Reloader* reloader = Reloader::FromWebContents(tab.get());
  EXPECT_FALSE(reloader->is_blocked());
  // The commit that ends the block also empties the host set, so the sign-in flow test refuses
  // this tab until a host is recorded again.
  EXPECT_TRUE(reloader->auth_flow_idp_hosts().empty());
}

TEST_F(InternetBlockedTabReloaderTest,
       ATabOnTheBlockedPageIsSentAgainAndStartsRedirecting) {
  test::InternetBlockedPageStandIn::Unregister();  // no page script
  auto tab = CreateTab();
  Block(tab.get(), GURL("https://a.example.com/x?y=1"));
  ASSERT_TRUE(IsInternetBlockedPageURL(tab->GetLastCommittedURL()));
  // Registered only after the first blocked page has loaded, so that page has no script. The
  // return to the blocked URL at the end can then come only from the page loaded on connecting.
  test::InternetBlockedPageStandIn::Register();
  BlockedPageLoads loads(tab.get());
  SetConnected(true);
  RunUntilIdle();
  ASSERT_EQ(loads.count, 1);
  // The blocked URL has a query of its own, which must survive being carried inside the blocked
  // page's query.
  EXPECT_EQ(loads.handed_over.back(), "https://a.example.com/x?y=1");
  // The new page read "redirecting" at load and took the tab back.
  EXPECT_EQ(tab->GetLastCommittedURL(), GURL("https://a.example.com/x?y=1"));
}

TEST_F(InternetBlockedTabReloaderTest,
       NavigateToBlockedPageFallsBackToTheCurrentPage) {
  // Connected first, so the page below can commit and become the tab's current page.
  SetConnected(true);
  auto tab = CreateTab();
  ASSERT_TRUE(NavigationSimulator::NavigateAndCommitFromBrowser(
      tab.get(), GURL("https://a.example.com/current")));
  // Attaches a reloader with no blocked URL, the state in which the current page is used instead.
  Reloader::add_auth_flow_idp_host(tab.get(), "login.idp-example.com");
  BlockedPageLoads loads(tab.get());
  Reloader::FromWebContents(tab.get())->navigate_to_blocked_page();
  ASSERT_EQ(loads.count, 1);
  EXPECT_EQ(loads.handed_over.back(), "https://a.example.com/current");

  // Neither a blocked URL nor a page: nothing loads.
  auto empty = CreateTab();
  // This tab has a reloader but has never committed a page, so neither source yields a URL.
  Reloader::add_auth_flow_idp_host(empty.get(), "login.idp-example.com");
  BlockedPageLoads empty_loads(empty.get());
  Reloader::FromWebContents(empty.get())->navigate_to_blocked_page();
  EXPECT_EQ(empty_loads.count, 0);
  RunUntilIdle();
}

TEST_F(InternetBlockedTabReloaderTest, OtherProfilesTabsAreLeftAlone) {
  base::Value::Dict data;
  data.Set("connected", false);
  // This profile has a configuration of its own, so the SetConnected() below, which writes for the
  // fixture's profile, must not reach its tab.
  std::unique_ptr<TestingProfile> other =
      CreateProfileWithConfig(std::move(data));
  auto mine = CreateTab();
  auto theirs = CreateTab(other.get());
  Block(mine.get(), GURL("https://a.example.com/"));
  Block(theirs.get(), GURL("https://b.example.com/"));
  BlockedPageLoads their_loads(theirs.get());
  SetConnected(true);
  EXPECT_EQ(their_loads.count, 0);
  EXPECT_TRUE(Reloader::FromWebContents(theirs.get())->is_blocked());
  // A WebContents must not outlive its profile, so the tab goes first and the queued work runs
  // while the profile still exists.
  theirs.reset();
  RunUntilIdle();
}

// A profile's subscriptions end with the profile, so the next profile, even
// one at the same address, is followed again.
TEST_F(InternetBlockedTabReloaderTest, SubscriptionsEndWithTheProfile) {
  base::Value::Dict data;
  data.Set("connected", false);
  std::unique_ptr<TestingProfile> first = CreateProfileWithConfig(data.Clone());
  // Kept so that the subscription can be asked about after the profile is destroyed.
  const Profile* first_address = first.get();
  {
    // The inner scope destroys the tab before the check below: the subscription belongs to the
    // profile and stays when the tab that caused it is gone.
    auto tab = CreateTab(first.get());
    Block(tab.get(), GURL("https://a.example.com/"));
  }
  EXPECT_TRUE(Reloader::IsProfileSubscribedForTesting(first_address));
  first.reset();
  RunUntilIdle();
  EXPECT_FALSE(Reloader::IsProfileSubscribedForTesting(first_address));

  std::unique_ptr<TestingProfile> second =
      CreateProfileWithConfig(data.Clone());
  // If the new profile got the old one's address, an entry left behind would make this true, and
  // the block below would then not subscribe again.
  EXPECT_FALSE(Reloader::IsProfileSubscribedForTesting(second.get()));
  auto tab = CreateTab(second.get());
  Block(tab.get(), GURL("https://b.example.com/"));
  EXPECT_TRUE(Reloader::IsProfileSubscribedForTesting(second.get()));
  BlockedPageLoads loads(tab.get());
  base::Value::Dict connected;
  connected.Set("connected", true);
  WriteStorageOf(second.get(), std::move(connected));
  // Shows that the second profile's subscription works, not merely that it is listed.
  EXPECT_EQ(loads.count, 1);
  tab.reset();
  RunUntilIdle();
}

TEST_F(InternetBlockedTabReloaderTest,
       MarkWithoutAConfigurationSubscribesLater) {
  base::Value::Dict data;
  data.Set("connected", false);
  std::unique_ptr<TestingProfile> other = CreateProfileWithConfig(data.Clone());
  // The profile loses its configuration for a while.
  ConfigurationManager::GetInstance()->SetTestingFactory(
      other.get(), BrowserContextKeyedServiceFactory::TestingFactory());
  // The empty factory leaves the profile without a configuration service, so there is nothing to
  // subscribe to.
  ASSERT_FALSE(ConfigurationManager::get_config(other.get()));
  auto tab = CreateTab(other.get());
  // Marks the tab directly, without a navigation. The mark is kept even though the subscription
  // cannot be made.
  Reloader::mark_tab_blocked(tab.get(), GURL("https://a.example.com/"));
  EXPECT_TRUE(Reloader::FromWebContents(tab.get())->is_blocked());
  EXPECT_FALSE(Reloader::IsProfileSubscribedForTesting(other.get()));

  // With a configuration again, the next block subscribes, and the
  // subscriptions work.
  ConfigurationManager::GetInstance()->SetTestingFactory(
      other.get(), base::BindRepeating([](content::BrowserContext* context)
                                           -> std::unique_ptr<KeyedService> {
        return std::make_unique<Config>(Profile::FromBrowserContext(context));
      }));
  ASSERT_TRUE(ConfigurationManager::get_config(other.get()));
  // The new configuration finishes loading in queued work, so it has to run before the
  // configuration is used.
  RunUntilIdle();
  ASSERT_TRUE(ConfigurationManager::get_config(other.get())->is_loaded());
  // The tab already has its reloader, so this call replaces the blocked URL and tries the
  // subscription again. The load at the end therefore carries b.example.com and not the first URL.
  Reloader::mark_tab_blocked(tab.get(), GURL("https://b.example.com/"));
  EXPECT_TRUE(Reloader::IsProfileSubscribedForTesting(other.get()));
  BlockedPageLoads loads(tab.get());
  base::Value::Dict connected;
  connected.Set("connected", true);
  WriteStorageOf(other.get(), std::move(connected));
  ASSERT_EQ(loads.count, 1);
  EXPECT_EQ(loads.handed_over.back(), "https://b.example.com/");

  // No expectation follows: the test is that a null tab is accepted and the call returns.
  Reloader::mark_tab_blocked(nullptr, GURL("https://a.example.com/"));
  tab.reset();
  RunUntilIdle();
}

}  // namespace
}  // namespace zelk
