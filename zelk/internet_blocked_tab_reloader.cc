/*
 * Remembers for each tab whether internet access was blocked there, and loads zelk's blocked page
 * in such tabs when the profile's connection state changes. Marking a tab creates its reloader and
 * subscribes its profile once; the configuration's callbacks then walk the set of live reloaders,
 * and a page committed while browsing is allowed clears the tab's state. The same object holds the
 * tab's sign-in hosts, against which navigations are matched. The reloader set and the
 * subscription map are shared without a lock, so this code must stay on the UI thread, where
 * WebContents live.
 */
#include "zelk/internet_blocked_tab_reloader.h"

#include <array>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "base/functional/bind.h"
#include "base/logging.h"
#include "base/no_destructor.h"
#include "base/strings/string_util.h"
#include "chrome/browser/profiles/profile.h"
#include "content/public/browser/navigation_controller.h"
#include "content/public/browser/navigation_handle.h"
#include "content/public/browser/web_contents.h"
#include "net/base/net_errors.h"
#include "net/base/registry_controlled_domains/registry_controlled_domain.h"
#include "ui/base/page_transition_types.h"
#include "url/origin.h"
#include "zelk/browser_context_destruction_callback.h"
#include "zelk/config.h"
#include "zelk/configuration_manager.h"
#include "zelk/internet_blocked_url.h"

