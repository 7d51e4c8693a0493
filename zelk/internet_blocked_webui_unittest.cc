/*
 * Tests the blocked page's controller through the data it serves, the configuration it follows and
 * the messages it takes. The fixture starts from an empty configuration, opens pages in tabs,
 * reads back their load-time values, writes storage for a chosen profile and sends messages in the
 * page's name. InternetBlockedPageStandIn plays the page's script and records the states it hears,
 * so some tests can follow a tab all the way back to the blocked URL. Tests that make a second
 * profile with CreateProfileWithConfig() close its tabs before that profile goes.
 */
#include "zelk/internet_blocked_webui.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/base64.h"
#include "base/values.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/ui/webui/chrome_web_ui_configs.h"
#include "chrome/test/base/testing_profile.h"
#include "content/public/browser/navigation_handle.h"
#include "content/public/browser/web_contents.h"
#include "content/public/browser/web_contents_observer.h"
#include "content/public/browser/web_ui.h"
#include "content/public/browser/web_ui_url_loader_factory.h"
#include "content/public/browser/webui_config_map.h"
#include "content/public/test/navigation_simulator.h"
#include "content/public/test/test_web_ui.h"
#include "gtest/gtest.h"
#include "net/base/url_util.h"
#include "ui/base/l10n/l10n_util.h"
#include "ui/base/page_transition_types.h"
#include "ui/base/resource/resource_bundle.h"
#include "url/gurl.h"
#include "zelk/config.h"
#include "zelk/grit/zelk_internet_blocked_resources.h"
#include "zelk/grit/zelk_strings.h"
#include "zelk/internet_blocked_tab_reloader.h"
#include "zelk/internet_blocked_url.h"
#include "zelk/test/internet_blocked_page_stand_in.h"
#include "zelk/test/secure_access_test_base.h"

namespace zelk {
namespace {

using content::NavigationSimulator;
using test::InternetBlockedPageStandIn;

// Uses the same function as the browser code, so the page addresses in these tests carry its
// escaping.
GURL PageFor(const std::string& blocked_url) {
  return GetInternetBlockedPageURL(GURL(blocked_url));
}

// Records the navigations that start in a tab.
class NavigationStarts : public content::WebContentsObserver {
 public:
  explicit NavigationStarts(content::WebContents* contents)
      : content::WebContentsObserver(contents) {}
  void DidStartNavigation(content::NavigationHandle* handle) override {
    // Both lists grow together: entry i of `transitions` belongs to entry i of `urls`.
    urls.push_back(handle->GetURL());
    transitions.push_back(handle->GetPageTransition());
  }
  std::vector<GURL> urls;
  std::vector<ui::PageTransition> transitions;
};

class InternetBlockedUITest : public test::SecureAccessTestBase {
 protected:
  void SetUp() override {
    test::SecureAccessTestBase::SetUp();
    // An empty configuration is not a missing one: the main profile has a Config that pages can
    // subscribe to, with no key set yet.
    LoadConfig(base::Value::Dict());
  }

  // Opens `page_url` in a new tab of `profile` and lets its script run.
  std::unique_ptr<content::WebContents> OpenPage(const GURL& page_url,
                                                 Profile* profile = nullptr,
                                                 bool keep_loading = false) {
    // A null `profile` means the fixture's own profile(), here as in Write().
    auto tab = CreateTab(profile);
    auto simulator =
        NavigationSimulator::CreateBrowserInitiated(page_url, tab.get());
    // With `keep_loading` the tab still counts as loading after the commit, which is the condition
    // on which the controller leaves a page out of its state calls.
    simulator->SetKeepLoading(keep_loading);
    simulator->Commit();
    RunUntilIdle();
    return tab;
  }

  InternetBlockedUI* Controller(content::WebContents* tab) {
    content::WebUI* web_ui = tab->GetWebUI();
    // The cast is unchecked, so the tab must be showing the blocked page; a tab with no WebUI
    // gives null.
    return web_ui ? static_cast<InternetBlockedUI*>(web_ui->GetController())
                  : nullptr;
  }
  InternetBlockedPageStandIn* Page(content::WebContents* tab) {
    return InternetBlockedPageStandIn::FromWebContents(tab);
  }

