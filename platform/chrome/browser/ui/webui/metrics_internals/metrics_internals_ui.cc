/*
 * Ties the metrics-internals host under the chrome scheme to its controller, which passes `web_ui`
 * to its base and sets up nothing else.
 */
#include "chrome/browser/ui/webui/metrics_internals/metrics_internals_ui.h"

#include "content/public/common/url_constants.h"

MetricsInternalsUI::MetricsInternalsUI(content::WebUI* web_ui)
    : content::WebUIController(web_ui) {}

MetricsInternalsUI::~MetricsInternalsUI() = default;

MetricsInternalsUIConfig::MetricsInternalsUIConfig()
    : DefaultWebUIConfig(content::kChromeUIScheme,
                         kChromeUIMetricsInternalsHost) {}
