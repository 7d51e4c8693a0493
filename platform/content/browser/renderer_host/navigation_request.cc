/*
 * Carries one navigation through its states, from the start notice to a commit, an error page or
 * an abort. A step sets the state and runs the throttles for its event; OnNavigationEventProcessed
 * then turns their verdict into the next state. What follows comes either from a task the request
 * posts to itself or, without runs_on_its_own, from outside calls to Redirect, ReceiveResponse,
 * FailRequest and Commit. Finish makes the web contents destroy the request, so notices that may
 * lead there are followed by a weak pointer check.
 */
#include "content/browser/renderer_host/navigation_request.h"

#include <utility>

#include "base/check.h"
#include "base/functional/bind.h"
#include "base/location.h"
#include "base/task/sequenced_task_runner.h"
#include "content/browser/renderer_host/render_frame_host_impl.h"
#include "content/browser/web_contents/web_contents_impl.h"

namespace content {

namespace {

// The first id is 1, so 0 is not given to a navigation.
int64_t NextNavigationId() {
  // UI thread only, like every navigation.
  static int64_t next = 0;
  return ++next;
}

}  // namespace

NavigationRequest::Params::Params() = default;
NavigationRequest::Params::Params(const Params&) = default;
NavigationRequest::Params& NavigationRequest::Params::operator=(const Params&) =
    default;
NavigationRequest::Params::~Params() = default;

// url_ starts as a copy of params.url and moves on with redirects, while params_ keeps the URL
// first asked for.
NavigationRequest::NavigationRequest(WebContentsImpl* web_contents,
                                     RenderFrameHostImpl* frame,
                                     const Params& params)
    : navigation_id_(NextNavigationId()),
      web_contents_(web_contents),
      frame_(frame),
      params_(params),
      url_(params.url),
      registry_(this, this) {}

NavigationRequest::~NavigationRequest() = default;

// May be called once. The request can be gone when this returns, as an observer or a throttle may
// end it.
void NavigationRequest::BeginNavigation() {
  CHECK(state_ == State::kNotStarted) << "the navigation started already";
  redirect_chain_.push_back(url_);
  base::WeakPtr<NavigationRequest> self = GetWeakPtr();
  {
    WebContentsImpl::ScopedNavigationCallback in_callback(web_contents_);
    web_contents_->DidStartNavigation(this);
  }
  if (!self) {
    return;
  }
  // Throttles are registered once, and only if the navigation outlived its start notice.
  registry_.RegisterNavigationThrottles();
  if (params_.is_same_document) {
    // Set before the event runs: its result may arrive within the call and move the state on,
    // which a later assignment would overwrite.
    state_ = State::kWillCommitWithoutUrlLoader;
    registry_.ProcessNavigationEvent(
        NavigationThrottleRegistryImpl::Event::kWillCommitWithoutUrlLoader);
  } else {
    state_ = State::kWillStartRequest;
    registry_.ProcessNavigationEvent(
        NavigationThrottleRegistryImpl::Event::kWillStartRequest);
  }
}

// The URL and chain change before the notice, so observers already read the new target: after A
// redirects to B, GetURL gives B and the chain is A, B. If the throttles proceed, the state
// returns to kRequestStarted and another redirect may follow.
void NavigationRequest::Redirect(const GURL& new_url) {
  CHECK(state_ == State::kRequestStarted)
      << "a redirect comes only while the request runs";
  url_ = new_url;
  redirect_chain_.push_back(new_url);
  base::WeakPtr<NavigationRequest> self = GetWeakPtr();
  {
    WebContentsImpl::ScopedNavigationCallback in_callback(web_contents_);
    web_contents_->DidRedirectNavigation(this);
  }
  if (!self) {
    return;
  }
  state_ = State::kWillRedirectRequest;
  registry_.ProcessNavigationEvent(
      NavigationThrottleRegistryImpl::Event::kWillRedirectRequest);
}

void NavigationRequest::ReceiveResponse() {
  CHECK(state_ == State::kRequestStarted)
      << "a response comes only while the request runs";
  state_ = State::kWillProcessResponse;
  registry_.ProcessNavigationEvent(
      NavigationThrottleRegistryImpl::Event::kWillProcessResponse);
}

// The error is stored before the throttles run, so they can read it. If they proceed, an error
// page commits with it; a cancelling or blocking throttle replaces it.
void NavigationRequest::FailRequest(net::Error net_error) {
  CHECK(state_ == State::kRequestStarted)
      << "a request fails only while it runs";
  CHECK(net_error != net::OK) << "a failure needs an error";
  net_error_ = net_error;
  state_ = State::kWillFailRequest;
  registry_.ProcessNavigationEvent(
      NavigationThrottleRegistryImpl::Event::kWillFailRequest);
}

void NavigationRequest::Commit() {
  CHECK(IsCommitting()) << "only a navigation ready to commit commits";
  // Derived before the frame commits, so the frame can already ask IsErrorPage. Finish later
  // overwrites the state it comes from.
  is_error_page_ = state_ == State::kReadyToCommitErrorPage;
  frame_->CommitNavigation(this);
  has_committed_ = true;
  // A same-document navigation loads no new document, so it has no load end to report. The serial
  // is read now, right after the commit, and not when the task runs. Posting comes before Finish,
  // which destroys this request.
  if (params_.runs_on_its_own && !params_.is_same_document) {
    // The renderer reports the end of the document's load later.
    base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
        FROM_HERE,
        base::BindOnce(&RenderFrameHostImpl::DocumentLoaded,
                       frame_->GetWeakPtr(), frame_->document_serial()));
  }
  Finish();
}