  // The load-time values as the page's "strings.js" serves them.
  base::Value::Dict LoadTimeData(content::WebContents* tab) {
    // The request carries no query. The values were fixed when a controller was built, and each
    // new controller adds the source for this host again, so the answer describes the page opened
    // last in this browser context.
    std::optional<content::WebUIResource> strings = content::FetchWebUIResource(
        tab->GetBrowserContext(),
        GURL("chrome://zelk-internet-blocked/strings.js"));
    // EXPECT and an early return instead of ASSERT, because ASSERT macros work only in functions
    // that return void.
    EXPECT_TRUE(strings);
    if (!strings) {
      return base::Value::Dict();
    }
    EXPECT_EQ(strings->mime_type, "text/javascript; charset=utf-8");
    std::optional<base::Value::Dict> data = test::ParseStringsJs(strings->data);
    EXPECT_TRUE(data);
    return data ? std::move(*data) : base::Value::Dict();
  }

  // Sets one key and leaves those written earlier in place, which tests with several writes in a
  // row depend on.
  void Write(Profile* profile, const std::string& key, base::Value value) {
    base::Value::Dict values;
    values.Set(key, std::move(value));
    WriteStorageOf(profile, std::move(values));
  }

  void Send(content::WebContents* tab,
            const std::string& message,
            base::Value::List args) {
    // Names the tab's committed address as the source, as for a message sent by the page itself.
    tab->GetWebUI()->ProcessWebUIMessage(tab->GetLastCommittedURL(), message,
                                         std::move(args));
  }
};

TEST_F(InternetBlockedUITest, RegisteredAmongTheBrowsersPages) {
  // The lookup goes by scheme and host, so the query in the address plays no part.
  content::WebUIConfig* config =
      content::WebUIConfigMap::GetInstance().GetConfig(
          profile(), GURL("chrome://zelk-internet-blocked/?blockedUrl=x"));
  ASSERT_TRUE(config);
  // Checks the type as well, so that another config answering for this host would not do.
  EXPECT_TRUE(dynamic_cast<InternetBlockedUIConfig*>(config));
  EXPECT_EQ(config->scheme(), "chrome");
  EXPECT_EQ(config->host(), "zelk-internet-blocked");
  // The platform's own pages stay registered beside it.
  EXPECT_TRUE(content::WebUIConfigMap::GetInstance().GetConfig(
      profile(), GURL("chrome://net-export/")));
  EXPECT_TRUE(content::WebUIConfigMap::GetInstance().GetConfig(
      profile(), GURL("chrome://metrics-internals/")));
}

TEST_F(InternetBlockedUITest, ServesItsFilesUnderItsPaths) {
  // Building the page's controller is what adds the data source, so a page must be open before the
  // fetches below can be answered.
  auto tab = OpenPage(PageFor("https://example.com/"));
  ASSERT_TRUE(Controller(tab.get()));
  const ui::ResourceBundle& bundle = ui::ResourceBundle::GetSharedInstance();
  // Each address is paired with the resource whose bytes it must return. The first two rows show
  // that the root path gives the HTML with or without a query.
  const struct {
    const char* url;
    int id;
  } kCases[] = {
      {"chrome://zelk-internet-blocked/", IDR_ZELK_INTERNET_BLOCKED_HTML},
      {"chrome://zelk-internet-blocked/?blockedUrl=x",
       IDR_ZELK_INTERNET_BLOCKED_HTML},
      {"chrome://zelk-internet-blocked/internet_blocked.js",
       IDR_ZELK_INTERNET_BLOCKED_JS},
      {"chrome://zelk-internet-blocked/internet_blocked.css",
       IDR_ZELK_INTERNET_BLOCKED_CSS},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.url);
    std::optional<content::WebUIResource> resource =
        content::FetchWebUIResource(profile(), GURL(c.url));
    ASSERT_TRUE(resource);
    EXPECT_EQ(resource->data, bundle.GetRawDataResource(c.id));
  }
}

TEST_F(InternetBlockedUITest, LoadTimeValuesWithAUser) {
  // White space alone is no name, so the search goes on to "userEmail", trims it and stops there;
  // "user" is set only to show that it is not reached.
  Write(nullptr, "username", base::Value(" \t\n"));
  Write(nullptr, "userEmail", base::Value("  ann.smith@example.com \r\n"));
  Write(nullptr, "user", base::Value("ignored"));
  // The space and the quotes are escaped when GURL parses the text. Building the page address
  // escapes the result a second time, and reading the parameter back undoes only that second
  // layer.
  auto tab = OpenPage(PageFor("https://shop.example.com/a b?q=1&r=\"2\""));
  const base::Value::Dict data = LoadTimeData(tab.get());

  const ui::ResourceBundle& bundle = ui::ResourceBundle::GetSharedInstance();
  base::Value::Dict expected;
  expected.Set("pageTitle", l10n_util::GetStringUTF8(
                                IDS_ZELK_INTERNET_BLOCKED_TITLE_WITH_USER));
  expected.Set("pageMessage", l10n_util::GetStringFUTF8(
                                  IDS_ZELK_INTERNET_BLOCKED_MESSAGE_WITH_USER,
                                  u"ann.smith@example.com"));
  // Therefore the normalised spec is expected here and not the text as typed above.
  expected.Set("blockedUrl",
               GURL("https://shop.example.com/a b?q=1&r=\"2\"").spec());
  expected.Set(
      "connectButtonText",
      l10n_util::GetStringUTF8(IDS_ZELK_INTERNET_BLOCKED_CONNECT_BUTTON));
  expected.Set("hasUser", true);
  expected.Set("userIdentifier", "ann.smith@example.com");
  expected.Set("connectButtonConnectingText",
               l10n_util::GetStringUTF8(
                   IDS_ZELK_INTERNET_BLOCKED_CONNECT_BUTTON_CONNECTING));
  expected.Set("connectButtonRedirectingText",
               l10n_util::GetStringUTF8(
                   IDS_ZELK_INTERNET_BLOCKED_CONNECT_BUTTON_REDIRECTING));
  // Neither "connected" nor "userIsConnecting" was written, so the state falls through to the last
  // case.
  expected.Set("connectButtonInitialState", "idle");
  expected.Set(
      "welcomeBackgroundImage",
      "data:image/png;base64," + base::Base64Encode(bundle.GetRawDataResource(
                                     IDR_ZELK_WELCOME_BACKGROUND_PNG)));
  expected.Set(
      "pageIcon",
      "<img src=\"data:image/png;base64," +
          base::Base64Encode(
              bundle.GetRawDataResource(IDR_ZELK_PAGE_ICON_PNG)) +
          "\" alt=\"" +
          l10n_util::GetStringUTF8(IDS_ZELK_INTERNET_BLOCKED_ICON_ALT) +
          "\" />");
  // Compares the whole dictionary: a value added to or dropped from the constructor fails here
  // until this list follows.
  EXPECT_EQ(data, expected);
  // Catches a message text that has lost its placeholder. Both sides of the comparison above would
  // then be equal although the identifier was missing from them.
  EXPECT_NE(data.FindString("pageMessage")->find("ann.smith@example.com"),
            std::string::npos);
}

TEST_F(InternetBlockedUITest, UserIdentifierTakesTheFirstTextWithContent) {
  // An empty optional among the first three values means that the key is absent; in `identifier`
  // it means that no user is found.
  const struct {
    const char* name;
    std::optional<base::Value> username;
    std::optional<base::Value> user_email;
    std::optional<base::Value> user;
    std::optional<std::string> identifier;
  } kCases[] = {
      {"none", std::nullopt, std::nullopt, std::nullopt, std::nullopt},
      {"username first", base::Value(" ann "), base::Value("b@example.com"),
       std::nullopt, "ann"},
      {"wrong types skipped", base::Value(42), base::Value(true),
       base::Value(" carl "), "carl"},
      {"a dictionary", base::Value(base::Value::Dict()), std::nullopt,
       std::nullopt, std::nullopt},
      {"only white space", base::Value(" "), base::Value("\t"),
       base::Value("\n\v\f\r"), std::nullopt},
      {"markup is kept as text", base::Value("<b>\"x\"</b>"), std::nullopt,
       std::nullopt, "<b>\"x\"</b>"},
  };
  // In "wrong types skipped", 42 and true are no strings, so the search reaches " carl " and trims
  // it to "carl".
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    // All rows share one configuration, so each key is either written or removed; a value left
    // from the row before could otherwise decide the result.
    for (const auto& [key, value] :
         {std::pair{"username", &c.username},
          std::pair{"userEmail", &c.user_email}, std::pair{"user", &c.user}}) {
      if (*value) {
        Write(nullptr, key, (*value)->Clone());
      } else {
        RemoveStorageKeyOf(nullptr, key);
      }
    }
    // A new page for each row, because the identifier is looked up only once, in the constructor.
    auto tab = OpenPage(PageFor("https://example.com/"));
    const base::Value::Dict data = LoadTimeData(tab.get());
    // FindBool() returns an optional, so a missing "hasUser" fails even in the rows that expect
    // false.
    EXPECT_EQ(data.FindBool("hasUser"), c.identifier.has_value());
    if (c.identifier) {
      // For the markup row this shows that the tags and quotes arrive unchanged as a string value.
      EXPECT_EQ(*data.FindString("userIdentifier"), *c.identifier);
      EXPECT_EQ(
          *data.FindString("pageTitle"),
          l10n_util::GetStringUTF8(IDS_ZELK_INTERNET_BLOCKED_TITLE_WITH_USER));
    } else {
      EXPECT_FALSE(data.contains("userIdentifier"));
      EXPECT_EQ(*data.FindString("pageTitle"),
                l10n_util::GetStringUTF8(IDS_ZELK_INTERNET_BLOCKED_TITLE));
      EXPECT_EQ(*data.FindString("pageMessage"),
                l10n_util::GetStringUTF8(IDS_ZELK_INTERNET_BLOCKED_MESSAGE));
    }
  }
}

