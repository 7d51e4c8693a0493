// Mirrors the platform's VersionUI: the version page "chrome://version/" and
// the version line of the settings About section. The page's data source
// "version" serves its load-time values in strings.js: "version",
// "version_suffix", "version_modifier", "official",
// "version_processor_variation", "js_engine" and "js_version". Left out: the
// page's markup (the values are what the stand-in serves), the command line,
// executable and profile paths, variations and the handler that fills them
// in later. UI thread only.
#ifndef CHROME_BROWSER_UI_WEBUI_VERSION_VERSION_UI_H_
#define CHROME_BROWSER_UI_WEBUI_VERSION_VERSION_UI_H_

#include <string>

#include "content/public/browser/web_ui_controller.h"
#include "content/public/browser/webui_config.h"

namespace content {
class WebUI;
class WebUIDataSource;
}  // namespace content

class VersionUI : public content::WebUIController {
 public:
  explicit VersionUI(content::WebUI* web_ui);
  VersionUI(const VersionUI&) = delete;
  VersionUI& operator=(const VersionUI&) = delete;
  ~VersionUI() override;

  // The settings About section's version sentence.
  static std::u16string GetAnnotatedVersionStringForUi();

  // The labels the page shows beside the version.
  static std::u16string GetBuildTypeLabel();
  static std::u16string GetChannelName();
  static std::u16string GetProcessorVariationLabel();

  // Adds the page's values to `html_source`.
  static void AddVersionValues(content::WebUIDataSource* html_source);
};

class VersionUIConfig : public content::DefaultWebUIConfig<VersionUI> {
 public:
  VersionUIConfig();
};

#endif  // CHROME_BROWSER_UI_WEBUI_VERSION_VERSION_UI_H_
