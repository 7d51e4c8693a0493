/*
 * Steps one NavigationRequest through its states for a test. Start() fills in the parameters, has
 * the tab create the request and begins it; the later steps check the request's state and push it
 * on. The simulator also observes the tab, and DidFinishNavigation() sets finished_, which the
 * later steps test before they touch the request. The request is held only by weak pointer, so
 * that test must come ahead of any CHECK on request_.
 */
#include "content/public/test/navigation_simulator.h"

#include <utility>

#include "base/check.h"
#include "base/functional/bind.h"
#include "base/logging.h"
#include "content/browser/renderer_host/navigation_request.h"
#include "content/browser/renderer_host/render_frame_host_impl.h"
#include "content/browser/web_contents/web_contents_impl.h"

namespace content {

using State = NavigationRequest::State;

// static
std::unique_ptr<NavigationSimulator>
NavigationSimulator::CreateBrowserInitiated(const GURL& original_url,
                                            WebContents* contents) {
  CHECK(contents);
  auto* impl = static_cast<WebContentsImpl*>(contents);
  return std::unique_ptr<NavigationSimulator>(
      new NavigationSimulator(original_url, /*browser_initiated=*/true, impl,
                              impl->primary_main_frame()));
}

// static
std::unique_ptr<NavigationSimulator>
NavigationSimulator::CreateRendererInitiated(
    const GURL& original_url,
    RenderFrameHost* render_frame_host) {
  CHECK(render_frame_host);
  auto* frame = static_cast<RenderFrameHostImpl*>(render_frame_host);
  return std::unique_ptr<NavigationSimulator>(new NavigationSimulator(
      original_url, /*browser_initiated=*/false, frame->web_contents(), frame));
}

// static
RenderFrameHost* NavigationSimulator::NavigateAndCommitFromBrowser(
    WebContents* contents,
    const GURL& url) {
  auto simulator = CreateBrowserInitiated(url, contents);
  simulator->Commit();
  return simulator->GetFinalRenderFrameHost();
}

// static
RenderFrameHost* NavigationSimulator::NavigateAndCommitFromDocument(
    const GURL& original_url,
    RenderFrameHost* render_frame_host) {
  auto simulator = CreateRendererInitiated(original_url, render_frame_host);
  simulator->Commit();
  return simulator->GetFinalRenderFrameHost();
}

// static
RenderFrameHost* NavigationSimulator::NavigateAndFailFromBrowser(
    WebContents* contents,
    const GURL& url,
    int net_error_code) {
  auto simulator = CreateBrowserInitiated(url, contents);
  simulator->Fail(net_error_code);
  // Fail() only brings the navigation to the point where an error page can commit; this step
  // commits it. If the navigation ended inside Fail(), this returns at once and the result below
  // is null.
  simulator->CommitErrorPage();
  return simulator->GetFinalRenderFrameHost();
}

NavigationSimulator::NavigationSimulator(const GURL& original_url,
                                         bool browser_initiated,
                                         WebContentsImpl* web_contents,
                                         RenderFrameHostImpl* frame)
    : WebContentsObserver(web_contents),
      original_url_(original_url),
      browser_initiated_(browser_initiated),
      frame_(frame),
      last_throttle_check_result_(NavigationThrottle::PROCEED) {}

NavigationSimulator::~NavigationSimulator() = default;

void NavigationSimulator::SetTransition(ui::PageTransition transition) {
  CHECK(!started_) << "set the transition before Start";
  transition_ = transition;
}

void NavigationSimulator::SetHasUserGesture(bool has_user_gesture) {
  CHECK(!started_) << "set the gesture before Start";
  has_user_gesture_ = has_user_gesture;
}

void NavigationSimulator::SetInitiatorOrigin(
    const std::optional<url::Origin>& initiator_origin) {
  CHECK(!started_) << "set the initiator before Start";
  initiator_origin_ = initiator_origin;
}

void NavigationSimulator::SetKeepLoading(bool keep_loading) {
  // Has no started_ check because the flag is first read in CommitReady(), so it can still be
  // changed up to the commit.
  keep_loading_ = keep_loading;
}

void NavigationSimulator::Start() {
  CHECK(!started_) << "the navigation started already";
  CHECK(web_contents()) << "the tab is gone";
  started_ = true;

  NavigationRequest::Params params;
  params.url = original_url_;
  params.is_renderer_initiated = !browser_initiated_;
  params.has_user_gesture = has_user_gesture_;
  // An explicit transition wins over the defaults. For example, a renderer-initiated start in a
  // subframe with none set gets PAGE_TRANSITION_AUTO_SUBFRAME.
  if (transition_) {
    params.transition = *transition_;
  } else if (browser_initiated_) {
    params.transition = ui::PAGE_TRANSITION_TYPED;
  } else {
    params.transition = frame_->GetFrameType() == FrameType::kSubframe
                            ? ui::PAGE_TRANSITION_AUTO_SUBFRAME
                            : ui::PAGE_TRANSITION_LINK;
  }
  // The member is an optional inside an optional: the outer one says whether the test set
  // anything, the inner one may be nullopt to ask for no initiator. Only when nothing was set does
  // the frame's committed origin serve, and then only if its committed URL is valid.
  if (initiator_origin_) {
    params.initiator_origin = *initiator_origin_;
  } else if (!browser_initiated_ && frame_->GetLastCommittedURL().is_valid()) {
    params.initiator_origin = frame_->GetLastCommittedOrigin();
  }
  // Uses params.transition, so the transition must be settled above first. same_document_ forces
  // the result for navigations that the fragment test would not recognize, such as a history push.
  params.is_same_document =
      same_document_ || WebContentsImpl::IsFragmentNavigation(
                            frame_, original_url_, params.transition);

  NavigationRequest* request =
      frame_->web_contents()->CreateNavigationRequest(frame_, params);
  CHECK(request) << "the tab refused the navigation";
  // The weak pointer and the throttle callback are in place before BeginNavigation(), since the
  // navigation may be checked, or even end, inside that call. With request_ still null,
  // DidFinishNavigation() would ignore the end and finished_ would stay false. The callback is
  // bound weakly too, so a request that outlives the simulator does not call into it.
  request_ = request->GetWeakPtr();
  request->set_throttle_result_callback_for_testing(base::BindRepeating(
      &NavigationSimulator::OnThrottleResult, weak_factory_.GetWeakPtr()));
  request->BeginNavigation();
}

void NavigationSimulator::Redirect(const GURL& new_url) {
  CHECK(started_) << "Redirect comes after Start";
  if (finished_) {
    return;
  }
  CHECK(request_ && request_->state() == State::kRequestStarted)
      << "the navigation cannot be redirected now (is a throttle deferring "
         "it, or is it same-document?)";
  request_->Redirect(new_url);
}

void NavigationSimulator::ReadyToCommit() {
  if (!started_) {
    Start();
  }
  if (finished_) {
    return;
  }
  CHECK(request_);
  // In any other state this does nothing and reports nothing, unlike Commit(), which fails a CHECK
  // if the navigation is not ready afterwards.
  if (request_->state() == State::kRequestStarted) {
    request_->ReceiveResponse();
  }
}

void NavigationSimulator::Commit() {
  if (!started_) {
    Start();
  }
  if (finished_) {
    return;
  }
  CHECK(request_);
  if (request_->state() == State::kRequestStarted) {
    request_->ReceiveResponse();
    // Receiving the response can end the navigation. Without this second test, the CHECK below
    // would run on a navigation that is already over.
    if (finished_) {
      return;
    }
  }
  CHECK(request_->IsCommitting())
      << "the navigation is not ready to commit (a throttle defers it)";
  CommitReady();
}

void NavigationSimulator::Fail(int net_error_code) {
  if (!started_) {
    Start();
  }
  if (finished_) {
    return;
  }
  // The failure must come before the response: calling ReadyToCommit() and then Fail() trips this
  // CHECK once the request has left kRequestStarted.
  CHECK(request_ && request_->state() == State::kRequestStarted)
      << "the request cannot fail now";
  request_->FailRequest(static_cast<net::Error>(net_error_code));
}

void NavigationSimulator::CommitErrorPage() {
  CHECK(started_) << "CommitErrorPage comes after Start or Fail";
  if (finished_) {
    return;
  }
  CHECK(request_ && request_->state() == State::kReadyToCommitErrorPage)
      << "no error page is ready to commit";
  CommitReady();
}

void NavigationSimulator::CommitSameDocument() {
  if (!started_) {
    // Must be set before Start(), which copies it into the parameters. A navigation already
    // started passes the check below only if it was same-document from the beginning.
    same_document_ = true;
    Start();
  }
  if (finished_) {
    return;
  }
  CHECK(request_ && request_->IsSameDocument())
      << "the navigation started as a cross-document one";
  CHECK(request_->IsCommitting())
      << "the navigation is not ready to commit (a throttle defers it)";
  CommitReady();
}

void NavigationSimulator::StopLoading() {
  // Null when nothing has committed or the frame is gone; the call then does nothing. The serial
  // was saved at commit, so it names this navigation's document even if the frame has since taken
  // another.
  if (final_frame_) {
    final_frame_->DocumentLoaded(committed_document_serial_);
  }
}

NavigationThrottle::ThrottleCheckResult
NavigationSimulator::GetLastThrottleCheckResult() {
  return last_throttle_check_result_;
}

NavigationHandle* NavigationSimulator::GetNavigationHandle() {
  return request_.get();
}

RenderFrameHost* NavigationSimulator::GetFinalRenderFrameHost() {
  return final_frame_.get();
}

void NavigationSimulator::DidFinishNavigation(
    NavigationHandle* navigation_handle) {
  // The observer hears of other navigations in the tab as well; only the end of this one may set
  // finished_.
  if (!request_ || navigation_handle != request_.get()) {
    return;
  }
  finished_ = true;
  if (navigation_handle->HasCommitted()) {
    // Read from the request rather than from frame_, so it is the frame the request ended with.
    // Both values are saved now because request_ may be null once the navigation is over.
    final_frame_ = request_->frame()->GetWeakPtr();
    committed_document_serial_ = request_->frame()->document_serial();
  }
}

void NavigationSimulator::OnThrottleResult(
    const NavigationThrottle::ThrottleCheckResult& result) {
  last_throttle_check_result_ = result;
}

void NavigationSimulator::CommitReady() {
  // Read before Commit(), since the request may be gone when that returns. A same-document
  // navigation loads no new document, so there is no load to end.
  const bool same_document = request_->IsSameDocument();
  request_->Commit();
  if (!keep_loading_ && !same_document) {
    StopLoading();
  }
}

}  // namespace content