TEST_F(InternetBlockedUITest, BlockedUrlParameter) {
  // The rows fix how the query is read: a missing parameter gives "", "+" is a space while "%2B"
  // is a plus sign, the first of two values wins, and "%E2%82%AC" comes back as three UTF-8 bytes.
  const struct {
    const char* page;
    const char* blocked_url;
  } kCases[] = {
      {"chrome://zelk-internet-blocked/", ""},
      {"chrome://zelk-internet-blocked/?other=1", ""},
      {"chrome://zelk-internet-blocked/?blockedUrl=https%3A%2F%2Fa.example%2F"
       "%3Fq%3D1%26r%3D2",
       "https://a.example/?q=1&r=2"},
      {"chrome://zelk-internet-blocked/?blockedUrl=a+b%2Bc", "a b+c"},
      {"chrome://zelk-internet-blocked/?blockedUrl=first&blockedUrl=second",
       "first"},
      {"chrome://zelk-internet-blocked/?blockedUrl=%3Cscript%3E", "<script>"},
      {"chrome://zelk-internet-blocked/?blockedUrl=%E2%82%AC", "\xE2\x82\xAC"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.page);
    auto tab = OpenPage(GURL(c.page));
    // The value need not be a URL at this point: "a b+c" is passed on as it is, and only
    // handle_redirect_to_origin() judges it before navigating.
    EXPECT_EQ(*LoadTimeData(tab.get()).FindString("blockedUrl"), c.blocked_url);
  }
}

