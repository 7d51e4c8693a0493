#include "chrome/browser/ui/webui/chrome_web_ui_configs.h"

#include <memory>

#include "chrome/browser/ui/webui/metrics_internals/metrics_internals_ui.h"
#include "chrome/browser/ui/webui/net_export_ui.h"
#include "content/public/browser/webui_config_map.h"

void RegisterChromeWebUIConfigs() {
  // The platform lists all of its pages here; the stand-in has two of them.
  auto& map = content::WebUIConfigMap::GetInstance();
  map.AddWebUIConfig(std::make_unique<MetricsInternalsUIConfig>());
  map.AddWebUIConfig(std::make_unique<NetExportUIConfig>());
}
