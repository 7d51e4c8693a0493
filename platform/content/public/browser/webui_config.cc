/*
 * Copies scheme and host, so the caller's string views need only last through the constructor.
 */
#include "content/public/browser/webui_config.h"

namespace content {

WebUIConfig::WebUIConfig(std::string_view scheme, std::string_view host)
    : scheme_(scheme), host_(host) {}

WebUIConfig::~WebUIConfig() = default;

bool WebUIConfig::IsWebUIEnabled(BrowserContext* /*browser_context*/) {
  return true;
}

}  // namespace content