TEST_F(InternetBlockedUITest, ConnectButtonState) {
  // Connected wins when both keys are true. A wrong type counts as not true and does not end the
  // search: the text "true" for "connected" beside a true "userIsConnecting" gives "connecting".
  const struct {
    std::optional<base::Value> connected;
    std::optional<base::Value> connecting;
    const char* state;
  } kCases[] = {
      {std::nullopt, std::nullopt, "idle"},
      {base::Value(false), base::Value(false), "idle"},
      {base::Value(true), base::Value(true), "redirecting"},
      {base::Value(true), std::nullopt, "redirecting"},
      {base::Value(false), base::Value(true), "connecting"},
      {base::Value("true"), std::nullopt, "idle"},
      {base::Value("true"), base::Value(true), "connecting"},
      {base::Value(1), base::Value("true"), "idle"},
  };
  for (const auto& c : kCases) {
    base::Value::Dict values;
    if (c.connected) {
      Write(nullptr, "connected", c.connected->Clone());
    } else {
      // Removed and not set to false, since an absent key and a false one are separate cases in
      // the table.
      RemoveStorageKeyOf(nullptr, "connected");
    }
    if (c.connecting) {
      Write(nullptr, "userIsConnecting", c.connecting->Clone());
    } else {
      RemoveStorageKeyOf(nullptr, "userIsConnecting");
    }
    SCOPED_TRACE(c.state);
    EXPECT_EQ(InternetBlockedUI::connect_button_state(*GetConfig()), c.state);
  }
}

