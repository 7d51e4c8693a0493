/*
 * Holds what a frame currently shows and swaps it when a navigation commits. CommitNavigation
 * replaces the URL, origin, flags, WebUI and script record together and raises document_serial_;
 * DocumentLoaded must bring that serial back to end the loading state, which the tab then
 * recomputes. Questions about a frame's place in the tab are answered by walking up parent_ until
 * a frame that is not a subframe.
 */
#include "content/browser/renderer_host/render_frame_host_impl.h"

#include <utility>

#include "content/browser/renderer_host/navigation_request.h"
#include "content/browser/web_contents/web_contents_impl.h"
#include "content/browser/webui/web_ui_impl.h"
#include "content/public/browser/web_ui_controller.h"
#include "content/public/browser/webui_config.h"
#include "content/public/browser/webui_config_map.h"

namespace content {

namespace {

// The counter is shared by the frames of all tabs. It is raised before use, so the first id is 1
// and 0 is never the first one handed out.
FrameTreeNodeId NextFrameTreeNodeId() {
  // UI thread only, like every frame.
  static int32_t next = 0;
  return FrameTreeNodeId(++next);
}

}  // namespace

RenderFrameHostImpl::RenderFrameHostImpl(WebContentsImpl* web_contents,
                                         FrameType frame_type,
                                         RenderFrameHostImpl* parent)
    : web_contents_(web_contents),
      frame_type_(frame_type),
      parent_(parent),
      frame_tree_node_id_(NextFrameTreeNodeId()) {}

RenderFrameHostImpl::~RenderFrameHostImpl() = default;

// The walk stops at the root of the frame's own tree. A subframe inside a fenced frame therefore
// gives false, even when the fenced frame sits in the primary page. Each subframe needs a parent
// for this, which WebContentsImpl::CreateFrame checks.
bool RenderFrameHostImpl::IsInPrimaryFrameTree() const {
  const RenderFrameHostImpl* frame = this;
  while (frame->frame_type_ == FrameType::kSubframe) {
    frame = frame->parent_;
  }
  return frame->frame_type_ == FrameType::kPrimaryMainFrame;
}

void RenderFrameHostImpl::CommitNavigation(NavigationRequest* request) {
  // The document stays, and with it its WebUI, scripts, loading flag and serial, so a pending
  // DocumentLoaded still matches.
  if (request->IsSameDocument()) {
    last_committed_url_ = request->GetURL();
    return;
  }

  // The new document's WebUI exists before the old document goes, as the
  // platform builds it with the document's new frame host.
  std::unique_ptr<WebUIImpl> new_web_ui;
  if (!request->IsErrorPage() && IsInPrimaryMainFrame()) {
    WebUIConfig* config = WebUIConfigMap::GetInstance().GetConfig(
        GetBrowserContext(), request->GetURL());
    if (config) {
      new_web_ui = std::make_unique<WebUIImpl>(web_contents_, this);
      std::unique_ptr<WebUIController> controller =
          config->CreateWebUIController(new_web_ui.get(), request->GetURL());
      // A configuration may return no controller; the WebUI is then dropped and the page commits
      // without one.
      if (controller) {
        new_web_ui->SetController(std::move(controller));
      } else {
        new_web_ui.reset();
      }
    }
  }

  // Kept alive until the new state is in place. Whatever the old controller reads from the frame
  // as it ends, GetWebUI included, already belongs to the new document.
  std::unique_ptr<WebUIImpl> old_web_ui = std::move(web_ui_);
  web_ui_ = std::move(new_web_ui);
  last_committed_url_ = request->GetURL();
  // A default Origin is opaque and same-origin with no other, so an error page gets no access
  // through the URL that failed, although that URL is still recorded above.
  last_committed_origin_ = request->IsErrorPage()
                               ? url::Origin()
                               : url::Origin::Create(request->GetURL());
  is_error_document_ = request->IsErrorPage();
  is_loading_ = true;
  // Makes load reports for the replaced document stale: after going from 4 to 5, a late
  // DocumentLoaded(4) is ignored.
  ++document_serial_;
  executed_javascript_.clear();
  // Leaving the previous document ends its WebUI.
  old_web_ui.reset();
  if (web_ui_) {
    web_ui_->DidCommit();
  }
}

void RenderFrameHostImpl::DocumentLoaded(uint64_t document_serial) {
  // The second test drops a repeated report, so the WebUI hears DidFinishLoad once per document.
  if (document_serial != document_serial_ || !is_loading_) {
    return;
  }
  // Must be cleared before UpdateLoadingState, which works out the tab's state from the frames'
  // flags.
  is_loading_ = false;
  if (web_ui_) {
    web_ui_->DidFinishLoad();
  }
  web_contents_->UpdateLoadingState();
}

void RenderFrameHostImpl::DestroyWebUI() {
  web_ui_.reset();
}

const GURL& RenderFrameHostImpl::GetLastCommittedURL() const {
  return last_committed_url_;
}

const url::Origin& RenderFrameHostImpl::GetLastCommittedOrigin() const {
  return last_committed_origin_;
}

bool RenderFrameHostImpl::IsErrorDocument() const {
  return is_error_document_;
}

FrameTreeNodeId RenderFrameHostImpl::GetFrameTreeNodeId() const {
  return frame_tree_node_id_;
}

// The root of a fenced frame has a parent_, but null is returned for it, so its embedder is not
// exposed.
RenderFrameHost* RenderFrameHostImpl::GetParent() const {
  return frame_type_ == FrameType::kSubframe ? parent_.get() : nullptr;
}

// For a frame inside a fenced frame this is the fenced frame's root, not the tab's main frame.
RenderFrameHost* RenderFrameHostImpl::GetMainFrame() {
  RenderFrameHostImpl* frame = this;
  while (frame->frame_type_ == FrameType::kSubframe) {
    frame = frame->parent_;
  }
  return frame;
}

bool RenderFrameHostImpl::IsInPrimaryMainFrame() const {
  return frame_type_ == FrameType::kPrimaryMainFrame;
}

FrameType RenderFrameHostImpl::GetFrameType() const {
  return frame_type_;
}

BrowserContext* RenderFrameHostImpl::GetBrowserContext() {
  return web_contents_->GetBrowserContext();
}

WebUI* RenderFrameHostImpl::GetWebUI() {
  return web_ui_.get();
}

// Nothing is evaluated: the script is recorded, and the callback gets an empty value before this
// returns.
void RenderFrameHostImpl::ExecuteJavaScript(const std::u16string& javascript,
                                            JavaScriptResultCallback callback) {
  executed_javascript_.push_back(javascript);
  if (callback) {
    std::move(callback).Run(base::Value());
  }
}

}  // namespace content
