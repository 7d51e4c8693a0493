/*
 * Judges a navigation by a fixed ladder of checks in which the first match returns.
 * MaybeCreateAndAdd attaches the throttle, and both request hooks hand the navigation to
 * check_browsing_allowed, which looks up the tab, profile and config afresh each time. What must
 * outlast one navigation lives in the tab's InternetBlockedTabReloader: the sign-in branches write
 * identity provider hosts there, a later check matches against that flow, and a block writes the
 * start URL. A block also posts open_blocked_page, which works from its bound arguments alone.
 */
#include "zelk/internet_browsing_navigation_throttle.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "base/functional/bind.h"
#include "base/location.h"
#include "base/logging.h"
#include "base/strings/string_util.h"
#include "base/task/single_thread_task_runner.h"
#include "chrome/browser/profiles/profile.h"
#include "content/public/browser/navigation_controller.h"
#include "content/public/browser/navigation_handle.h"
#include "content/public/browser/navigation_throttle_registry.h"
#include "content/public/browser/web_contents.h"
#include "content/public/common/url_constants.h"
#include "extensions/common/constants.h"
#include "net/base/net_errors.h"
#include "net/base/network_change_notifier.h"
#include "ui/base/page_transition_types.h"
#include "url/gurl.h"
#include "url/origin.h"
#include "zelk/buildflags/product_settings.h"
#include "zelk/config.h"
#include "zelk/configuration_manager.h"
#include "zelk/internet_blocked_tab_reloader.h"
#include "zelk/internet_blocked_url.h"