// The identifier is the account's (the last-used profile); the state and the
// subscriptions are the page's own profile's.
TEST_F(InternetBlockedUITest, IdentifierFromLastUsedProfileStateFromOwn) {
  // Each profile has a "username" of its own, so the result tells which of the two was read.
  Write(nullptr, "username", base::Value("last-used-user"));
  base::Value::Dict other_data;
  other_data.Set("username", "other-user");
  // Only the second profile is connecting; a state read from the main profile would come out as
  // "idle".
  other_data.Set("userIsConnecting", true);
  std::unique_ptr<TestingProfile> other =
      CreateProfileWithConfig(std::move(other_data));
  auto tab = OpenPage(PageFor("https://example.com/"), other.get());
  const base::Value::Dict data = LoadTimeData(tab.get());
  EXPECT_EQ(*data.FindString("userIdentifier"), "last-used-user");
  EXPECT_EQ(*data.FindString("connectButtonInitialState"), "connecting");
  EXPECT_TRUE(InternetBlockedUI::IsProfileSubscribedForTesting(other.get()));
  // The tab closes and its pending work runs while `other` still exists.
  tab.reset();
  RunUntilIdle();
}

TEST_F(InternetBlockedUITest, ProfileWithoutConfigurationStartsIdle) {
  // The main profile is connected, so the "idle" below shows that its state is not borrowed for
  // the incognito profile.
  SetConnected(true);
  // The parent profile owns the incognito one, so a plain pointer is enough here.
  TestingProfile* incognito = TestingProfile::Builder().BuildIncognito(
      static_cast<TestingProfile*>(profile()));
  auto tab = OpenPage(PageFor("https://example.com/"), incognito);
  ASSERT_TRUE(Controller(tab.get()));
  EXPECT_EQ(*LoadTimeData(tab.get()).FindString("connectButtonInitialState"),
            "idle");
  // With no configuration there is nothing to subscribe to, and the constructor returns before it
  // adds a map entry.
  EXPECT_FALSE(InternetBlockedUI::IsProfileSubscribedForTesting(incognito));

  // The message handler is registered even so, and it answers with a warning instead of writing a
  // request.
  Send(tab.get(), "zelkStartConnect", base::Value::List());
  EXPECT_TRUE(log().Has(
      "WARNING",
      "zelk::InternetBlockedUI::handle_start_connect - No Zelk config"));
}

