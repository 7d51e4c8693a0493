/*
 * Serves the blocked page and keeps its connect button in step with the configuration. Building a
 * controller fills the data source, registers two message handlers, enters the page in a
 * process-wide set and, for the first page of a profile that has a configuration, subscribes to
 * two keys. A change of either key runs one static callback, which works the state out afresh and
 * calls a page function in the matching pages. The set holds bare pointers, so the destructor must
 * take the page out; the subscriptions outlive the pages and stay until the profile's entry is
 * erased.
 */
#include "zelk/internet_blocked_webui.h"

#include <array>
#include <map>
#include <optional>
#include <set>
#include <string_view>
#include <utility>
#include <vector>

#include "base/base64.h"
#include "base/functional/bind.h"
#include "base/logging.h"
#include "base/no_destructor.h"
#include "base/strings/string_util.h"
#include "base/strings/utf_string_conversions.h"
#include "chrome/browser/profiles/profile.h"
#include "content/public/browser/navigation_controller.h"
#include "content/public/browser/web_contents.h"
#include "content/public/browser/web_ui.h"
#include "content/public/browser/web_ui_data_source.h"
#include "content/public/common/url_constants.h"
#include "net/base/url_util.h"
#include "ui/base/l10n/l10n_util.h"
#include "ui/base/page_transition_types.h"
#include "ui/base/resource/resource_bundle.h"
#include "url/gurl.h"
#include "zelk/browser_context_destruction_callback.h"
#include "zelk/config.h"
#include "zelk/configuration_manager.h"
#include "zelk/grit/zelk_internet_blocked_resources.h"
#include "zelk/grit/zelk_strings.h"
#include "zelk/internet_blocked_url.h"

