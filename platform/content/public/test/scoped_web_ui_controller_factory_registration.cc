/*
 * Swaps a WebUI configuration into the shared map on construction and, on destruction, takes it
 * out and puts back the one it displaced.
 */
#include "content/public/test/scoped_web_ui_controller_factory_registration.h"

#include <string>
#include <utility>

#include "content/public/browser/webui_config.h"
#include "content/public/browser/webui_config_map.h"
#include "url/gurl.h"

namespace content {

ScopedWebUIConfigRegistration::ScopedWebUIConfigRegistration(
    std::unique_ptr<WebUIConfig> webui_config)
    : origin_(url::Origin::Create(
          GURL(webui_config->scheme() + "://" + webui_config->host()))) {
  WebUIConfigMap& map = WebUIConfigMap::GetInstance();
  replaced_config_ = map.RemoveConfig(origin_);
  // The origin was computed in the initializer list, because this move leaves webui_config null.
  map.AddWebUIConfig(std::move(webui_config));
}

ScopedWebUIConfigRegistration::~ScopedWebUIConfigRegistration() {
  WebUIConfigMap& map = WebUIConfigMap::GetInstance();
  map.RemoveConfig(origin_);
  if (replaced_config_) {
    map.AddWebUIConfig(std::move(replaced_config_));
  }
}

}  // namespace content
