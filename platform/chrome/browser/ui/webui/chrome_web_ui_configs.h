// Mirrors the platform's chrome/browser/ui/webui/chrome_web_ui_configs.h: the
// registration of the browser's WebUI pages in content::WebUIConfigMap, made
// once by the browser's start-up.
#ifndef CHROME_BROWSER_UI_WEBUI_CHROME_WEB_UI_CONFIGS_H_
#define CHROME_BROWSER_UI_WEBUI_CHROME_WEB_UI_CONFIGS_H_

void RegisterChromeWebUIConfigs();

#endif  // CHROME_BROWSER_UI_WEBUI_CHROME_WEB_UI_CONFIGS_H_
