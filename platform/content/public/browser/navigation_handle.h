// Mirrors the platform's content::NavigationHandle: what observers and
// throttles see of one navigation, from its start to its end: the URL (the
// current redirect target), the redirect chain (the first URL and each redirect
// target, in order), who started it and how (initiator origin, page transition,
// user gesture), which frame it navigates, and after its end whether it
// committed, as a document or as an error page with a network error. Left out:
// headers, response data, navigation entries, reload and history details, and
// the timing of each step.
#ifndef CONTENT_PUBLIC_BROWSER_NAVIGATION_HANDLE_H_
#define CONTENT_PUBLIC_BROWSER_NAVIGATION_HANDLE_H_

#include <cstdint>
#include <optional>
#include <vector>

#include "content/public/browser/frame_tree_node_id.h"
#include "content/public/browser/frame_type.h"
#include "net/base/net_errors.h"
#include "ui/base/page_transition_types.h"

class GURL;

namespace url {
class Origin;
}

namespace content {

class RenderFrameHost;
class WebContents;

class NavigationHandle {
 public:
  virtual ~NavigationHandle() = default;

  // Unique in the process, increasing.
  virtual int64_t GetNavigationId() const = 0;

  virtual const GURL& GetURL() = 0;
  virtual const std::vector<GURL>& GetRedirectChain() = 0;
  virtual const std::optional<url::Origin>& GetInitiatorOrigin() = 0;
  virtual ui::PageTransition GetPageTransition() = 0;
  virtual bool HasUserGesture() = 0;
  virtual bool IsRendererInitiated() = 0;
  // A navigation within the current document (a fragment change, a history
  // push); such navigations run no request checks of the throttles.
  virtual bool IsSameDocument() const = 0;

  // The root of any frame tree: the tab's page, a prerendered page or a fenced
  // frame.
  virtual bool IsInMainFrame() const = 0;
  // The main frame of the tab's page, the one the user sees.
  virtual bool IsInPrimaryMainFrame() const = 0;
  // The root of the tab's page or of a prerendered page; not a fenced frame.
  virtual bool IsInOutermostMainFrame() = 0;
  virtual bool IsInPrerenderedMainFrame() const = 0;
  virtual FrameType GetNavigatingFrameType() const = 0;
  virtual FrameTreeNodeId GetFrameTreeNodeId() = 0;

  virtual WebContents* GetWebContents() = 0;
  // The frame's new document once the navigation committed; null before and
  // without a commit.
  virtual RenderFrameHost* GetRenderFrameHost() const = 0;

  virtual bool HasCommitted() const = 0;
  virtual bool IsErrorPage() const = 0;
  // net::OK unless the navigation failed, was blocked or cancelled.
  virtual net::Error GetNetErrorCode() const = 0;
};

}  // namespace content

#endif  // CONTENT_PUBLIC_BROWSER_NAVIGATION_HANDLE_H_
