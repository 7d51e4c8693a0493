// Stops top-level browsing while the user is not connected to the
// secure-access service. One throttle is attached to every navigation of a
// frame tree's root frame to an http or https URL; on request start and on
// every redirect it lets the navigation go on or cancels it (net error -22),
// marks the tab blocked in its zelk::InternetBlockedTabReloader and then loads
// the blocked page "chrome://zelk-internet-blocked/" in the tab. The service's
// own domains, redirect chains that start at them, navigations started by the
// product's own pages and sign-in flows already seen in the tab stay exempt.
// UI thread only; the throttle keeps no state between its checks.
#ifndef ZELK_INTERNET_BROWSING_NAVIGATION_THROTTLE_H_
#define ZELK_INTERNET_BROWSING_NAVIGATION_THROTTLE_H_

#include <string_view>

#include "base/memory/weak_ptr.h"
#include "content/public/browser/navigation_throttle.h"

class GURL;

namespace content {
class NavigationHandle;
class NavigationThrottleRegistry;
class WebContents;
}  // namespace content

namespace zelk {

class InternetBrowsingNavigationThrottle : public content::NavigationThrottle {
 public:
  // Adds a throttle to `registry` when the navigation is in the root frame of
  // its frame tree and goes to an http or https URL.
  static void MaybeCreateAndAdd(content::NavigationThrottleRegistry& registry);

  explicit InternetBrowsingNavigationThrottle(
      content::NavigationThrottleRegistry& registry);
  InternetBrowsingNavigationThrottle(
      const InternetBrowsingNavigationThrottle&) = delete;
  InternetBrowsingNavigationThrottle& operator=(
      const InternetBrowsingNavigationThrottle&) = delete;
  ~InternetBrowsingNavigationThrottle() override;

  // The decision, made at request start and again at every redirect.
  ThrottleCheckResult check_browsing_allowed(
      content::NavigationHandle* navigation_handle);

  // True for one of the service's own domains or a host below one of them
  // (ASCII letters compared case-insensitively); never for an empty host.
  static bool is_allowlisted_host(std::string_view host);

  // True when the navigation was started by the blocked page or by the
  // built-in extension's pages.
  static bool is_initiated_by_zelk_ui(
      content::NavigationHandle* navigation_handle);

  // content::NavigationThrottle:
  ThrottleCheckResult WillStartRequest() override;
  ThrottleCheckResult WillRedirectRequest() override;
  const char* GetNameForLogging() override;

 private:
  // Records, in the tab's reloader, every web host of the redirect chain that
  // is not one of the service's domains: the identity providers of a sign-in.
  static void register_redirect_chain_idp_hosts(
      content::NavigationHandle* navigation_handle,
      content::WebContents* web_contents);

  // Posted after a block: loads the blocked page for `start_url` in the tab,
  // unless the tab has gone.
  static void open_blocked_page(
      base::WeakPtr<content::WebContents> web_contents,
      const GURL& start_url);
};

}  // namespace zelk

#endif  // ZELK_INTERNET_BROWSING_NAVIGATION_THROTTLE_H_
