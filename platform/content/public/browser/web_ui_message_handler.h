// Mirrors the platform's content::WebUIMessageHandler: a part of a WebUI page's
// browser side that registers page messages and answers the page. Calling into
// the page needs JavaScript to be allowed first (AllowJavascript, usually on
// the page's first message); a call before that is a CHECK failure, as in the
// platform. Answers use the platform's page functions: "cr.webUIResponse"
// (callback identifier, success, result) and "cr.webUIListenerCallback" (event
// name, values...). Left out: the renderer-side helpers and the deprecated
// CallJavascriptFunction forms.
#ifndef CONTENT_PUBLIC_BROWSER_WEB_UI_MESSAGE_HANDLER_H_
#define CONTENT_PUBLIC_BROWSER_WEB_UI_MESSAGE_HANDLER_H_

#include <string_view>

#include "base/check.h"
#include "base/memory/raw_ptr.h"
#include "base/values.h"
#include "content/public/browser/web_ui.h"

namespace content {

class WebUIImpl;

class WebUIMessageHandler {
 public:
  WebUIMessageHandler();
  WebUIMessageHandler(const WebUIMessageHandler&) = delete;
  WebUIMessageHandler& operator=(const WebUIMessageHandler&) = delete;
  virtual ~WebUIMessageHandler();

  void AllowJavascriptForTesting() { AllowJavascript(); }
  bool IsJavascriptAllowed() const { return javascript_allowed_; }

 protected:
  // Lets the handler call into the page from now on; needs a page that can run
  // script.
  void AllowJavascript();
  void DisallowJavascript();

  virtual void OnJavascriptAllowed() {}
  virtual void OnJavascriptDisallowed() {}

  // Registers the handler's messages on web_ui(); called once, when the handler
  // is added.
  virtual void RegisterMessages() = 0;

  template <typename... Args>
  void CallJavascriptFunction(std::string_view function_name,
                              const Args&... args) {
    CHECK(IsJavascriptAllowed())
        << "Cannot CallJavascriptFunction before explicitly allowing "
           "JavaScript.";
    web_ui()->CallJavascriptFunctionUnsafe(function_name, args...);
  }

  // Resolves or rejects the page's promise `callback_id` with `response`.
  void ResolveJavascriptCallback(const base::Value& callback_id,
                                 const base::Value& response);
  void RejectJavascriptCallback(const base::Value& callback_id,
                                const base::Value& response);

  // Tells the page's listeners of `event_name`.
  template <typename... Values>
  void FireWebUIListener(std::string_view event_name, const Values&... values) {
    CallJavascriptFunction("cr.webUIListenerCallback", base::Value(event_name),
                           values...);
  }

  WebUI* web_ui() const { return web_ui_; }
  void set_web_ui(WebUI* web_ui) { web_ui_ = web_ui; }

 private:
  friend class TestWebUI;
  friend class WebUIImpl;

  raw_ptr<WebUI> web_ui_ = nullptr;
  bool javascript_allowed_ = false;
};

}  // namespace content

#endif  // CONTENT_PUBLIC_BROWSER_WEB_UI_MESSAGE_HANDLER_H_
