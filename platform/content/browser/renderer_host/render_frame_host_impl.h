// Mirrors the platform's content::RenderFrameHostImpl, joined with the frame it
// belongs to (the platform's FrameTreeNode): one frame of a tab, its current
// document and that document's WebUI. A committed navigation replaces the
// document: a WebUI page gets its WebUI and controller from the WebUI
// configuration of its URL, and the previous document's WebUI ends.
#ifndef CONTENT_BROWSER_RENDERER_HOST_RENDER_FRAME_HOST_IMPL_H_
#define CONTENT_BROWSER_RENDERER_HOST_RENDER_FRAME_HOST_IMPL_H_

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/memory/raw_ptr.h"
#include "base/memory/weak_ptr.h"
#include "content/public/browser/render_frame_host.h"
#include "url/gurl.h"
#include "url/origin.h"

namespace content {

class NavigationRequest;
class WebContentsImpl;
class WebUIImpl;

class RenderFrameHostImpl : public RenderFrameHost {
 public:
  // `parent` is the embedding frame: the parent of a subframe, the outer
  // document of a fenced frame's root; null for the primary and prerendered
  // main frames.
  RenderFrameHostImpl(WebContentsImpl* web_contents,
                      FrameType frame_type,
                      RenderFrameHostImpl* parent);
  RenderFrameHostImpl(const RenderFrameHostImpl&) = delete;
  RenderFrameHostImpl& operator=(const RenderFrameHostImpl&) = delete;
  ~RenderFrameHostImpl() override;

  WebContentsImpl* web_contents() const { return web_contents_; }

  // True for the frames of the tab's page: its main frame and the frames inside
  // it (not the prerendered pages, not the fenced frames, which have frame
  // trees of their own).
  bool IsInPrimaryFrameTree() const;

  // Replaces the document (or, same-document, its URL) with what `request`
  // commits.
  void CommitNavigation(NavigationRequest* request);

  // The document committed by the commit numbered `document_serial` finished
  // loading; nothing happens when the frame has moved on to another document
  // since.
  void DocumentLoaded(uint64_t document_serial);
  uint64_t document_serial() const { return document_serial_; }
  bool is_loading() const { return is_loading_; }

  // Every script run in the current document, in order.
  const std::vector<std::u16string>& executed_javascript() const {
    return executed_javascript_;
  }

  // Ends the document's WebUI while the tab is still whole.
  void DestroyWebUI();

  base::WeakPtr<RenderFrameHostImpl> GetWeakPtr() {
    return weak_factory_.GetWeakPtr();
  }

  // RenderFrameHost:
  const GURL& GetLastCommittedURL() const override;
  const url::Origin& GetLastCommittedOrigin() const override;
  bool IsErrorDocument() const override;
  FrameTreeNodeId GetFrameTreeNodeId() const override;
  RenderFrameHost* GetParent() const override;
  RenderFrameHost* GetMainFrame() override;
  bool IsInPrimaryMainFrame() const override;
  FrameType GetFrameType() const override;
  BrowserContext* GetBrowserContext() override;
  WebUI* GetWebUI() override;
  void ExecuteJavaScript(const std::u16string& javascript,
                         JavaScriptResultCallback callback) override;

 private:
  raw_ptr<WebContentsImpl> web_contents_;
  const FrameType frame_type_;
  raw_ptr<RenderFrameHostImpl> parent_;
  const FrameTreeNodeId frame_tree_node_id_;

  GURL last_committed_url_;
  url::Origin last_committed_origin_;
  bool is_error_document_ = false;
  bool is_loading_ = false;
  uint64_t document_serial_ = 0;
  std::unique_ptr<WebUIImpl> web_ui_;
  std::vector<std::u16string> executed_javascript_;

  base::WeakPtrFactory<RenderFrameHostImpl> weak_factory_{this};
};

}  // namespace content

#endif  // CONTENT_BROWSER_RENDERER_HOST_RENDER_FRAME_HOST_IMPL_H_
