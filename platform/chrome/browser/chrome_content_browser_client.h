// Mirrors the platform's ChromeContentBrowserClient: the browser's
// content::ContentBrowserClient. Only the throttles it adds to every
// navigation and the browser's default user agent. Left out: the platform's own
// throttles (none of them is part of the stand-in) and every other hook of the
// client.
#ifndef CHROME_BROWSER_CHROME_CONTENT_BROWSER_CLIENT_H_
#define CHROME_BROWSER_CHROME_CONTENT_BROWSER_CLIENT_H_

#include <string>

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
  std::string GetUserAgent() override;
};

#endif  // CHROME_BROWSER_CHROME_CONTENT_BROWSER_CLIENT_H_
