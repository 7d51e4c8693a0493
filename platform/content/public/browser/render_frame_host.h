// Mirrors the platform's content::RenderFrameHost: one frame's current document
// as the browser sees it: its committed URL and origin, its frame, its place in
// the frame tree, its WebUI and script execution in it. The stand-in has no
// renderer: a script run in a frame is recorded, and a WebUI page's script is
// played by a WebUIPageStandIn. Left out: frame tokens, processes, site
// instances, lifecycle states and the mojo interfaces.
#ifndef CONTENT_PUBLIC_BROWSER_RENDER_FRAME_HOST_H_
#define CONTENT_PUBLIC_BROWSER_RENDER_FRAME_HOST_H_

#include <string>

#include "base/functional/callback.h"
#include "base/values.h"
#include "content/public/browser/frame_tree_node_id.h"
#include "content/public/browser/frame_type.h"

class GURL;

namespace url {
class Origin;
}

namespace content {

class BrowserContext;
class WebUI;

class RenderFrameHost {
 public:
  using JavaScriptResultCallback = base::OnceCallback<void(base::Value)>;

  virtual ~RenderFrameHost() = default;

  // The URL of the frame's current document; empty before the frame's first
  // commit. For an error page, the URL whose load failed.
  virtual const GURL& GetLastCommittedURL() const = 0;
  // The origin of the current document; opaque for an error page.
  virtual const url::Origin& GetLastCommittedOrigin() const = 0;
  virtual bool IsErrorDocument() const = 0;

  virtual FrameTreeNodeId GetFrameTreeNodeId() const = 0;
  // Null for the main frame of any frame tree (a fenced frame's root included).
  virtual RenderFrameHost* GetParent() const = 0;
  // The main frame of this frame's frame tree.
  virtual RenderFrameHost* GetMainFrame() = 0;
  virtual bool IsInPrimaryMainFrame() const = 0;
  // The kind of frame this document lives in (the root kinds, or kSubframe).
  virtual FrameType GetFrameType() const = 0;

  virtual BrowserContext* GetBrowserContext() = 0;

  // The WebUI of the current document, or null when it is not a WebUI page.
  virtual WebUI* GetWebUI() = 0;

  // Runs `javascript` in the document. The stand-in evaluates nothing: the
  // script is recorded and `callback`, when given, receives a none value.
  virtual void ExecuteJavaScript(const std::u16string& javascript,
                                 JavaScriptResultCallback callback) = 0;
};

}  // namespace content

#endif  // CONTENT_PUBLIC_BROWSER_RENDER_FRAME_HOST_H_
