// Mirrors the platform's content::WebContentsImpl: the tab behind
// content::WebContents. It owns the tab's frames (the primary main frame from
// the start; subframes, fenced frames and prerendered pages as tests add them),
// every ongoing navigation, the observers' list and the loading and visibility
// state.
#ifndef CONTENT_BROWSER_WEB_CONTENTS_WEB_CONTENTS_IMPL_H_
#define CONTENT_BROWSER_WEB_CONTENTS_WEB_CONTENTS_IMPL_H_

#include <memory>
#include <vector>

#include "base/memory/raw_ptr.h"
#include "base/memory/weak_ptr.h"
#include "base/observer_list.h"
#include "content/browser/renderer_host/navigation_controller_impl.h"
#include "content/browser/renderer_host/navigation_request.h"
#include "content/public/browser/frame_type.h"
#include "content/public/browser/web_contents.h"

namespace content {

class RenderFrameHostImpl;
class WebContentsObserver;

class WebContentsImpl : public WebContents {
 public:
  explicit WebContentsImpl(const CreateParams& params);
  WebContentsImpl(const WebContentsImpl&) = delete;
  WebContentsImpl& operator=(const WebContentsImpl&) = delete;
  ~WebContentsImpl() override;

  static WebContentsImpl* FromRenderFrameHostImpl(RenderFrameHostImpl* frame);

  RenderFrameHostImpl* primary_main_frame() const {
    return primary_main_frame_;
  }

  // Adds a frame: a subframe or fenced frame root inside `parent`, or (with a
  // null parent) the main frame of a prerendered page. The tab owns it.
  RenderFrameHostImpl* CreateFrame(FrameType frame_type,
                                   RenderFrameHostImpl* parent);

  // True when loading `url` in `frame` only moves within its document: the URL
  // has a fragment, equals the frame's committed document URL apart from the
  // fragment, and the load is no reload.
  static bool IsFragmentNavigation(RenderFrameHostImpl* frame,
                                   const GURL& url,
                                   ui::PageTransition transition);

  // Creates a navigation of `frame` (not yet begun); a cross-document
  // navigation ends the frame's ongoing navigations that have not reached their
  // commit. Null, with an error in the log, while a navigation callback runs
  // (see EnterNavigationCallback).
  NavigationRequest* CreateNavigationRequest(
      RenderFrameHostImpl* frame,
      const NavigationRequest::Params& params);
  // The tab's ongoing navigations of `frame`, oldest first.
  std::vector<NavigationRequest*> GetNavigationsOf(RenderFrameHostImpl* frame);

  // A throttle check or a start or redirect notification runs: starting a
  // navigation from there would end the one that runs it, which the platform
  // forbids too.
  void EnterNavigationCallback() { ++navigation_callback_depth_; }
  void LeaveNavigationCallback() { --navigation_callback_depth_; }
  class ScopedNavigationCallback {
   public:
    explicit ScopedNavigationCallback(WebContentsImpl* web_contents)
        : web_contents_(web_contents->weak_factory_.GetWeakPtr()) {
      web_contents->EnterNavigationCallback();
    }
    ScopedNavigationCallback(const ScopedNavigationCallback&) = delete;
    ScopedNavigationCallback& operator=(const ScopedNavigationCallback&) =
        delete;
    ~ScopedNavigationCallback() {
      if (web_contents_) {
        web_contents_->LeaveNavigationCallback();
      }
    }

   private:
    base::WeakPtr<WebContentsImpl> web_contents_;
  };

  // From the navigations: the observers' notifications. FinishNavigation also
  // destroys the request.
  void DidStartNavigation(NavigationRequest* request);
  void DidRedirectNavigation(NavigationRequest* request);
  void ReadyToCommitNavigation(NavigationRequest* request);
  void FinishNavigation(NavigationRequest* request);

  // Recomputes IsLoading and tells the observers when it changed.
  void UpdateLoadingState();

  // WebContents:
  BrowserContext* GetBrowserContext() const override;
  NavigationController& GetController() override;
  RenderFrameHost* GetPrimaryMainFrame() override;
  const GURL& GetLastCommittedURL() const override;
  WebUI* GetWebUI() override;
  Visibility GetVisibility() override;
  void WasShown() override;
  void WasHidden() override;
  void WasOccluded() override;
  bool IsLoading() override;
  bool IsBeingDestroyed() override;
  base::WeakPtr<WebContents> GetWeakPtr() override;

 private:
  friend class WebContentsObserver;

  void AddObserver(WebContentsObserver* observer);
  void RemoveObserver(WebContentsObserver* observer);
  void SetVisibility(Visibility visibility);
  bool ComputeIsLoading() const;

  raw_ptr<BrowserContext> browser_context_;
  NavigationControllerImpl controller_;
  std::vector<std::unique_ptr<RenderFrameHostImpl>> frames_;
  raw_ptr<RenderFrameHostImpl> primary_main_frame_;
  std::vector<std::unique_ptr<NavigationRequest>> navigations_;
  base::ObserverList<WebContentsObserver> observers_;
  Visibility visibility_;
  bool is_loading_ = false;
  bool is_being_destroyed_ = false;
  int navigation_callback_depth_ = 0;

  base::WeakPtrFactory<WebContentsImpl> weak_factory_{this};
};

}  // namespace content

#endif  // CONTENT_BROWSER_WEB_CONTENTS_WEB_CONTENTS_IMPL_H_
