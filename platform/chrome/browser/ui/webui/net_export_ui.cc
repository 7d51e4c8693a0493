/*
 * Ties the net-export host under the chrome scheme to a controller that only passes `web_ui` on.
 */
#include "chrome/browser/ui/webui/net_export_ui.h"

#include "content/public/common/url_constants.h"

NetExportUI::NetExportUI(content::WebUI* web_ui)
    : content::WebUIController(web_ui) {}

NetExportUI::~NetExportUI() = default;

NetExportUIConfig::NetExportUIConfig()
    : DefaultWebUIConfig(content::kChromeUIScheme, kChromeUINetExportHost) {}
