// Mirrors the platform's content::NavigationSimulator: drives one navigation of
// a test's tab step by step through the real life cycle (observers, throttles,
// commit), so tests choose how it starts (browser- or renderer-initiated,
// transition, gesture, initiator, same-document, the frame it navigates) and
// what the network answers (redirects, a failure). A step that the navigation
// cannot take is a CHECK failure, except after the navigation has ended (a
// throttle cancelled it), when later steps do nothing. Browser-initiated
// navigations default to PAGE_TRANSITION_TYPED without an initiator;
// renderer-initiated ones to PAGE_TRANSITION_LINK
// (PAGE_TRANSITION_AUTO_SUBFRAME in a subframe) with the frame's document as
// initiator; neither has a user gesture unless set. A committed document
// finishes loading at once unless SetKeepLoading(true). Left out: response
// headers, history navigations, prerender activation, and the automatic waiting
// on deferred throttles (resume them from the test).
#ifndef CONTENT_PUBLIC_TEST_NAVIGATION_SIMULATOR_H_
#define CONTENT_PUBLIC_TEST_NAVIGATION_SIMULATOR_H_

#include <cstdint>
#include <memory>
#include <optional>

#include "base/memory/raw_ptr.h"
#include "base/memory/weak_ptr.h"
#include "content/public/browser/navigation_throttle.h"
#include "content/public/browser/web_contents_observer.h"
#include "ui/base/page_transition_types.h"
#include "url/gurl.h"
#include "url/origin.h"

namespace content {

class NavigationHandle;
class NavigationRequest;
class RenderFrameHost;
class RenderFrameHostImpl;
class WebContents;
class WebContentsImpl;

class NavigationSimulator : public WebContentsObserver {
 public:
  // A navigation of `contents`'s primary main frame from the browser's
  // interface.
  static std::unique_ptr<NavigationSimulator> CreateBrowserInitiated(
      const GURL& original_url,
      WebContents* contents);
  // A navigation started by the document of `render_frame_host`, in that frame.
  static std::unique_ptr<NavigationSimulator> CreateRendererInitiated(
      const GURL& original_url,
      RenderFrameHost* render_frame_host);

  // The whole life cycle at once; the committed document's frame, or null when
  // the navigation did not commit.
  static RenderFrameHost* NavigateAndCommitFromBrowser(WebContents* contents,
                                                       const GURL& url);
  static RenderFrameHost* NavigateAndCommitFromDocument(
      const GURL& original_url,
      RenderFrameHost* render_frame_host);
  static RenderFrameHost* NavigateAndFailFromBrowser(WebContents* contents,
                                                     const GURL& url,
                                                     int net_error_code);

  ~NavigationSimulator() override;

  // Before Start.
  void SetTransition(ui::PageTransition transition);
  void SetHasUserGesture(bool has_user_gesture);
  void SetInitiatorOrigin(const std::optional<url::Origin>& initiator_origin);
  void SetKeepLoading(bool keep_loading);

  // The steps. Commit, Fail and CommitSameDocument start the navigation when
  // needed, and Commit receives the response first when needed; Commit after a
  // throttle asked for an error page commits that error page.
  void Start();
  void Redirect(const GURL& new_url);
  void ReadyToCommit();
  void Commit();
  void Fail(int net_error_code);
  void CommitErrorPage();
  // A navigation within the current document (a fragment change or a history
  // push).
  void CommitSameDocument();
  // The committed document finished loading (after SetKeepLoading(true)).
  void StopLoading();

  // The outcome of the last throttle check (PROCEED before any).
  NavigationThrottle::ThrottleCheckResult GetLastThrottleCheckResult();
  // The navigation while it lasts; null before Start and after its end.
  NavigationHandle* GetNavigationHandle();
  // The frame of the committed document; null before (or without) a commit.
  RenderFrameHost* GetFinalRenderFrameHost();
  bool HasFinished() const { return finished_; }

 private:
  NavigationSimulator(const GURL& original_url,
                      bool browser_initiated,
                      WebContentsImpl* web_contents,
                      RenderFrameHostImpl* frame);

  // WebContentsObserver:
  void DidFinishNavigation(NavigationHandle* navigation_handle) override;

  void OnThrottleResult(const NavigationThrottle::ThrottleCheckResult& result);
  // Commits the ready navigation, then ends the document's load unless kept
  // loading.
  void CommitReady();

  const GURL original_url_;
  const bool browser_initiated_;
  raw_ptr<RenderFrameHostImpl> frame_;
  std::optional<ui::PageTransition> transition_;
  bool has_user_gesture_ = false;
  std::optional<std::optional<url::Origin>> initiator_origin_;
  bool keep_loading_ = false;
  bool same_document_ = false;

  bool started_ = false;
  bool finished_ = false;
  base::WeakPtr<NavigationRequest> request_;
  NavigationThrottle::ThrottleCheckResult last_throttle_check_result_;
  base::WeakPtr<RenderFrameHostImpl> final_frame_;
  uint64_t committed_document_serial_ = 0;

  base::WeakPtrFactory<NavigationSimulator> weak_factory_{this};
};

}  // namespace content

#endif  // CONTENT_PUBLIC_TEST_NAVIGATION_SIMULATOR_H_
