#include "content/browser/webui/web_ui_impl.h"

#include <utility>

#include "base/logging.h"
#include "content/browser/renderer_host/render_frame_host_impl.h"
#include "content/browser/web_contents/web_contents_impl.h"
#include "content/public/browser/web_ui_controller.h"
#include "content/public/browser/web_ui_message_handler.h"
#include "content/public/browser/web_ui_page_stand_in.h"
#include "url/gurl.h"

namespace content {

WebUIImpl::WebUIImpl(WebContentsImpl* web_contents,
                     RenderFrameHostImpl* frame_host)
    : web_contents_(web_contents), frame_host_(frame_host) {}

WebUIImpl::~WebUIImpl() {
  // The page goes first, then the handlers hear that its script is gone, then
  // the controller, which may still reach the handlers as it ends.
  page_.reset();
  DisallowJavascriptOnAllHandlers();
  controller_.reset();
  handlers_.clear();
}

void WebUIImpl::DidCommit() {
  has_bindings_ = true;
  WebUIPageStandInFactory factory = GetWebUIPageStandInFactory(
      frame_host_->GetLastCommittedURL().host_piece());
  if (factory) {
    page_ = factory.Run(this);
  }
}

void WebUIImpl::DidFinishLoad() {
  if (page_ && CanCallJavascript()) {
    page_->DidLoad();
  }
}

void WebUIImpl::DisallowJavascriptOnAllHandlers() {
  for (const std::unique_ptr<WebUIMessageHandler>& handler : handlers_) {
    handler->DisallowJavascript();
  }
}

WebContents* WebUIImpl::GetWebContents() {
  return web_contents_;
}

RenderFrameHost* WebUIImpl::GetRenderFrameHost() {
  return frame_host_;
}

WebUIController* WebUIImpl::GetController() {
  return controller_.get();
}

void WebUIImpl::SetController(std::unique_ptr<WebUIController> controller) {
  controller_ = std::move(controller);
}

void WebUIImpl::AddMessageHandler(
    std::unique_ptr<WebUIMessageHandler> handler) {
  // Set first, because a handler registers its messages through its web_ui().
  handler->set_web_ui(this);
  handler->RegisterMessages();
  handlers_.push_back(std::move(handler));
}

void WebUIImpl::RegisterMessageCallback(std::string_view message,
                                        MessageCallback callback) {
  auto [it, inserted] =
      message_callbacks_.emplace(std::string(message), std::move(callback));
  if (!inserted) {
    LOG(ERROR) << "WebUI::RegisterMessageCallback - \"" << message
               << "\" is registered already; the first callback stays";
  }
}

void WebUIImpl::ProcessWebUIMessage(const GURL& source_url,
                                    std::string_view message,
                                    base::Value::List args) {
  // The controller may consume a message, which then reaches no callback even if one is registered
  // under its name.
  if (controller_ && controller_->OverrideHandleWebUIMessage(
                         source_url, std::string(message), args)) {
    return;
  }
  auto it = message_callbacks_.find(message);
  if (it == message_callbacks_.end()) {
    LOG(ERROR) << "WebUI::ProcessWebUIMessage - unhandled chrome.send(\""
               << message << "\") from " << source_url;
    return;
  }
  // A copy: the callback may end this page's registrations.
  MessageCallback callback = it->second;
  callback.Run(args);
}

bool WebUIImpl::CanCallJavascript() {
  return has_bindings_ && script_enabled_;
}

void WebUIImpl::CallJavascriptFunctionUnsafe(
    std::string_view function_name,
    std::span<const base::Value> args) {
  if (!CanCallJavascript()) {
    // Dropped silently, as the platform does.
    return;
  }
  frame_host_->ExecuteJavaScript(GetJavascriptCall(function_name, args),
                                 RenderFrameHost::JavaScriptResultCallback());
  if (page_) {
    base::Value::List list;
    for (const base::Value& arg : args) {
      list.Append(arg.Clone());
    }
    page_->OnJavascriptFunctionCalled(function_name, list);
  }
}

std::vector<std::unique_ptr<WebUIMessageHandler>>*
WebUIImpl::GetHandlersForTesting() {
  return &handlers_;
}

void WebUIImpl::SetCanCallJavascriptForTesting(bool can_call_javascript) {
  script_enabled_ = can_call_javascript;
}

}  // namespace content
