// Mirrors the platform's content::NavigationRequest: one navigation of one
// frame, from its start to its end, seen by observers and throttles as its
// NavigationHandle. Its steps:
//   BeginNavigation      DidStartNavigation, the throttles' registration,
//   WillStartRequest (for a
//                        same-document navigation WillCommitWithoutUrlLoader
//                        instead);
//   Redirect(url)        the URL becomes `url` and joins the redirect chain;
//   DidRedirectNavigation,
//                        WillRedirectRequest;
//   ReceiveResponse      WillProcessResponse;
//   FailRequest(error)   WillFailRequest, then an error page;
//   Commit               the document, or the error page, replaces the frame's;
//   the tab's
//                        observers hear DidFinishNavigation, then the request
//                        ends.
// A throttle's cancel ends the navigation there, or, with error-page content
// (and always with BLOCK_REQUEST), leads to an error page. A request that runs
// on its own (a tab's load) posts its next step, with the stand-in network's
// answers, to the current sequence after each step; the navigation simulator
// runs the steps itself. Every step that can end the navigation may destroy the
// request: callers do not touch it afterwards.
#ifndef CONTENT_BROWSER_RENDERER_HOST_NAVIGATION_REQUEST_H_
#define CONTENT_BROWSER_RENDERER_HOST_NAVIGATION_REQUEST_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/functional/callback.h"
#include "base/memory/raw_ptr.h"
#include "base/memory/weak_ptr.h"
#include "content/browser/renderer_host/navigation_throttle_registry_impl.h"
#include "content/public/browser/navigation_handle.h"
#include "content/public/browser/navigation_throttle.h"
#include "net/base/net_errors.h"
#include "ui/base/page_transition_types.h"
#include "url/gurl.h"
#include "url/origin.h"

namespace content {

class RenderFrameHostImpl;
class WebContentsImpl;

class NavigationRequest : public NavigationHandle,
                          public NavigationThrottleRegistryImpl::Delegate {
 public:
  struct Params {
    Params();
    Params(const Params&);
    Params& operator=(const Params&);
    ~Params();

    GURL url;
    std::optional<url::Origin> initiator_origin;
    ui::PageTransition transition = ui::PAGE_TRANSITION_LINK;
    bool is_renderer_initiated = false;
    bool has_user_gesture = false;
    bool is_same_document = false;

    // Runs its steps on its own, answering them from the stand-in network
    // below.
    bool runs_on_its_own = false;
    std::vector<GURL> simulated_redirects;
    net::Error simulated_net_error = net::OK;
  };

  enum class State {
    kNotStarted,
    // A throttle check is running or deferred.
    kWillStartRequest,
    kWillRedirectRequest,
    kWillFailRequest,
    kWillProcessResponse,
    kWillCommitWithoutUrlLoader,
    // The request runs: waiting for a redirect, a failure or the response.
    kRequestStarted,
    kReadyToCommit,
    kReadyToCommitErrorPage,
    kFinished,
  };

  NavigationRequest(WebContentsImpl* web_contents,
                    RenderFrameHostImpl* frame,
                    const Params& params);
  NavigationRequest(const NavigationRequest&) = delete;
  NavigationRequest& operator=(const NavigationRequest&) = delete;
  ~NavigationRequest() override;

  // The steps; see the top of the file. Each CHECKs that it comes in its turn.
  void BeginNavigation();
  void Redirect(const GURL& new_url);
  void ReceiveResponse();
  void FailRequest(net::Error net_error);
  void Commit();
  // Ends the navigation without a commit (it was replaced, or its tab closes).
  void Abort(net::Error net_error);

  State state() const { return state_; }
  bool IsDeferred() const { return registry_.GetDeferringThrottle(); }
  // Past the point where a new navigation of the frame would replace it.
  bool IsCommitting() const {
    return state_ == State::kReadyToCommit ||
           state_ == State::kReadyToCommitErrorPage;
  }
  RenderFrameHostImpl* frame() const { return frame_; }
  const std::optional<std::string>& error_page_content() const {
    return error_page_content_;
  }
  const NavigationThrottleRegistryImpl& throttle_registry() const {
    return registry_;
  }

  // Hears each throttle outcome (DEFER included); for the navigation simulator.
  void set_throttle_result_callback_for_testing(
      base::RepeatingCallback<
          void(const NavigationThrottle::ThrottleCheckResult&)> callback) {
    throttle_result_callback_for_testing_ = std::move(callback);
  }

  base::WeakPtr<NavigationRequest> GetWeakPtr() {
    return weak_factory_.GetWeakPtr();
  }

  // NavigationHandle:
  int64_t GetNavigationId() const override;
  const GURL& GetURL() override;
  const std::vector<GURL>& GetRedirectChain() override;
  const std::optional<url::Origin>& GetInitiatorOrigin() override;
  ui::PageTransition GetPageTransition() override;
  bool HasUserGesture() override;
  bool IsRendererInitiated() override;
  bool IsSameDocument() const override;
  bool IsInMainFrame() const override;
  bool IsInPrimaryMainFrame() const override;
  bool IsInOutermostMainFrame() override;
  bool IsInPrerenderedMainFrame() const override;
  FrameType GetNavigatingFrameType() const override;
  FrameTreeNodeId GetFrameTreeNodeId() override;
  WebContents* GetWebContents() override;
  RenderFrameHost* GetRenderFrameHost() const override;
  bool HasCommitted() const override;
  bool IsErrorPage() const override;
  net::Error GetNetErrorCode() const override;

  // NavigationThrottleRegistryImpl::Delegate:
  void OnNavigationEventProcessed(
      NavigationThrottleRegistryImpl::Event event,
      NavigationThrottle::ThrottleCheckResult result) override;
  void WillRunThrottleCheck() override;
  void DidRunThrottleCheck() override;

 private:
  void ReadyToCommit(bool error_page);
  // Ends the navigation; destroys the request.
  void Finish();
  // For a request that runs on its own: posts its next step.
  void PostNextStep();
  void RunNextStep();

  const int64_t navigation_id_;
  raw_ptr<WebContentsImpl> web_contents_;
  raw_ptr<RenderFrameHostImpl> frame_;
  Params params_;
  GURL url_;
  std::vector<GURL> redirect_chain_;
  size_t next_simulated_redirect_ = 0;

  State state_ = State::kNotStarted;
  bool has_committed_ = false;
  bool is_error_page_ = false;
  net::Error net_error_ = net::OK;
  std::optional<std::string> error_page_content_;

  NavigationThrottleRegistryImpl registry_;
  base::RepeatingCallback<void(const NavigationThrottle::ThrottleCheckResult&)>
      throttle_result_callback_for_testing_;

  base::WeakPtrFactory<NavigationRequest> weak_factory_{this};
};

}  // namespace content

#endif  // CONTENT_BROWSER_RENDERER_HOST_NAVIGATION_REQUEST_H_