// Ends the navigation from whatever state it is in, without asking throttles or showing an error
// page. A second call, for instance while Finish is notifying, does nothing.
void NavigationRequest::Abort(net::Error net_error) {
  if (state_ == State::kFinished) {
    return;
  }
  net_error_ = net_error;
  Finish();
}

void NavigationRequest::OnNavigationEventProcessed(
    NavigationThrottleRegistryImpl::Event event,
    NavigationThrottle::ThrottleCheckResult result) {
  using Event = NavigationThrottleRegistryImpl::Event;
  if (throttle_result_callback_for_testing_) {
    throttle_result_callback_for_testing_.Run(result);
  }
  switch (result.action()) {
    case NavigationThrottle::DEFER:
      // The state stays the step's until the throttle resumes or cancels.
      return;

    case NavigationThrottle::PROCEED:
      // Proceeding from a start or redirect lets the request run; from a response or a
      // same-document check it leads to the commit. Proceeding from a failure means accepting it,
      // which commits the error page.
      switch (event) {
        case Event::kWillStartRequest:
        case Event::kWillRedirectRequest:
          state_ = State::kRequestStarted;
          PostNextStep();
          return;
        case Event::kWillProcessResponse:
        case Event::kWillCommitWithoutUrlLoader:
          ReadyToCommit(/*error_page=*/false);
          return;
        case Event::kWillFailRequest:
          ReadyToCommit(/*error_page=*/true);
          return;
      }
      return;

    case NavigationThrottle::CANCEL:
    case NavigationThrottle::CANCEL_AND_IGNORE:
    case NavigationThrottle::BLOCK_REQUEST: {
      const bool block = result.action() == NavigationThrottle::BLOCK_REQUEST;
      net::Error error = result.net_error_code();
      // A verdict without an error code gets a default, so a stopped navigation does not report
      // net::OK: BLOCK_REQUEST becomes ERR_BLOCKED_BY_CLIENT, both cancels become ERR_ABORTED.
      if (error == net::OK) {
        error = block ? net::ERR_BLOCKED_BY_CLIENT : net::ERR_ABORTED;
      }
      net_error_ = error;
      // A navigation without a request has no error page to show.
      const bool error_page = event != Event::kWillCommitWithoutUrlLoader &&
                              (block || result.error_page_content());
      // Blocking commits an error page even without content, while a cancel needs content for one.
      // The rest end here uncommitted, as does a same-document navigation whatever the verdict.
      if (error_page) {
        error_page_content_ = result.error_page_content();
        ReadyToCommit(/*error_page=*/true);
      } else {
        Finish();
      }
      return;
    }
  }
}

// Enters the web contents' navigation callback section for a throttle check; DidRunThrottleCheck
// leaves it, so the two have to come in pairs.
void NavigationRequest::WillRunThrottleCheck() {
  web_contents_->EnterNavigationCallback();
}

void NavigationRequest::DidRunThrottleCheck() {
  web_contents_->LeaveNavigationCallback();
}

