#include "chrome/browser/ui/webui/chrome_web_ui_configs.h"

#include <memory>

#include "chrome/browser/ui/webui/metrics_internals/metrics_internals_ui.h"
#include "chrome/browser/ui/webui/net_export_ui.h"
#include "chrome/browser/ui/webui/settings/settings_ui.h"
#include "chrome/browser/ui/webui/version/version_ui.h"
#include "content/public/browser/webui_config_map.h"
#include "zelk/internet_blocked_webui.h"

void RegisterChromeWebUIConfigs() {
  // The platform lists all of its pages here; the stand-in has four of them.
  auto& map = content::WebUIConfigMap::GetInstance();
  map.AddWebUIConfig(std::make_unique<MetricsInternalsUIConfig>());
  // Zelk: the blocked page "chrome://zelk-internet-blocked/", which a tab shows
  // in place of a navigation made while the user is not connected.
  map.AddWebUIConfig(std::make_unique<zelk::InternetBlockedUIConfig>());
  map.AddWebUIConfig(std::make_unique<NetExportUIConfig>());
  map.AddWebUIConfig(std::make_unique<settings::SettingsUIConfig>());
  map.AddWebUIConfig(std::make_unique<VersionUIConfig>());
}
