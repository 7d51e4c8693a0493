// Mirrors the platform's content::WebUIController: the page-specific object of
// one WebUI page, created by the page's WebUI configuration when the page
// commits and destroyed when the tab leaves the page or closes. It holds the
// page's WebUI. Left out: the controller type tags (GetAs), the render-frame
// hooks and the mojo interface binding.
#ifndef CONTENT_PUBLIC_BROWSER_WEB_UI_CONTROLLER_H_
#define CONTENT_PUBLIC_BROWSER_WEB_UI_CONTROLLER_H_

#include <string>

#include "base/memory/raw_ptr.h"
#include "base/values.h"

class GURL;

namespace content {

class WebUI;

class WebUIController {
 public:
  explicit WebUIController(WebUI* web_ui);
  WebUIController(const WebUIController&) = delete;
  WebUIController& operator=(const WebUIController&) = delete;
  virtual ~WebUIController();

  // A chance to handle a page message before the registered callbacks; true
  // when handled.
  virtual bool OverrideHandleWebUIMessage(const GURL& source_url,
                                          const std::string& message,
                                          const base::Value::List& args);

  WebUI* web_ui() const { return web_ui_; }

 private:
  raw_ptr<WebUI> web_ui_;
};

}  // namespace content

#endif  // CONTENT_PUBLIC_BROWSER_WEB_UI_CONTROLLER_H_
