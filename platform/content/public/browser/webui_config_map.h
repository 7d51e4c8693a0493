// Mirrors the platform's content::WebUIConfigMap: the process-wide list of
// WebUI configurations, keyed by the origin (scheme and host) of their pages.
// The browser's start-up fills it once (RegisterChromeWebUIConfigs); a second
// configuration for one origin is a CHECK failure, as in the platform. UI
// thread only. Left out: the untrusted-config list and the listing of enabled
// pages.
#ifndef CONTENT_PUBLIC_BROWSER_WEBUI_CONFIG_MAP_H_
#define CONTENT_PUBLIC_BROWSER_WEBUI_CONFIG_MAP_H_

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <utility>

class GURL;

namespace url {
class Origin;
}

namespace content {

class BrowserContext;
class WebUIConfig;

class WebUIConfigMap {
 public:
  static WebUIConfigMap& GetInstance();

  WebUIConfigMap();
  WebUIConfigMap(const WebUIConfigMap&) = delete;
  WebUIConfigMap& operator=(const WebUIConfigMap&) = delete;
  ~WebUIConfigMap();

  void AddWebUIConfig(std::unique_ptr<WebUIConfig> config);

  // The configuration of `url`'s origin when it is enabled for
  // `browser_context`, or null.
  WebUIConfig* GetConfig(BrowserContext* browser_context, const GURL& url);

  // Takes the configuration of `origin` out of the list; null when there is
  // none.
  std::unique_ptr<WebUIConfig> RemoveConfig(const url::Origin& origin);

  size_t GetSizeForTesting() const { return configs_.size(); }

 private:
  // (scheme, host) → configuration.
  std::map<std::pair<std::string, std::string>, std::unique_ptr<WebUIConfig>>
      configs_;
};

}  // namespace content

#endif  // CONTENT_PUBLIC_BROWSER_WEBUI_CONFIG_MAP_H_