namespace zelk {

// Defines the key under which a WebContents owns its reloader; FromWebContents and
// GetOrCreateForWebContents find it by this key.
WEB_CONTENTS_USER_DATA_KEY_IMPL(InternetBlockedTabReloader);

namespace {

constexpr char kAuthFlowLogPrefix[] =
    "zelk::InternetBlockedTabReloader::does_handle_match_active_auth_flow - ";

// Every live reloader; the connection callbacks walk it for a profile's tabs.
std::set<InternetBlockedTabReloader*>& live_reloaders() {
  // Never destroyed, so a reloader that goes away late in shutdown can still erase itself.
  static base::NoDestructor<std::set<InternetBlockedTabReloader*>> reloaders;
  return *reloaders;
}

// The subscriptions of "connected", "userIsConnecting" and
// "userIsAuthenticating", per profile.
using ProfileSubscriptions = std::array<base::CallbackListSubscription, 3>;
// Keyed by address, so an entry must go when its profile does; otherwise a new profile at the same
// address would seem subscribed already.
std::map<const Profile*, ProfileSubscriptions>&
reloader_profile_subscriptions() {
  static base::NoDestructor<std::map<const Profile*, ProfileSubscriptions>>
      subscriptions;
  return *subscriptions;
}

// The key of the profile user data that drops the profile's subscriptions.
const char kSubscriptionsDestructionKey = 0;

// Absent and non-boolean values read as false.
bool ReadsTrue(const base::Value* value) {
  return value && value->is_bool() && value->GetBool();
}

// A snapshot of the reloaders of `profile`'s tabs, so a navigation started
// while walking them cannot invalidate the walk.
std::vector<InternetBlockedTabReloader*> ReloadersOf(const Profile* profile) {
  std::vector<InternetBlockedTabReloader*> result;
  for (InternetBlockedTabReloader* reloader : live_reloaders()) {
    content::WebContents* web_contents = reloader->web_contents();
    // An off-the-record profile is a Profile object of its own, so its tabs do not match the
    // profile it came from.
    if (web_contents && Profile::FromBrowserContext(
                            web_contents->GetBrowserContext()) == profile) {
      result.push_back(reloader);
    }
  }
  return result;
}

// Compares the address only and does not dereference it, so it can be asked about a reloader that
// has been deleted since the snapshot.
bool IsLive(InternetBlockedTabReloader* reloader) {
  return live_reloaders().contains(reloader);
}

// For example, "login.example.co.uk" gives "example.co.uk". Private registries count as suffixes,
// so two customers of one listed hosting domain get different results. The result is empty for a
// host without a registrable part.
std::string RegistrableDomain(std::string_view host) {
  return net::registry_controlled_domains::GetDomainAndRegistry(
      host, net::registry_controlled_domains::INCLUDE_PRIVATE_REGISTRIES);
}

}  // namespace

InternetBlockedTabReloader::InternetBlockedTabReloader(
    content::WebContents* web_contents)
    : content::WebContentsObserver(web_contents),
      content::WebContentsUserData<InternetBlockedTabReloader>(*web_contents) {
  live_reloaders().insert(this);
}

InternetBlockedTabReloader::~InternetBlockedTabReloader() {
  // The set holds raw pointers, so the entry has to leave with the object.
  live_reloaders().erase(this);
}

// static
void InternetBlockedTabReloader::mark_tab_blocked(
    content::WebContents* web_contents,
    const GURL& start_url) {
  if (!web_contents) {
    return;
  }
  InternetBlockedTabReloader* reloader =
      GetOrCreateForWebContents(web_contents);
  // Set before the early returns below, so the tab counts as blocked even when its profile is
  // already subscribed or has no configuration yet. A repeated block overwrites the URL with the
  // latest one.
  reloader->is_blocked_ = true;
  reloader->blocked_url_ = start_url;

  Profile* profile = reloader->GetProfile();
  if (!profile || reloader_profile_subscriptions().contains(profile)) {
    return;
  }
  Config* config = ConfigurationManager::get_config(profile);
  if (!config) {
    return;  // A later block tries again.
  }
  // The callbacks hold the raw profile pointer, so these subscriptions must not outlive the
  // profile.
  ProfileSubscriptions subscriptions = {
      config->subscribe_to_key(
          "connected",
          base::BindRepeating(&InternetBlockedTabReloader::on_connected_changed,
                              profile)),
      config->subscribe_to_key(
          "userIsConnecting",
          base::BindRepeating(
              [](Profile* profile, const base::Value*, const base::Value*) {
                // The old and new values are dropped because the handler reads the whole extension
                // data again; its decision depends on three keys together.
                on_connecting_state_changed(profile);
              },
              profile)),
      config->subscribe_to_key(
          "userIsAuthenticating",
          base::BindRepeating(
              [](Profile* profile, const base::Value*, const base::Value*) {
                on_connecting_state_changed(profile);
              },
              profile)),
  };
  // A subscription ends when its object is destroyed, so the three have to move into the map to
  // last beyond this call.
  reloader_profile_subscriptions().emplace(profile, std::move(subscriptions));
  CallOnBrowserContextDestruction(
      profile, &kSubscriptionsDestructionKey,
      base::BindOnce(
          [](const Profile* profile) {
            reloader_profile_subscriptions().erase(profile);
          },
          profile));
}

// static
void InternetBlockedTabReloader::add_auth_flow_idp_host(
    content::WebContents* web_contents,
    const std::string& idp_host) {
  if (!web_contents) {
    LOG(ZELK) << "zelk::InternetBlockedTabReloader::add_auth_flow_idp_host - "
                 "called with null WebContents, skipping";
    return;
  }
  if (idp_host.empty()) {
    LOG(ZELK) << "zelk::InternetBlockedTabReloader::add_auth_flow_idp_host - "
                 "called with empty idp_host, skipping";
    return;
  }
  // Stored in lower case because the matching lowers the URL's host before it compares. This may
  // create the reloader, but it does not mark the tab blocked.
  GetOrCreateForWebContents(web_contents)
      ->auth_flow_idp_hosts_.insert(base::ToLowerASCII(idp_host));
}

// static
bool InternetBlockedTabReloader::does_handle_match_active_auth_flow(
    content::NavigationHandle* navigation_handle) {
  if (!navigation_handle) {
    LOG(ZELK) << kAuthFlowLogPrefix
              << "called with null NavigationHandle, returning false";
    return false;
  }
  if (!navigation_handle->IsInPrimaryMainFrame()) {
    LOG(ZELK) << kAuthFlowLogPrefix
              << "navigation is not in the primary main frame (prerender / "
                 "fenced frame), returning false";
    return false;
  }
  content::WebContents* web_contents = navigation_handle->GetWebContents();
  if (!web_contents) {
    LOG(ZELK) << kAuthFlowLogPrefix
              << "no WebContents on handle, returning false";
    return false;
  }
  const InternetBlockedTabReloader* reloader = FromWebContents(web_contents);
  if (!reloader) {
    LOG(ZELK) << kAuthFlowLogPrefix
              << "no reloader for this tab (no prior block or auth flow), "
                 "returning false";
    return false;
  }
  if (reloader->auth_flow_idp_hosts_.empty()) {
    LOG(ZELK) << kAuthFlowLogPrefix
              << "auth_flow_idp_hosts_ is empty for this tab, returning false";
    return false;
  }

  // One match is enough, tried in this order: the target, the redirect chain, the initiator, and
  // the page the tab shows now.
  if (url_matches_auth_flow_host(navigation_handle->GetURL(), *reloader)) {
    return true;
  }
  for (const GURL& chain_url : navigation_handle->GetRedirectChain()) {
    if (url_matches_auth_flow_host(chain_url, *reloader)) {
      return true;
    }
  }
  const std::optional<url::Origin>& initiator =
      navigation_handle->GetInitiatorOrigin();
  // An opaque origin, such as that of a sandboxed frame, has no host to compare.
  if (initiator.has_value() && !initiator->opaque() &&
      url_matches_auth_flow_host(initiator->GetURL(), *reloader)) {
    return true;
  }
  // Covers the step away from the sign-in host: with "login.example.com" recorded and showing, a
  // navigation to "app.test" still matches.
  return url_matches_auth_flow_host(web_contents->GetLastCommittedURL(),
                                    *reloader);
}

// static
bool InternetBlockedTabReloader::url_matches_auth_flow_host(
    const GURL& url,
    const InternetBlockedTabReloader& reloader) {
  if (!url.SchemeIsHTTPOrHTTPS()) {
    return false;
  }
  const std::string host = base::ToLowerASCII(url.host_piece());
  if (host.empty()) {
    return false;
  }
  // The exact comparison comes first because a recorded IP address or single-label host can match
  // only here.
  if (reloader.auth_flow_idp_hosts_.contains(host)) {
    return true;
  }
  // An IP address has no registrable domain: only the exact address counts.
  const std::string domain = RegistrableDomain(host);
  if (domain.empty()) {
    return false;
  }
  // With "login.example.com" recorded, "accounts.example.com" matches, since both reduce to
  // "example.com". Recorded hosts without a registrable domain are passed over, so an empty result
  // never equals another.
  for (const std::string& idp_host : reloader.auth_flow_idp_hosts_) {
    const std::string idp_domain = RegistrableDomain(idp_host);
    if (!idp_domain.empty() && idp_domain == domain) {
      return true;
    }
  }
  return false;
}

void InternetBlockedTabReloader::navigate_to_blocked_page() {
  content::WebContents* contents = web_contents();
  if (!contents) {
    return;
  }
  GURL url = blocked_url_;
  // A tab marked by DidFinishNavigation alone has no stored URL, so the last committed one stands
  // in. With neither valid, nothing is loaded.
  if (!url.is_valid()) {
    url = contents->GetLastCommittedURL();
    if (!url.is_valid()) {
      return;
    }
  }
  const GURL page_url = GetInternetBlockedPageURL(url);
  LOG(ZELK) << "zelk::InternetBlockedTabReloader - Navigating tab to Zelk "
               "blocked WebUI for original URL "
            << url.spec();
  content::NavigationController::LoadURLParams params(page_url);
  params.transition_type = ui::PAGE_TRANSITION_RELOAD;
  contents->GetController().LoadURLWithParams(params);
}

// static
bool InternetBlockedTabReloader::IsProfileSubscribedForTesting(
    const Profile* profile) {
  return reloader_profile_subscriptions().contains(profile);
}

void InternetBlockedTabReloader::DidFinishNavigation(
    content::NavigationHandle* navigation_handle) {
  if (!navigation_handle->IsInPrimaryMainFrame() ||
      !navigation_handle->HasCommitted()) {
    return;
  }
  // Loading the blocked page itself also ends here, so the tab stays blocked and keeps its stored
  // URL and sign-in hosts.
  if ((navigation_handle->IsErrorPage() &&
       navigation_handle->GetNetErrorCode() ==
           net::ERR_BLOCKED_BY_ADMINISTRATOR) ||
      IsInternetBlockedPageURL(navigation_handle->GetURL())) {
    is_blocked_ = true;
    return;
  }
  Profile* profile = GetProfile();
  if (!profile) {
    return;
  }
  Config* config = ConfigurationManager::get_config(profile);
  // A page committed while disconnected (an exempt sign-in page) leaves the
  // tab blocked.
  if (!config || !config->should_allow_internet_browsing()) {
    return;
  }
  // Browsing works again, so the whole episode is dropped. With the hosts cleared, later
  // navigations no longer match a sign-in until a host is added again.
  is_blocked_ = false;
  reload_pending_ = false;
  blocked_url_ = GURL();
  auth_flow_idp_hosts_.clear();
}

void InternetBlockedTabReloader::OnVisibilityChanged(
    content::Visibility visibility) {
  // Runs the reload that on_connected_changed put off for a hidden tab. The flag is cleared before
  // navigating, so the next visibility change does not load the page again.
  if (visibility == content::Visibility::HIDDEN || !reload_pending_ ||
      !is_blocked_ || !web_contents() ||
      web_contents()->GetVisibility() == content::Visibility::HIDDEN) {
    return;
  }
  reload_pending_ = false;
  navigate_to_blocked_page();
}

// static
void InternetBlockedTabReloader::on_connected_changed(
    Profile* profile,
    const base::Value* old_value,
    const base::Value* new_value) {
  const bool connected = ReadsTrue(new_value);
  // Only a real flip counts: absent to false reads as false both times and stops here, while false
  // to true goes on.
  if (ReadsTrue(old_value) == connected) {
    return;
  }
  for (InternetBlockedTabReloader* reloader : ReloadersOf(profile)) {
    // Navigating one tab may destroy another from the snapshot, so IsLive must come before the
    // first use of the pointer.
    if (!IsLive(reloader) || !reloader->web_contents() ||
        !reloader->is_blocked_) {
      continue;
    }
    if (!connected) {
      // The connection went away before the tab was shown, so its postponed reload is no longer
      // due.
      reloader->reload_pending_ = false;
      continue;
    }
    // Visible tabs navigate at once, while hidden ones keep the flag until OnVisibilityChanged,
    // which spares loading them all together.
    reloader->reload_pending_ = true;
    if (reloader->web_contents()->GetVisibility() !=
        content::Visibility::HIDDEN) {
      reloader->reload_pending_ = false;
      reloader->navigate_to_blocked_page();
    }
  }
  // Needed when "connected" turns false while "userIsConnecting" is already true: that key does
  // not change then, so its own subscription would not fire.
  on_connecting_state_changed(profile);
}

// static
void InternetBlockedTabReloader::on_connecting_state_changed(Profile* profile) {
  if (!profile) {
    return;
  }
  Config* config = ConfigurationManager::get_config(profile);
  if (!config) {
    return;
  }
  const std::optional<base::Value::Dict> data = config->get_extension_data();
  if (!data) {
    return;
  }
  // Goes on only while disconnected and connecting, so the call made after a change to connected
  // ends here.
  if (ReadsTrue(data->Find("connected")) ||
      !ReadsTrue(data->Find("userIsConnecting"))) {
    return;
  }
  // The extension names the sign-in step in text; a boolean there does not
  // count as signing in.
  const base::Value* authenticating = data->Find("userIsAuthenticating");
  // Any string stops the walk, even an empty one, so tabs are not moved during a sign-in; an
  // absent value or a boolean lets it go on.
  if (authenticating && authenticating->is_string()) {
    return;
  }
  // Unlike on_connected_changed, this moves hidden tabs at once too. Tabs already on the blocked
  // page are skipped, so repeated state changes do not reload it.
  for (InternetBlockedTabReloader* reloader : ReloadersOf(profile)) {
    if (!IsLive(reloader) || !reloader->web_contents() ||
        !reloader->is_blocked_ ||
        IsInternetBlockedPageURL(
            reloader->web_contents()->GetLastCommittedURL())) {
      continue;
    }
    reloader->navigate_to_blocked_page();
  }
}

// Null once the observed WebContents is gone, which callers have to check.
Profile* InternetBlockedTabReloader::GetProfile() const {
  content::WebContents* contents = web_contents();
  return contents ? Profile::FromBrowserContext(contents->GetBrowserContext())
                  : nullptr;
}

}  // namespace zelk
