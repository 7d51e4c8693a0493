// Mirrors the platform's content::ContentBrowserClient: the embedder's (the
// browser's) hooks into the content layer, reached through
// content::GetContentClient()->browser(). Only the throttle registration of
// each navigation. Left out: every other hook of the platform.
#ifndef CONTENT_PUBLIC_BROWSER_CONTENT_BROWSER_CLIENT_H_
#define CONTENT_PUBLIC_BROWSER_CONTENT_BROWSER_CLIENT_H_

namespace content {

class NavigationThrottleRegistry;

class ContentBrowserClient {
 public:
  virtual ~ContentBrowserClient();

  // Adds the embedder's throttles to a navigation, once per navigation, before
  // its first check.
  virtual void CreateThrottlesForNavigation(
      NavigationThrottleRegistry& registry);
};

}  // namespace content

#endif  // CONTENT_PUBLIC_BROWSER_CONTENT_BROWSER_CLIENT_H_
