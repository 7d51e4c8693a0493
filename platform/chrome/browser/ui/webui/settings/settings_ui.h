// Mirrors the platform's settings::SettingsUI: the settings page
// "chrome://settings/" with its sub-pages ("chrome://settings/help" for the
// About section, "chrome://settings/support", ...), all served by the data
// source "settings": the page's files, its localized strings and load-time
// values in strings.js, and the page itself at every other path, so each
// sub-page's address loads the page, which shows the route. The controller
// registers the page's message handlers in order. Left out: every section but
// About and the support sub-page, the mojo interfaces and the search
// integration. UI thread only.
#ifndef CHROME_BROWSER_UI_WEBUI_SETTINGS_SETTINGS_UI_H_
#define CHROME_BROWSER_UI_WEBUI_SETTINGS_SETTINGS_UI_H_

#include <memory>

#include "content/public/browser/web_ui_controller.h"
#include "content/public/browser/webui_config.h"

namespace content {
class WebUI;
class WebUIMessageHandler;
}  // namespace content

namespace settings {

class SettingsUI : public content::WebUIController {
 public:
  explicit SettingsUI(content::WebUI* web_ui);
  SettingsUI(const SettingsUI&) = delete;
  SettingsUI& operator=(const SettingsUI&) = delete;
  ~SettingsUI() override;

 private:
  void AddSettingsPageUIHandler(
      std::unique_ptr<content::WebUIMessageHandler> handler);
};

class SettingsUIConfig : public content::DefaultWebUIConfig<SettingsUI> {
 public:
  SettingsUIConfig();
};

}  // namespace settings

#endif  // CHROME_BROWSER_UI_WEBUI_SETTINGS_SETTINGS_UI_H_