namespace zelk {

namespace {

// The unit test keeps its own copy of this text and compares log messages with it, so the two must
// change together.
constexpr char kLogPrefix[] = "zelk::InternetBrowsingNavigationThrottle - ";

// The secure-access service's own domains, each with its length.
struct AllowlistedDomain {
  const char* text;
  size_t length;
};
// sizeof counts the terminating NUL, hence the minus 1. The constants must be arrays or literals:
// a pointer would yield the pointer's own size.
constexpr AllowlistedDomain kAllowlistedDomains[] = {
    {kZelkServiceDomain1, sizeof(kZelkServiceDomain1) - 1},
    {kZelkServiceDomain2, sizeof(kZelkServiceDomain2) - 1},
};

// Link, typed, bookmark, form submission and reload are what a user does to
// reach a page; every other core type is the browser's or a page's own doing.
bool IsUserVisibleTransition(ui::PageTransition transition) {
  // Qualifier bits sit on top of the core type. Left in, LINK combined with FORWARD_BACK would
  // match no case and count as not user-visible.
  switch (ui::PageTransitionStripQualifier(transition)) {
    case ui::PAGE_TRANSITION_LINK:
    case ui::PAGE_TRANSITION_TYPED:
    case ui::PAGE_TRANSITION_AUTO_BOOKMARK:
    case ui::PAGE_TRANSITION_FORM_SUBMIT:
    case ui::PAGE_TRANSITION_RELOAD:
      return true;
    default:
      return false;
  }
}

content::NavigationThrottle::ThrottleCheckResult Proceed() {
  return content::NavigationThrottle::ThrottleCheckResult(
      content::NavigationThrottle::PROCEED, net::OK, std::nullopt);
}

}  // namespace

// static
void InternetBrowsingNavigationThrottle::MaybeCreateAndAdd(
    content::NavigationThrottleRegistry& registry) {
  content::NavigationHandle& handle = registry.GetNavigationHandle();
  // Only the root test: prerendered pages and fenced frames are gated too.
  if (!handle.IsInMainFrame()) {
    return;
  }
  // The blocked page has a chrome: URL, so loading it gets no throttle and one block cannot set
  // off another.
  if (!handle.GetURL().SchemeIsHTTPOrHTTPS()) {
    return;
  }
  registry.AddThrottle(
      std::make_unique<InternetBrowsingNavigationThrottle>(registry));
}

InternetBrowsingNavigationThrottle::InternetBrowsingNavigationThrottle(
    content::NavigationThrottleRegistry& registry)
    : content::NavigationThrottle(registry) {}

InternetBrowsingNavigationThrottle::~InternetBrowsingNavigationThrottle() =
    default;

content::NavigationThrottle::ThrottleCheckResult
InternetBrowsingNavigationThrottle::WillStartRequest() {
  return check_browsing_allowed(navigation_handle());
}

// The handle's URL is by now the redirect target, and the chain ends with it. Because the config
// is read again, a connection lost between two hops blocks the next hop.
content::NavigationThrottle::ThrottleCheckResult
InternetBrowsingNavigationThrottle::WillRedirectRequest() {
  return check_browsing_allowed(navigation_handle());
}

const char* InternetBrowsingNavigationThrottle::GetNameForLogging() {
  return "ZelkInternetBrowsingNavigationThrottle";
}

// The order of the steps matters. The connected test returns before the sign-in steps, so no
// provider hosts are recorded while connected. The offline test follows every exemption and leaves
// the tab unmarked; only the last step marks it blocked.
content::NavigationThrottle::ThrottleCheckResult
InternetBrowsingNavigationThrottle::check_browsing_allowed(
    content::NavigationHandle* navigation_handle) {
  const GURL& url = navigation_handle->GetURL();

  // 1. Only what the user asked for is gated.
  if (navigation_handle->IsSameDocument() ||
      !(IsUserVisibleTransition(navigation_handle->GetPageTransition()) ||
        navigation_handle->HasUserGesture())) {
    // A gesture gates even a core type that is not user-visible, such as AUTO_TOPLEVEL, while a
    // same-document move passes with or without one.
    LOG(ZELK) << kLogPrefix << "Non user-visible navigation to "
              << url.possibly_invalid_spec() << ", allowing navigation";
    return Proceed();
  }

  // 2. Without a tab, a profile or a configuration there is nothing to apply.
  content::WebContents* web_contents = navigation_handle->GetWebContents();
  if (!web_contents) {
    LOG(WARNING) << kLogPrefix << "No WebContents, allowing navigation";
    return Proceed();
  }
  Profile* profile =
      Profile::FromBrowserContext(web_contents->GetBrowserContext());
  if (!profile) {
    LOG(WARNING) << kLogPrefix << "No Profile, allowing navigation";
    return Proceed();
  }
  Config* config = ConfigurationManager::get_config(profile);
  if (!config) {
    LOG(WARNING) << kLogPrefix << "No Zelk config, allowing navigation";
    return Proceed();
  }

  // 3. Connected.
  if (config->should_allow_internet_browsing()) {
    LOG(ZELK) << kLogPrefix
              << "internet browsing is allowed according to config";
    return Proceed();
  }

  // 4. The service's own domains.
  if (url.has_host() && is_allowlisted_host(url.host_piece())) {
    LOG(ZELK) << kLogPrefix << "navigation to whitelisted host "
              << url.host_piece() << " is allowed";
    return Proceed();
  }

  const std::vector<GURL>& redirect_chain =
      navigation_handle->GetRedirectChain();
  // This is the URL handed to the blocked page, not the hop that failed: news.example.com
  // redirecting to cdn.example.net is recorded as news.example.com.
  const GURL& start_url = redirect_chain.empty() ? url : redirect_chain.front();

  // 5. A sign-in that started at the service and moved on to its identity
  // provider.
  if (redirect_chain.size() >= 2 &&
      redirect_chain.front().SchemeIsHTTPOrHTTPS() &&
      is_allowlisted_host(redirect_chain.front().host_piece())) {
    // Recording makes the exemption outlive this chain: a later navigation in the tab starts a new
    // chain, which only step 7 can tie to the sign-in.
    register_redirect_chain_idp_hosts(navigation_handle, web_contents);
    LOG(ZELK) << kLogPrefix << "navigation to " << url.possibly_invalid_spec()
              << " is allowed as part of redirect chain starting from "
              << start_url.possibly_invalid_spec();
    return Proceed();
  }

  // 6. The blocked page and the built-in extension start the sign-in.
  if (is_initiated_by_zelk_ui(navigation_handle)) {
    // The chain may still hold a single URL here, in which case the navigation's own host is
    // recorded at request start.
    register_redirect_chain_idp_hosts(navigation_handle, web_contents);
    LOG(ZELK) << kLogPrefix << "navigation to " << url.possibly_invalid_spec()
              << " is allowed (initiator is a Zelk UI origin, start URL: "
              << start_url.possibly_invalid_spec() << ")";
    return Proceed();
  }

  // 7. A sign-in flow this tab has already passed through.
  if (InternetBlockedTabReloader::does_handle_match_active_auth_flow(
          navigation_handle)) {
    // Hosts reached by redirects inside a known flow join it as well.
    register_redirect_chain_idp_hosts(navigation_handle, web_contents);
    LOG(ZELK) << kLogPrefix << "navigation to " << url.possibly_invalid_spec()
              << " is allowed as part of ongoing authentication flow (start "
                 "URL: "
              << start_url.possibly_invalid_spec() << ")";
    return Proceed();
  }

  // 8. Offline: the platform's own network error says more than our page.
  if (net::NetworkChangeNotifier::HasNetworkChangeNotifier() &&
      net::NetworkChangeNotifier::GetConnectionType() ==
          net::NetworkChangeNotifier::CONNECTION_NONE) {
    LOG(ZELK) << kLogPrefix
              << "Device is offline, letting Chromium handle the error";
    return Proceed();
  }

  // 9. Block.
  LOG(ZELK) << kLogPrefix << "Blocking navigation to "
            << url.possibly_invalid_spec()
            << " - user not connected to Zelk network (start URL: "
            << start_url.possibly_invalid_spec() << ")";
  // Marking happens synchronously, so the tab's state is in place before the posted load runs.
  InternetBlockedTabReloader::mark_tab_blocked(web_contents, start_url);
  // The blocked page loads after this check has returned: a navigation cannot
  // be started from inside another one's throttle.
  base::SingleThreadTaskRunner::GetCurrentDefault()->PostTask(
      FROM_HERE,
      base::BindOnce(&InternetBrowsingNavigationThrottle::open_blocked_page,
                     web_contents->GetWeakPtr(), start_url));
  return ThrottleCheckResult(CANCEL, net::ERR_BLOCKED_BY_ADMINISTRATOR,
                             std::string());
}

// static
bool InternetBrowsingNavigationThrottle::is_allowlisted_host(
    std::string_view host) {
  if (host.empty()) {
    return false;
  }
  for (const AllowlistedDomain& domain : kAllowlistedDomains) {
    const std::string_view text(domain.text, domain.length);
    if (base::EqualsCaseInsensitiveASCII(host, text)) {
      return true;
    }
    // The length test comes first because the sizes are unsigned and the subtraction would wrap
    // for a shorter host. With the 12-character domain corp.example, login.corp.example (18) has
    // its dot at index 18 - 12 - 1 = 5 and matches; evilcorp.example (16) has an 'l' at index 3
    // and does not.
    if (host.size() > text.size() &&
        host[host.size() - text.size() - 1] == '.' &&
        base::EqualsCaseInsensitiveASCII(host.substr(host.size() - text.size()),
                                         text)) {
      return true;
    }
  }
  return false;
}

// static
bool InternetBrowsingNavigationThrottle::is_initiated_by_zelk_ui(
    content::NavigationHandle* navigation_handle) {
  const std::optional<url::Origin>& initiator =
      navigation_handle->GetInitiatorOrigin();
  if (!initiator.has_value() || initiator->opaque()) {
    return false;
  }
  // Scheme and host must match together: an https site that merely uses the blocked page's host
  // name is not the product's page.
  return (initiator->scheme() == content::kChromeUIScheme &&
          initiator->host() == kZelkInternetBlockedHost) ||
         (initiator->scheme() == extensions::kExtensionScheme &&
          initiator->host() == kZelkExtensionId);
}

// static
void InternetBrowsingNavigationThrottle::register_redirect_chain_idp_hosts(
    content::NavigationHandle* navigation_handle,
    content::WebContents* web_contents) {
  // For a chain from a service host to accounts.idp.example, only the latter is recorded. GURL has
  // already lowercased the host.
  for (const GURL& chain_url : navigation_handle->GetRedirectChain()) {
    if (!chain_url.SchemeIsHTTPOrHTTPS() || !chain_url.has_host() ||
        is_allowlisted_host(chain_url.host_piece())) {
      continue;
    }
    InternetBlockedTabReloader::add_auth_flow_idp_host(web_contents,
                                                       chain_url.host());
  }
}

// static
void InternetBrowsingNavigationThrottle::open_blocked_page(
    base::WeakPtr<content::WebContents> web_contents,
    const GURL& start_url) {
  // The weak pointer is an ordinary argument of a static function, so the task still runs after
  // the tab has closed and has to test it here.
  if (!web_contents) {
    return;
  }
  content::NavigationController::LoadURLParams params(
      GetInternetBlockedPageURL(start_url));
  params.transition_type = ui::PAGE_TRANSITION_RELOAD;
  web_contents->GetController().LoadURLWithParams(params);
}

}  // namespace zelk
