#include "chrome/browser/chrome_content_browser_client.h"

#include "components/embedder_support/user_agent_utils.h"
#include "content/public/browser/navigation_throttle_registry.h"
#include "zelk/internet_browsing_navigation_throttle.h"

ChromeContentBrowserClient::ChromeContentBrowserClient() = default;

ChromeContentBrowserClient::~ChromeContentBrowserClient() = default;

void ChromeContentBrowserClient::CreateThrottlesForNavigation(
    content::NavigationThrottleRegistry& registry) {
  // The platform adds its own throttles here (policy blocklists, safe browsing,
  // ...); the stand-in has none of them.

  // Zelk: gates top-level browsing on the secure-access connection; added to
  // every navigation, the throttle decides itself whether it applies.
  zelk::InternetBrowsingNavigationThrottle::MaybeCreateAndAdd(registry);
}

std::string ChromeContentBrowserClient::GetUserAgent() {
  return embedder_support::GetUserAgent();
}