TEST_F(InternetBlockedUITest, StartConnectWritesTheRequest) {
  // An argument of the wrong type or an empty one does not stop the request; it only leaves
  // "blockedUrl" out.
  const struct {
    const char* name;
    std::optional<base::Value> argument;
    std::optional<std::string> blocked_url;
  } kCases[] = {
      {"no argument", std::nullopt, std::nullopt},
      {"a number", base::Value(7), std::nullopt},
      {"empty text", base::Value(""), std::nullopt},
      {"a list", base::Value(base::Value::List()), std::nullopt},
      {"a URL", base::Value("https://a.example.com/?q=1"),
       "https://a.example.com/?q=1"},
  };
  // One page serves all rows, since the handler keeps nothing from one message to the next.
  auto tab = OpenPage(PageFor("https://a.example.com/"));
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    // The first four rows expect the same request, so one left over from the row before would hide
    // a handler that wrote nothing.
    RemoveStorageKeyOf(nullptr, "startConnect");
    log().Clear();
    base::Value::List args;
    if (c.argument) {
      args.Append(c.argument->Clone());
    }
    // Taken now because `args` is moved away in the call below.
    const size_t count = args.size();
    Send(tab.get(), "zelkStartConnect", std::move(args));
    RunUntilIdle();
    EXPECT_TRUE(log().Has("ZELK",
                          "zelk::InternetBlockedUI::handle_start_connect - "
                          "invoked with " +
                              std::to_string(count) + " argument(s)"));
    base::Value::Dict expected;
    expected.Set("openInSameTab", true);
    if (c.blocked_url) {
      expected.Set("blockedUrl", *c.blocked_url);
    }
    // Compares the complete request, so an extra key fails as well as a missing one.
    EXPECT_EQ(ReadStorageOf(nullptr, "startConnect"),
              base::Value(std::move(expected)));
  }
}

TEST_F(InternetBlockedUITest, RedirectToOriginNavigatesOnlyToWebUrls) {
  // Left registered, it would answer the connected state set further down with a redirect of its
  // own and add to the navigations counted here.
  InternetBlockedPageStandIn::Unregister();  // the test sends the messages
  auto tab = OpenPage(PageFor("https://a.example.com/"));
  // Attached after the page has opened, so the page's own navigation is not in the lists.
  NavigationStarts starts(tab.get());
  // `logged` is the text as the handler reads it: a missing argument and a number both turn into
  // the empty string, which is then refused as no valid URL.
  const struct {
    const char* name;
    std::optional<base::Value> argument;
    std::string logged;
  } kRefused[] = {
      {"chrome URL", base::Value("chrome://settings/"), "chrome://settings/"},
      {"file URL", base::Value("file:///etc/passwd"), "file:///etc/passwd"},
      {"javascript", base::Value("javascript:alert(1)"), "javascript:alert(1)"},
      {"no URL", base::Value("not a url"), "not a url"},
      {"no argument", std::nullopt, ""},
      {"a number", base::Value(3), ""},
  };
  for (const auto& c : kRefused) {
    SCOPED_TRACE(c.name);
    base::Value::List args;
    if (c.argument) {
      args.Append(c.argument->Clone());
    }
    Send(tab.get(), "zelkRedirectToOrigin", std::move(args));
    EXPECT_TRUE(
        log().Has("WARNING",
                  "zelk::InternetBlockedUI::handle_redirect_to_origin - "
                  "Invalid or unsupported blocked URL: " +
                      c.logged));
  }
  // Checked once for all rows, as a navigation started by any of the refused texts would still be
  // in the list.
  EXPECT_TRUE(starts.urls.empty());

  // The navigation below has to commit at its own address, and the blocked page is what a user who
  // is not connected would get.
  SetConnected(true);
  base::Value::List args;
  args.Append("https://a.example.com/back?x=1");
  Send(tab.get(), "zelkRedirectToOrigin", std::move(args));
  // The entry is there before the message loop runs again, so the handler starts the navigation
  // within the message call. The assertion also guards the index used below.
  ASSERT_EQ(starts.urls.size(), 1u);
  EXPECT_EQ(starts.urls[0], GURL("https://a.example.com/back?x=1"));
  // Compares the core type only, so qualifier bits in the transition do not matter.
  EXPECT_TRUE(ui::PageTransitionCoreTypeIs(starts.transitions[0],
                                           ui::PAGE_TRANSITION_RELOAD));
  EXPECT_TRUE(log().Has("ZELK",
                        "zelk::InternetBlockedUI - Navigating back to original "
                        "URL https://a.example.com/back?x=1"));
  // Starting was immediate but committing is not; the address changes only after the pending work
  // has run.
  RunUntilIdle();
  EXPECT_EQ(tab->GetLastCommittedURL(), GURL("https://a.example.com/back?x=1"));
}

