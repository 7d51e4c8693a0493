// Mirrors the platform's ChromeContentBrowserClient: the browser's
// content::ContentBrowserClient. Only the throttles it adds to every
// navigation. Left out: the platform's own throttles (none of them is part of
// the stand-in) and every other hook of the client.
#ifndef CHROME_BROWSER_CHROME_CONTENT_BROWSER_CLIENT_H_
#define CHROME_BROWSER_CHROME_CONTENT_BROWSER_CLIENT_H_

#include "content/public/browser/content_browser_client.h"

class ChromeContentBrowserClient : public content::ContentBrowserClient {
 public:
  ChromeContentBrowserClient();
  ChromeContentBrowserClient(const ChromeContentBrowserClient&) = delete;
  ChromeContentBrowserClient& operator=(const ChromeContentBrowserClient&) =
      delete;
  ~ChromeContentBrowserClient() override;

  // content::ContentBrowserClient:
  void CreateThrottlesForNavigation(
      content::NavigationThrottleRegistry& registry) override;
};

#endif  // CHROME_BROWSER_CHROME_CONTENT_BROWSER_CLIENT_H_
