// Mirrors the platform's content::WebUIImpl: the WebUI of one committed WebUI
// document, owned by its frame. It delivers the page's messages, calls the
// page's functions through the frame, and owns the page's stand-in script
// player (WebUIPageStandIn) when one is registered for its host. When the
// document goes (another one commits, the tab closes) its handlers' script
// calls are disallowed before they are destroyed.
#ifndef CONTENT_BROWSER_WEBUI_WEB_UI_IMPL_H_
#define CONTENT_BROWSER_WEBUI_WEB_UI_IMPL_H_

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/memory/raw_ptr.h"
#include "content/public/browser/web_ui.h"

namespace content {

class RenderFrameHostImpl;
class WebContentsImpl;
class WebUIPageStandIn;

class WebUIImpl : public WebUI {
 public:
  WebUIImpl(WebContentsImpl* web_contents, RenderFrameHostImpl* frame_host);
  WebUIImpl(const WebUIImpl&) = delete;
  WebUIImpl& operator=(const WebUIImpl&) = delete;
  ~WebUIImpl() override;

  // The page's document committed: its bindings exist, and its stand-in script
  // player starts.
  void DidCommit();
  // The page's document finished loading.
  void DidFinishLoad();
  // The page's script is gone (the document is leaving): no handler may call
  // into it any more, and each that could hears OnJavascriptDisallowed.
  void DisallowJavascriptOnAllHandlers();

  // WebUI:
  WebContents* GetWebContents() override;
  RenderFrameHost* GetRenderFrameHost() override;
  WebUIController* GetController() override;
  void SetController(std::unique_ptr<WebUIController> controller) override;
  void AddMessageHandler(std::unique_ptr<WebUIMessageHandler> handler) override;
  void RegisterMessageCallback(std::string_view message,
                               MessageCallback callback) override;
  void ProcessWebUIMessage(const GURL& source_url,
                           std::string_view message,
                           base::Value::List args) override;
  bool CanCallJavascript() override;
  using WebUI::CallJavascriptFunctionUnsafe;
  void CallJavascriptFunctionUnsafe(std::string_view function_name,
                                    std::span<const base::Value> args) override;
  std::vector<std::unique_ptr<WebUIMessageHandler>>* GetHandlersForTesting()
      override;
  void SetCanCallJavascriptForTesting(bool can_call_javascript) override;

 private:
  raw_ptr<WebContentsImpl> web_contents_;
  raw_ptr<RenderFrameHostImpl> frame_host_;
  std::unique_ptr<WebUIController> controller_;
  std::vector<std::unique_ptr<WebUIMessageHandler>> handlers_;
  std::map<std::string, MessageCallback, std::less<>> message_callbacks_;
  bool has_bindings_ = false;
  bool script_enabled_ = true;
  std::unique_ptr<WebUIPageStandIn> page_;
};

}  // namespace content

#endif  // CONTENT_BROWSER_WEBUI_WEB_UI_IMPL_H_
