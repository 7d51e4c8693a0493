/*
 * Keeps an unowned pointer to the page's WebUI and by default declines a message, leaving it to
 * the registered callbacks.
 */
#include "content/public/browser/web_ui_controller.h"

namespace content {

WebUIController::WebUIController(WebUI* web_ui) : web_ui_(web_ui) {}

WebUIController::~WebUIController() = default;

bool WebUIController::OverrideHandleWebUIMessage(
    const GURL& /*source_url*/,
    const std::string& /*message*/,
    const base::Value::List& /*args*/) {
  return false;
}

}  // namespace content