// Observers are told with the state already set. They may destroy the request, hence the check
// before the commit is posted.
void NavigationRequest::ReadyToCommit(bool error_page) {
  state_ = error_page ? State::kReadyToCommitErrorPage : State::kReadyToCommit;
  base::WeakPtr<NavigationRequest> self = GetWeakPtr();
  web_contents_->ReadyToCommitNavigation(this);
  if (self) {
    PostNextStep();
  }
}

// The state is set first so that an Abort during the notice returns at once. Callers must not
// touch members afterwards.
void NavigationRequest::Finish() {
  state_ = State::kFinished;
  // Destroys this request.
  web_contents_->FinishNavigation(this);
}

// Posting lets the current callbacks unwind before the next step. The weak pointer drops the step
// if the request is destroyed first.
void NavigationRequest::PostNextStep() {
  if (!params_.runs_on_its_own) {
    return;
  }
  base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
      FROM_HERE, base::BindOnce(&NavigationRequest::RunNextStep, GetWeakPtr()));
}

// Simulated redirects come first, then the error, and a response only if there is none. Two
// redirects and an error run as Redirect, Redirect, FailRequest, with the throttles asked in
// between.
void NavigationRequest::RunNextStep() {
  switch (state_) {
    case State::kRequestStarted:
      if (next_simulated_redirect_ < params_.simulated_redirects.size()) {
        // The index moves on before Redirect runs, which may destroy this request.
        Redirect(params_.simulated_redirects[next_simulated_redirect_++]);
      } else if (params_.simulated_net_error != net::OK) {
        FailRequest(params_.simulated_net_error);
      } else {
        ReceiveResponse();
      }
      return;
    case State::kReadyToCommit:
    case State::kReadyToCommitErrorPage:
      Commit();
      return;
    default:
      // Deferred by a throttle; its resume posts the step again.
      return;
  }
}

int64_t NavigationRequest::GetNavigationId() const {
  return navigation_id_;
}

const GURL& NavigationRequest::GetURL() {
  return url_;
}

const std::vector<GURL>& NavigationRequest::GetRedirectChain() {
  return redirect_chain_;
}

const std::optional<url::Origin>& NavigationRequest::GetInitiatorOrigin() {
  return params_.initiator_origin;
}

ui::PageTransition NavigationRequest::GetPageTransition() {
  return params_.transition;
}

bool NavigationRequest::HasUserGesture() {
  return params_.has_user_gesture;
}

bool NavigationRequest::IsRendererInitiated() {
  return params_.is_renderer_initiated;
}

bool NavigationRequest::IsSameDocument() const {
  return params_.is_same_document;
}

// Accepts whatever is not a subframe, whereas IsInOutermostMainFrame accepts just the primary and
// prerender types.
bool NavigationRequest::IsInMainFrame() const {
  return GetNavigatingFrameType() != FrameType::kSubframe;
}

bool NavigationRequest::IsInPrimaryMainFrame() const {
  return GetNavigatingFrameType() == FrameType::kPrimaryMainFrame;
}

bool NavigationRequest::IsInOutermostMainFrame() {
  return GetNavigatingFrameType() == FrameType::kPrimaryMainFrame ||
         GetNavigatingFrameType() == FrameType::kPrerenderMainFrame;
}

bool NavigationRequest::IsInPrerenderedMainFrame() const {
  return GetNavigatingFrameType() == FrameType::kPrerenderMainFrame;
}

// Asked of the frame on each call and not stored, so the answer follows the frame if its type
// changes.
FrameType NavigationRequest::GetNavigatingFrameType() const {
  return frame_->GetFrameType();
}

FrameTreeNodeId NavigationRequest::GetFrameTreeNodeId() {
  return frame_->GetFrameTreeNodeId();
}

WebContents* NavigationRequest::GetWebContents() {
  return web_contents_;
}

// Null until the frame has taken the commit, so also during the ready-to-commit notice.
RenderFrameHost* NavigationRequest::GetRenderFrameHost() const {
  return has_committed_ ? frame_.get() : nullptr;
}

bool NavigationRequest::HasCommitted() const {
  return has_committed_;
}

// Turns true only in Commit; while an error page is merely ready to commit this is still false.
bool NavigationRequest::IsErrorPage() const {
  return is_error_page_;
}

net::Error NavigationRequest::GetNetErrorCode() const {
  return net_error_;
}

}  // namespace content
