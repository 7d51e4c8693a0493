// Mirrors the platform's MetricsInternalsUI ("chrome://metrics-internals"),
// only as a registered page: its controller shows nothing. Left out: the page's
// data source, resources and handler.
#ifndef CHROME_BROWSER_UI_WEBUI_METRICS_INTERNALS_METRICS_INTERNALS_UI_H_
#define CHROME_BROWSER_UI_WEBUI_METRICS_INTERNALS_METRICS_INTERNALS_UI_H_

#include "content/public/browser/web_ui_controller.h"
#include "content/public/browser/webui_config.h"

inline constexpr char kChromeUIMetricsInternalsHost[] = "metrics-internals";

class MetricsInternalsUI : public content::WebUIController {
 public:
  explicit MetricsInternalsUI(content::WebUI* web_ui);
  ~MetricsInternalsUI() override;
};

class MetricsInternalsUIConfig
    : public content::DefaultWebUIConfig<MetricsInternalsUI> {
 public:
  MetricsInternalsUIConfig();
};

#endif  // CHROME_BROWSER_UI_WEBUI_METRICS_INTERNALS_METRICS_INTERNALS_UI_H_
