#include "content/public/browser/web_ui_page_stand_in.h"

#include <functional>
#include <map>
#include <string>
#include <utility>

#include "base/logging.h"
#include "base/no_destructor.h"
#include "content/public/browser/render_frame_host.h"
#include "content/public/browser/web_contents.h"
#include "content/public/browser/web_ui.h"
#include "url/gurl.h"

namespace content {

namespace {

std::map<std::string, WebUIPageStandInFactory, std::less<>>& Factories() {
  static base::NoDestructor<
      std::map<std::string, WebUIPageStandInFactory, std::less<>>>
      factories;
  return *factories;
}

}  // namespace

WebUIPageStandIn::WebUIPageStandIn(WebUI* web_ui) : web_ui_(web_ui) {}

WebUIPageStandIn::~WebUIPageStandIn() = default;

void WebUIPageStandIn::Send(std::string_view message, base::Value::List args) {
  if (!web_ui_->CanCallJavascript()) {
    LOG(WARNING) << "WebUIPageStandIn::Send - the page cannot run script; "
                    "dropping \""
                 << message << "\"";
    return;
  }
  // The source is the URL the frame has committed at the time of sending, so the message counts as
  // the page's own.
  web_ui_->ProcessWebUIMessage(
      web_ui_->GetRenderFrameHost()->GetLastCommittedURL(), message,
      std::move(args));
}

std::optional<WebUIResource> WebUIPageStandIn::Fetch(
    std::string_view relative_url) {
  const GURL& page_url = web_ui_->GetRenderFrameHost()->GetLastCommittedURL();
  // Resolved against the page's URL: "strings.js" on a page at /a/b?x becomes /a/strings.js on the
  // same host.
  return FetchWebUIResource(web_ui_->GetWebContents()->GetBrowserContext(),
                            page_url.Resolve(relative_url));
}

void SetWebUIPageStandInFactory(std::string_view host,
                                WebUIPageStandInFactory factory) {
  auto& factories = Factories();
  // A null factory unregisters the host, and does nothing if the host has none.
  if (factory) {
    factories.insert_or_assign(std::string(host), std::move(factory));
  } else if (auto it = factories.find(host); it != factories.end()) {
    factories.erase(it);
  }
}

WebUIPageStandInFactory GetWebUIPageStandInFactory(std::string_view host) {
  auto& factories = Factories();
  auto it = factories.find(host);
  return it == factories.end() ? WebUIPageStandInFactory() : it->second;
}

}  // namespace content
