// Stand-in facility, without a platform counterpart: the platform runs a WebUI
// page's script in its renderer; the stand-in has none, so a WebUIPageStandIn
// plays the page's script instead. The browser's assembly (the shell, a test)
// registers a factory for a host; every WebUI page of that host then gets its
// own stand-in from the commit on, destroyed with the page. The stand-in hears
// when the document finished loading (its script has run) and every page
// function the browser called in it, and sends page messages (chrome.send) and
// fetches the page's files as the page would. While the page cannot run script
// (WebUI::CanCallJavascript), it hears nothing and sends nothing. A renderer
// requests a page's files while the document commits, so a stand-in fetches
// them when it is created: a data source belongs to the browser context, and a
// later page of the same host replaces it, possibly before this page's load
// ends. UI thread only.
#ifndef CONTENT_PUBLIC_BROWSER_WEB_UI_PAGE_STAND_IN_H_
#define CONTENT_PUBLIC_BROWSER_WEB_UI_PAGE_STAND_IN_H_

#include <memory>
#include <optional>
#include <string_view>

#include "base/functional/callback.h"
#include "base/memory/raw_ptr.h"
#include "base/values.h"
#include "content/public/browser/web_ui_url_loader_factory.h"

namespace content {

class WebUI;

class WebUIPageStandIn {
 public:
  explicit WebUIPageStandIn(WebUI* web_ui);
  WebUIPageStandIn(const WebUIPageStandIn&) = delete;
  WebUIPageStandIn& operator=(const WebUIPageStandIn&) = delete;
  virtual ~WebUIPageStandIn();

  // The document finished loading.
  virtual void DidLoad() {}
  // The browser ran a call of the page function `function_name`.
  virtual void OnJavascriptFunctionCalled(std::string_view /*function_name*/,
                                          const base::Value::List& /*args*/) {}

  WebUI* web_ui() const { return web_ui_; }

 protected:
  // chrome.send(message, args) from the page; refused, with a warning in the
  // log, while the page cannot run script.
  void Send(std::string_view message, base::Value::List args);
  // The page's file at `relative_url` of its own host ("strings.js"), as
  // served now.
  std::optional<WebUIResource> Fetch(std::string_view relative_url);

 private:
  raw_ptr<WebUI> web_ui_;
};

using WebUIPageStandInFactory =
    base::RepeatingCallback<std::unique_ptr<WebUIPageStandIn>(WebUI*)>;

// Pages of `host` get their stand-in from `factory`; a null factory removes the
// registration.
void SetWebUIPageStandInFactory(std::string_view host,
                                WebUIPageStandInFactory factory);

// The factory registered for `host`, or a null one.
WebUIPageStandInFactory GetWebUIPageStandInFactory(std::string_view host);

}  // namespace content

#endif  // CONTENT_PUBLIC_BROWSER_WEB_UI_PAGE_STAND_IN_H_
