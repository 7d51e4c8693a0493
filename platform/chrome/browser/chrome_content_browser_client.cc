#include "chrome/browser/chrome_content_browser_client.h"

#include "content/public/browser/navigation_throttle_registry.h"

ChromeContentBrowserClient::ChromeContentBrowserClient() = default;

ChromeContentBrowserClient::~ChromeContentBrowserClient() = default;

void ChromeContentBrowserClient::CreateThrottlesForNavigation(
    content::NavigationThrottleRegistry& /*registry*/) {
  // The platform adds its own throttles here (policy blocklists, safe browsing,
  // ...); the stand-in has none of them.
}