namespace zelk {

namespace {

constexpr char kConnectionStateFunction[] =
    "zelkInternetBlocked.onConnectionStateChanged";

// Every live blocked page; a state change walks it for the profile's pages.
std::set<InternetBlockedUI*>& live_blocked_pages() {
  static base::NoDestructor<std::set<InternetBlockedUI*>> pages;
  return *pages;
}

// The subscriptions of "connected" and "userIsConnecting", per profile.
using PageSubscriptions = std::array<base::CallbackListSubscription, 2>;
// Holding a subscription object keeps its callback registered; erasing a profile's entry destroys
// both and ends the calls.
std::map<const Profile*, PageSubscriptions>&
blocked_page_profile_subscriptions() {
  static base::NoDestructor<std::map<const Profile*, PageSubscriptions>>
      subscriptions;
  return *subscriptions;
}

// The key of the profile user data that drops the profile's subscriptions.
const char kSubscriptionsDestructionKey = 0;

// Only a stored boolean true counts: a missing key, the text "true" and the number 1 read as
// false.
bool ReadsTrue(const std::optional<base::Value>& value) {
  return value && value->is_bool() && value->GetBool();
}

// The first of "username", "userEmail" and "user" in the last-used profile's
// extension data that is text with something besides white space, trimmed.
std::optional<std::string> FindUserIdentifier() {
  // The order is the precedence. With "username" holding 42 and "userEmail" holding " ann ", the
  // first is skipped as no string and the result is "ann".
  for (const char* key : {"username", "userEmail", "user"}) {
    const std::optional<base::Value> value =
        ConfigurationManager::get_extension_value(key);
    if (!value || !value->is_string()) {
      continue;
    }
    // The view points into `value`, which ends with this loop turn, so the return below copies the
    // text.
    const std::string_view trimmed =
        base::TrimWhitespaceASCII(value->GetString(), base::TRIM_ALL);
    if (!trimmed.empty()) {
      return std::string(trimmed);
    }
  }
  return std::nullopt;
}

// The page icon: our own PNG as an image element, its alternative text our own
// message (kept free of quotes and markup), or the fallback markup as it is.
std::string BuildPageIcon(const ui::ResourceBundle& bundle) {
  const std::string_view icon =
      bundle.GetRawDataResource(IDR_ZELK_PAGE_ICON_PNG);
  if (icon.empty()) {
    return std::string(
        bundle.GetRawDataResource(IDR_ZELK_PAGE_ICON_FALLBACK_SVG));
  }
  return "<img src=\"data:image/png;base64," + base::Base64Encode(icon) +
         "\" alt=\"" +
         l10n_util::GetStringUTF8(IDS_ZELK_INTERNET_BLOCKED_ICON_ALT) + "\" />";
}

}  // namespace

InternetBlockedUI::InternetBlockedUI(content::WebUI* web_ui, const GURL& url)
    : content::WebUIController(web_ui) {
  content::WebContents* web_contents = web_ui->GetWebContents();
  content::BrowserContext* browser_context =
      web_contents ? web_contents->GetBrowserContext() : nullptr;
  profile_ = Profile::FromBrowserContext(browser_context);
  Config* config = ConfigurationManager::get_config(profile_);

  if (browser_context) {
    content::WebUIDataSource* source = content::WebUIDataSource::CreateAndAdd(
        browser_context, kZelkInternetBlockedHost);
    source->AddResourcePath("internet_blocked.js",
                            IDR_ZELK_INTERNET_BLOCKED_JS);
    source->AddResourcePath("internet_blocked.css",
                            IDR_ZELK_INTERNET_BLOCKED_CSS);

    std::string blocked_url;
    // The first match is taken and unescaped: "?blockedUrl=a+b%2Bc" gives "a b+c". Without the
    // parameter the page gets an empty string.
    if (!net::GetValueForKeyInQuery(url, kBlockedUrlQueryParameter,
                                    &blocked_url)) {
      blocked_url.clear();
    }
    // The identifier is the account's, so it comes from the last-used
    // profile; the state below is this page's profile's.
    const std::optional<std::string> user_identifier = FindUserIdentifier();

    // Every value that comes from outside (the blocked URL, the identifier) is
    // a string: the page shows strings as text.
    if (user_identifier) {
      source->AddLocalizedString("pageTitle",
                                 IDS_ZELK_INTERNET_BLOCKED_TITLE_WITH_USER);
      source->AddString("pageMessage",
                        l10n_util::GetStringFUTF16(
                            IDS_ZELK_INTERNET_BLOCKED_MESSAGE_WITH_USER,
                            base::UTF8ToUTF16(*user_identifier)));
    } else {
      source->AddLocalizedString("pageTitle", IDS_ZELK_INTERNET_BLOCKED_TITLE);
      source->AddLocalizedString("pageMessage",
                                 IDS_ZELK_INTERNET_BLOCKED_MESSAGE);
    }
    source->AddString("blockedUrl", blocked_url);
    source->AddLocalizedString("connectButtonText",
                               IDS_ZELK_INTERNET_BLOCKED_CONNECT_BUTTON);
    // Tells the page whether "userIdentifier" exists, since that value is added only when a user
    // was found.
    source->AddBoolean("hasUser", user_identifier.has_value());
    if (user_identifier) {
      source->AddString("userIdentifier", *user_identifier);
    }
    source->AddLocalizedString(
        "connectButtonConnectingText",
        IDS_ZELK_INTERNET_BLOCKED_CONNECT_BUTTON_CONNECTING);
    source->AddLocalizedString(
        "connectButtonRedirectingText",
        IDS_ZELK_INTERNET_BLOCKED_CONNECT_BUTTON_REDIRECTING);
    // A snapshot taken at construction; later changes arrive through
    // on_connection_state_changed(). Without a configuration there is no state to read, so the
    // button starts as "idle".
    source->AddString("connectButtonInitialState",
                      config ? connect_button_state(*config) : "idle");

    const ui::ResourceBundle& bundle = ui::ResourceBundle::GetSharedInstance();
    const std::string_view background =
        bundle.GetRawDataResource(IDR_ZELK_WELCOME_BACKGROUND_PNG);
    // An empty image leaves the key out, so the page never gets a data URL without data.
    if (!background.empty()) {
      source->AddString(
          "welcomeBackgroundImage",
          "data:image/png;base64," + base::Base64Encode(background));
    }
    source->AddString("pageIcon", BuildPageIcon(bundle));

    source->UseStringsJs();
    // A path with no resource of its own, the bare page address included, gets the HTML.
    source->SetDefaultResource(IDR_ZELK_INTERNET_BLOCKED_HTML);
  }

  // Unretained rests on ownership: the web UI that holds these callbacks also owns this
  // controller.
  web_ui->RegisterMessageCallback(
      "zelkStartConnect",
      base::BindRepeating(&InternetBlockedUI::handle_start_connect,
                          base::Unretained(this)));
  web_ui->RegisterMessageCallback(
      "zelkRedirectToOrigin",
      base::BindRepeating(&InternetBlockedUI::handle_redirect_to_origin,
                          base::Unretained(this)));

  // Comes before the early return below, so a profile's second and later pages are listed too and
  // hear changes through the subscriptions the first one made.
  live_blocked_pages().insert(this);

  if (!profile_ || !config ||
      blocked_page_profile_subscriptions().contains(profile_)) {
    return;
  }
  // Bound to the profile and not to this page, so the subscriptions go on serving the profile's
  // other pages after this one closes.
  const auto callback = base::BindRepeating(
      &InternetBlockedUI::on_connection_state_changed, profile_.get());
  PageSubscriptions subscriptions = {
      config->subscribe_to_key("connected", callback),
      config->subscribe_to_key("userIsConnecting", callback),
  };
  blocked_page_profile_subscriptions().emplace(profile_,
                                               std::move(subscriptions));
  // Ties the entry to the profile's life. Left behind, it would make a new profile at the same
  // address look subscribed already, and that profile's pages would never hear a change.
  CallOnBrowserContextDestruction(
      profile_, &kSubscriptionsDestructionKey,
      base::BindOnce(
          [](const Profile* profile) {
            // The pointer is only a map key here and is not dereferenced.
            blocked_page_profile_subscriptions().erase(profile);
          },
          profile_.get()));
}

InternetBlockedUI::~InternetBlockedUI() {
  live_blocked_pages().erase(this);
}

// static
std::string InternetBlockedUI::connect_button_state(const Config& config) {
  // Tested first, so with both keys true the answer is "redirecting".
  if (ReadsTrue(config.get_extension_value("connected"))) {
    return "redirecting";
  }
  if (ReadsTrue(config.get_extension_value("userIsConnecting"))) {
    return "connecting";
  }
  return "idle";
}

// Passes the wish to connect on by writing the one value "startConnect". Nothing is awaited here;
// progress comes back as changes of the two subscribed keys.
void InternetBlockedUI::handle_start_connect(const base::Value::List& args) {
  LOG(ZELK) << "zelk::InternetBlockedUI::handle_start_connect - invoked with "
            << args.size() << " argument(s)";
  if (!profile_) {
    LOG(WARNING)
        << "zelk::InternetBlockedUI::handle_start_connect - No profile";
    return;
  }
  Config* config = ConfigurationManager::get_config(profile_);
  if (!config) {
    LOG(WARNING)
        << "zelk::InternetBlockedUI::handle_start_connect - No Zelk config";
    return;
  }
  base::Value::Dict request;
  request.Set("openInSameTab", true);
  // The page chooses the arguments, so count and type are both checked. A non-empty string adds
  // "blockedUrl"; no argument, "" or 7 leaves a request with "openInSameTab" alone.
  if (!args.empty() && args[0].is_string() && !args[0].GetString().empty()) {
    request.Set("blockedUrl", args[0].GetString());
  }
  config->write_zelk_extension_value("startConnect",
                                     base::Value(std::move(request)));
}

void InternetBlockedUI::handle_redirect_to_origin(
    const base::Value::List& args) {
  if (!profile_) {
    return;
  }
  const std::string text =
      !args.empty() && args[0].is_string() ? args[0].GetString() : "";
  const GURL url(text);
  if (!url.is_valid() || !url.SchemeIsHTTPOrHTTPS()) {
    LOG(WARNING) << "zelk::InternetBlockedUI::handle_redirect_to_origin - "
                    "Invalid or unsupported blocked URL: "
                 << text;
    return;
  }
  content::WebContents* web_contents = web_ui()->GetWebContents();
  if (!web_contents) {
    return;
  }
  LOG(ZELK) << "zelk::InternetBlockedUI - Navigating back to original URL "
            << url.spec();
  content::NavigationController::LoadURLParams params(url);
  params.transition_type = ui::PAGE_TRANSITION_RELOAD;
  web_contents->GetController().LoadURLWithParams(params);
}

// static
bool InternetBlockedUI::IsProfileSubscribedForTesting(const Profile* profile) {
  return blocked_page_profile_subscriptions().contains(profile);
}

// static
void InternetBlockedUI::on_connection_state_changed(
    Profile* profile,
    const base::Value* /*old_value*/,
    const base::Value* /*new_value*/) {
  if (!profile) {
    return;
  }
  Config* config = ConfigurationManager::get_config(profile);
  if (!config) {
    return;
  }
  // Worked out once for all pages from both keys as they stand now, whichever of the two changed.
  const base::Value state(connect_button_state(*config));
  // A snapshot: a page may take its tab elsewhere when it hears the state.
  const std::vector<InternetBlockedUI*> pages(live_blocked_pages().begin(),
                                              live_blocked_pages().end());
  for (InternetBlockedUI* page : pages) {
    // The set is asked before the pointer is followed: a page destroyed in an earlier turn is
    // still in the snapshot but not in the set, and reading its profile_ would touch freed memory.
    if (!live_blocked_pages().contains(page) || page->profile_ != profile) {
      continue;
    }
    content::WebContents* web_contents = page->web_ui()->GetWebContents();
    // A page still loading reads the state from its load-time values.
    if (!web_contents || web_contents->IsLoading()) {
      continue;
    }
    // A page that cannot run script is passed over and nothing is queued for it; it can only hear
    // a later change.
    if (page->web_ui()->CanCallJavascript()) {
      page->web_ui()->CallJavascriptFunctionUnsafe(kConnectionStateFunction,
                                                   state);
    }
  }
}

// The host must be the one the data source is added under and the one in the address that
// GetInternetBlockedPageURL() builds.
InternetBlockedUIConfig::InternetBlockedUIConfig()
    : content::DefaultWebUIConfig<InternetBlockedUI>(content::kChromeUIScheme,
                                                     kZelkInternetBlockedHost) {
}

}  // namespace zelk
