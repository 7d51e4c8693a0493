/*
 * Supplies the defaults an embedder overrides: no throttles added to a navigation, and an empty
 * user agent.
 */
#include "content/public/browser/content_browser_client.h"

namespace content {

ContentBrowserClient::~ContentBrowserClient() = default;

void ContentBrowserClient::CreateThrottlesForNavigation(
    NavigationThrottleRegistry& /*registry*/) {}

std::string ContentBrowserClient::GetUserAgent() {
  return std::string();
}

}  // namespace content