TEST_F(InternetBlockedUITest, StateChangesReachTheProfilesIdlePages) {
  // Two idle pages show that a change reaches each listed page and not just the one whose
  // construction made the subscriptions.
  auto first = OpenPage(PageFor("https://a.example.com/"));
  auto second = OpenPage(PageFor("https://b.example.com/"));
  auto loading = OpenPage(PageFor("https://c.example.com/"), nullptr,
                          /*keep_loading=*/true);
  // A page that cannot run script. A page's own WebUI would drop the call
  // anyway; this one records every call, so the controller alone decides.
  auto silent_tab = CreateTab();
  // Rules out the loading check as the reason for the silence, so that only CanCallJavascript()
  // can hold the calls back.
  ASSERT_FALSE(silent_tab->IsLoading());
  content::TestWebUI silent;
  silent.set_web_contents(silent_tab.get());
  silent.SetCanCallJavascriptForTesting(false);
  // This controller is built without any navigation, yet its constructor lists it among the live
  // pages under the main profile.
  silent.SetController(std::make_unique<InternetBlockedUI>(
      &silent, PageFor("https://d.example.com/")));
  base::Value::Dict other_data;
  std::unique_ptr<TestingProfile> other =
      CreateProfileWithConfig(std::move(other_data));
  // Belongs to a profile whose keys stay as they are, so it shows that changes are not passed on
  // across profiles.
  auto elsewhere = OpenPage(PageFor("https://e.example.com/"), other.get());

  Write(nullptr, "userIsConnecting", base::Value(true));
  // The second write takes the state back, so each page must have heard two steps, in this order.
  Write(nullptr, "userIsConnecting", base::Value(false));
  const std::vector<std::string> expected = {"connecting", "idle"};
  EXPECT_EQ(Page(first.get())->states_heard(), expected);
  EXPECT_EQ(Page(second.get())->states_heard(), expected);
  EXPECT_TRUE(Page(loading.get())->states_heard().empty());
  EXPECT_TRUE(silent.call_data().empty());
  EXPECT_TRUE(Page(elsewhere.get())->states_heard().empty());

  // Once it may run script, it is called too.
  silent.SetCanCallJavascriptForTesting(true);
  Write(nullptr, "userIsConnecting", base::Value(true));
  // Exactly one call: the two changes missed while script was off were not stored and do not
  // arrive late.
  ASSERT_EQ(silent.call_data().size(), 1u);
  EXPECT_EQ(silent.call_data()[0]->function_name(),
            "zelkInternetBlocked.onConnectionStateChanged");
  base::Value::List connecting;
  connecting.Append("connecting");
  // The state is the only argument, passed as plain text.
  EXPECT_EQ(silent.call_data()[0]->args(), connecting);
  elsewhere.reset();
  RunUntilIdle();
}

TEST_F(InternetBlockedUITest, ThePageGoesBackOnceConnected) {
  // Written before the page opens, so "connecting" comes from the load-time value and not from a
  // state call.
  Write(nullptr, "userIsConnecting", base::Value(true));
  auto tab = OpenPage(PageFor("https://a.example.com/x"));
  EXPECT_EQ(Page(tab.get())->state(), "connecting");
  SetConnected(true);
  RunUntilIdle();
  // The test sends no message itself. The page's script answers the state change, and the
  // controller takes the tab to the blocked URL.
  EXPECT_EQ(tab->GetLastCommittedURL(), GURL("https://a.example.com/x"));
}

