// Mirrors the platform's NetExportUI ("chrome://net-export"), only as a
// registered page: its controller shows nothing. Left out: the page's data
// source, resources and handler.
#ifndef CHROME_BROWSER_UI_WEBUI_NET_EXPORT_UI_H_
#define CHROME_BROWSER_UI_WEBUI_NET_EXPORT_UI_H_

#include "content/public/browser/web_ui_controller.h"
#include "content/public/browser/webui_config.h"

inline constexpr char kChromeUINetExportHost[] = "net-export";

class NetExportUI : public content::WebUIController {
 public:
  explicit NetExportUI(content::WebUI* web_ui);
  ~NetExportUI() override;
};

class NetExportUIConfig : public content::DefaultWebUIConfig<NetExportUI> {
 public:
  NetExportUIConfig();
};

#endif  // CHROME_BROWSER_UI_WEBUI_NET_EXPORT_UI_H_
