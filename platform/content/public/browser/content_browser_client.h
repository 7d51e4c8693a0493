// Mirrors the platform's content::ContentBrowserClient: the embedder's (the
// browser's) hooks into the content layer, reached through
// content::GetContentClient()->browser(). Only the throttle registration of
// each navigation and the default user agent. Left out: every other hook of
// the platform.
#ifndef CONTENT_PUBLIC_BROWSER_CONTENT_BROWSER_CLIENT_H_
#define CONTENT_PUBLIC_BROWSER_CONTENT_BROWSER_CLIENT_H_

#include <string>

namespace content {

class NavigationThrottleRegistry;

class ContentBrowserClient {
 public:
  virtual ~ContentBrowserClient();

  // Adds the embedder's throttles to a navigation, once per navigation, before
  // its first check.
  virtual void CreateThrottlesForNavigation(
      NavigationThrottleRegistry& registry);

  // The user agent of the browser's requests; empty by default.
  virtual std::string GetUserAgent();
};

}  // namespace content

#endif  // CONTENT_PUBLIC_BROWSER_CONTENT_BROWSER_CLIENT_H_