// The whole road: a blocked navigation, the blocked page's connect button,
// the extension connecting, and the tab back at the page it asked for.
TEST_F(InternetBlockedUITest, ConnectFromTheBlockedPageTakesTheTabBack) {
  SetConnected(false);
  auto tab = CreateTab();
  const GURL url("https://intranet.example.org/reports?id=42");
  auto simulator = NavigationSimulator::CreateBrowserInitiated(url, tab.get());
  simulator->Start();
  simulator->Commit();  // the platform's error page, before the blocked page
  RunUntilIdle();
  // The tab has moved on to the blocked page without help from the test; the steps after this make
  // sense only there.
  ASSERT_TRUE(IsInternetBlockedPageURL(tab->GetLastCommittedURL()));
  ASSERT_TRUE(Page(tab.get()));
  EXPECT_EQ(Page(tab.get())->state(), "idle");

  Page(tab.get())->PressConnect();
  RunUntilIdle();
  base::Value::Dict request;
  request.Set("openInSameTab", true);
  request.Set("blockedUrl", url.spec());
  // The URL has made the round trip: into the page address, out as the load-time value
  // "blockedUrl" and back as the argument of the connect message.
  EXPECT_EQ(ReadStorageOf(nullptr, "startConnect"),
            base::Value(std::move(request)));

  // What the extension does on that request.
  Write(nullptr, "userIsConnecting", base::Value(true));
  // Pressing the button changed neither state key, so this is the first state the page has heard.
  EXPECT_EQ(Page(tab.get())->states_heard(),
            std::vector<std::string>{"connecting"});
  // Both keys change in a single write, the step from connecting to connected.
  base::Value::Dict connected;
  connected.Set("connected", true);
  connected.Set("userIsConnecting", false);
  WriteStorageOf(nullptr, std::move(connected));
  RunUntilIdle();

  EXPECT_EQ(tab->GetLastCommittedURL(), url);
  const InternetBlockedTabReloader* reloader =
      InternetBlockedTabReloader::FromWebContents(tab.get());
  ASSERT_TRUE(reloader);
  // With the tab back at its page, the reloader must hold neither the blocked mark nor the URL.
  EXPECT_FALSE(reloader->is_blocked());
  EXPECT_TRUE(reloader->blocked_url().is_empty());
}

TEST_F(InternetBlockedUITest, SubscriptionsAreMadeOncePerProfile) {
  // Each tab is destroyed at the end of its turn, yet the profile stays subscribed; the next page
  // has to find that entry and add nothing.
  for (int i = 0; i < 3; ++i) {
    auto tab = OpenPage(PageFor("https://a.example.com/"));
    EXPECT_TRUE(InternetBlockedUI::IsProfileSubscribedForTesting(profile()));
  }
  auto tab = OpenPage(PageFor("https://a.example.com/"));
  // Four pages have been built by now. Had each one subscribed for itself, this single write would
  // be heard four times.
  Write(nullptr, "userIsConnecting", base::Value(true));
  // One subscription per key: the page hears each change once.
  EXPECT_EQ(Page(tab.get())->states_heard(),
            std::vector<std::string>{"connecting"});
}

TEST_F(InternetBlockedUITest, SubscriptionsEndWithTheProfile) {
  std::unique_ptr<TestingProfile> other =
      CreateProfileWithConfig(base::Value::Dict());
  // Once the profile is gone this serves only as a key to look up and must not be dereferenced.
  const Profile* address = other.get();
  // The page closes at once, but the subscriptions it made stay with the profile, as the next
  // check shows.
  OpenPage(PageFor("https://a.example.com/"), other.get()).reset();
  EXPECT_TRUE(InternetBlockedUI::IsProfileSubscribedForTesting(address));
  other.reset();
  RunUntilIdle();
  EXPECT_FALSE(InternetBlockedUI::IsProfileSubscribedForTesting(address));

  // A new profile may be given the memory of the old one. An entry left under that address would
  // keep it from being subscribed.
  std::unique_ptr<TestingProfile> next =
      CreateProfileWithConfig(base::Value::Dict());
  auto tab = OpenPage(PageFor("https://a.example.com/"), next.get());
  EXPECT_TRUE(InternetBlockedUI::IsProfileSubscribedForTesting(next.get()));
  // A leftover entry would satisfy the check above as well; only a state that arrives proves that
  // the new profile's subscriptions work.
  Write(next.get(), "userIsConnecting", base::Value(true));
  EXPECT_EQ(Page(tab.get())->states_heard(),
            std::vector<std::string>{"connecting"});
  tab.reset();
  RunUntilIdle();
}

}  // namespace
}  // namespace zelk
