// Mirrors the platform's content::WebUI: the browser side of one WebUI page (a
// chrome:// document whose URL has a WebUI configuration). It holds the page's
// controller and message handlers, delivers the page's messages (chrome.send)
// to the callbacks registered for them, and calls functions of the page's
// script. Messages arrive through ProcessWebUIMessage with their arguments
// exactly as the page sent them; the callbacks check the arguments themselves.
// A call of a page function is built as text ("name(arg1,arg2);", each argument
// as JSON) and run in the page's frame only while the page can run script (it
// committed and has its WebUI bindings); otherwise it is dropped silently, as
// in the platform. Left out: bindings flags, the untrusted WebUI kind, the
// JavaScript-allowed notifications of a frame that changes, and the WebUI's
// mojo interfaces.
#ifndef CONTENT_PUBLIC_BROWSER_WEB_UI_H_
#define CONTENT_PUBLIC_BROWSER_WEB_UI_H_

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/functional/callback.h"
#include "base/values.h"

class GURL;

namespace content {

class RenderFrameHost;
class WebContents;
class WebUIController;
class WebUIMessageHandler;

namespace internal {

inline base::Value ToWebUIArgument(const base::Value& value) {
  return value.Clone();
}
inline base::Value ToWebUIArgument(const base::Value::Dict& value) {
  return base::Value(value.Clone());
}
inline base::Value ToWebUIArgument(const base::Value::List& value) {
  return base::Value(value.Clone());
}
template <typename T>
base::Value ToWebUIArgument(const T& value) {
  return base::Value(value);
}

}  // namespace internal

class WebUI {
 public:
  using MessageCallback =
      base::RepeatingCallback<void(const base::Value::List&)>;

  // The script text that calls `function_name` with `arg_list`: "name(a,b);"
  // with each argument written as JSON.
  static std::u16string GetJavascriptCall(
      std::string_view function_name,
      std::span<const base::Value> arg_list);

  virtual ~WebUI() = default;

  virtual WebContents* GetWebContents() = 0;
  virtual RenderFrameHost* GetRenderFrameHost() = 0;
  virtual WebUIController* GetController() = 0;
  virtual void SetController(std::unique_ptr<WebUIController> controller) = 0;

  // Takes `handler`, hands it this WebUI and lets it register its messages.
  virtual void AddMessageHandler(
      std::unique_ptr<WebUIMessageHandler> handler) = 0;
  // The callback of the page's message `message`; the first registration of a
  // name counts.
  virtual void RegisterMessageCallback(std::string_view message,
                                       MessageCallback callback) = 0;
  // The page sent `message` with `args` from its document at `source_url`. A
  // message nobody registered is refused with an error in the log.
  virtual void ProcessWebUIMessage(const GURL& source_url,
                                   std::string_view message,
                                   base::Value::List args) = 0;

  // True while the page's script may run: the page committed, has its WebUI
  // bindings, and (for tests) script was not turned off.
  virtual bool CanCallJavascript() = 0;

  // Calls the page function `function_name` (dropped while CanCallJavascript is
  // false).
  virtual void CallJavascriptFunctionUnsafe(
      std::string_view function_name,
      std::span<const base::Value> args) = 0;
  template <typename... Args>
  void CallJavascriptFunctionUnsafe(std::string_view function_name,
                                    const Args&... args) {
    std::vector<base::Value> list;
    list.reserve(sizeof...(Args));
    (list.push_back(internal::ToWebUIArgument(args)), ...);
    CallJavascriptFunctionUnsafe(function_name,
                                 std::span<const base::Value>(list));
  }

  virtual std::vector<std::unique_ptr<WebUIMessageHandler>>*
  GetHandlersForTesting() = 0;

  // Turns the page's script off (false) and on again, as a page whose renderer
  // went away or never got its bindings.
  virtual void SetCanCallJavascriptForTesting(bool can_call_javascript) = 0;
};

}  // namespace content

#endif  // CONTENT_PUBLIC_BROWSER_WEB_UI_H_
