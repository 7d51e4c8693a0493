/*
 * Switches the handler's permission to call into the page and answers the page's promises. Both
 * answers pass through CallJavascriptFunction, which CHECKs that permission, so AllowJavascript
 * must come first.
 */
#include "content/public/browser/web_ui_message_handler.h"

namespace content {

WebUIMessageHandler::WebUIMessageHandler() = default;

WebUIMessageHandler::~WebUIMessageHandler() = default;

void WebUIMessageHandler::AllowJavascript() {
  if (javascript_allowed_) {
    return;
  }
  CHECK(web_ui() && web_ui()->CanCallJavascript())
      << "JavaScript may be allowed only for a page that can run script";
  // Set before the hook, so that OnJavascriptAllowed can already call into the page.
  javascript_allowed_ = true;
  OnJavascriptAllowed();
}

void WebUIMessageHandler::DisallowJavascript() {
  if (!javascript_allowed_) {
    return;
  }
  // Cleared before the hook: a page call from OnJavascriptDisallowed would fail the CHECK.
  javascript_allowed_ = false;
  OnJavascriptDisallowed();
}

void WebUIMessageHandler::ResolveJavascriptCallback(
    const base::Value& callback_id,
    const base::Value& response) {
  // The second argument marks success: identifier "x" and response 5 give
  // cr.webUIResponse("x",true,5);
  CallJavascriptFunction("cr.webUIResponse", callback_id, base::Value(true),
                         response);
}

void WebUIMessageHandler::RejectJavascriptCallback(
    const base::Value& callback_id,
    const base::Value& response) {
  CallJavascriptFunction("cr.webUIResponse", callback_id, base::Value(false),
                         response);
}

}  // namespace content
