/*
 * Keeps the WebUI configurations of the process, at most one for each pair of scheme and host, and
 * answers which one serves a URL in a given browser context. The map owns a configuration from its
 * adding until its removal hands it back to the caller.
 */
#include "content/public/browser/webui_config_map.h"

#include <utility>

#include "base/check.h"
#include "base/no_destructor.h"
#include "content/public/browser/webui_config.h"
#include "url/gurl.h"
#include "url/origin.h"

namespace content {

// static
WebUIConfigMap& WebUIConfigMap::GetInstance() {
  static base::NoDestructor<WebUIConfigMap> instance;
  return *instance;
}

WebUIConfigMap::WebUIConfigMap() = default;
WebUIConfigMap::~WebUIConfigMap() = default;

void WebUIConfigMap::AddWebUIConfig(std::unique_ptr<WebUIConfig> config) {
  CHECK(config);
  // Built before the move below, which leaves config null.
  auto key = std::make_pair(config->scheme(), config->host());
  auto [it, inserted] = configs_.emplace(std::move(key), std::move(config));
  CHECK(inserted) << "a WebUI configuration for " << it->first.first << "://"
                  << it->first.second << " is registered already";
}

WebUIConfig* WebUIConfigMap::GetConfig(BrowserContext* browser_context,
                                       const GURL& url) {
  if (!url.is_valid()) {
    return nullptr;
  }
  auto it = configs_.find(std::make_pair(url.scheme(), url.host()));
  // The context is asked about at each lookup, so one entry can serve one context and refuse
  // another.
  if (it == configs_.end() || !it->second->IsWebUIEnabled(browser_context)) {
    return nullptr;
  }
  return it->second.get();
}

std::unique_ptr<WebUIConfig> WebUIConfigMap::RemoveConfig(
    const url::Origin& origin) {
  auto it = configs_.find(std::make_pair(origin.scheme(), origin.host()));
  if (it == configs_.end()) {
    return nullptr;
  }
  // Moved out first, since erase destroys the entry.
  std::unique_ptr<WebUIConfig> config = std::move(it->second);
  configs_.erase(it);
  return config;
}

}  // namespace content
