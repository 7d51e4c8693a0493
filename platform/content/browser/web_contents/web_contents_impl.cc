/*
 * Owns a tab's frames and navigation requests and passes their progress on to the tab's observers.
 * CreateNavigationRequest stores a new request after aborting the frame's earlier ones where
 * needed; FinishNavigation tells the observers, then removes and destroys it. The loading state is
 * never set by hand: UpdateLoadingState derives it from the requests and the frames and notifies
 * only when it changes. Observers may act on the tab while being told, so members are updated
 * before they are notified or looked up again afterwards. The destructor takes the parts down in a
 * fixed order, from navigations to user data.
 */
#include "content/browser/web_contents/web_contents_impl.h"

#include <algorithm>
#include <utility>

#include "base/check.h"
#include "base/logging.h"
#include "content/browser/renderer_host/render_frame_host_impl.h"
#include "content/public/browser/browser_thread.h"
#include "content/public/browser/web_contents_observer.h"
#include "url/gurl.h"

namespace content {

namespace {

// Drops the fragment, so that two URLs compare equal when they differ only in it.
GURL WithoutRef(const GURL& url) {
  GURL::Replacements replacements;
  replacements.ClearRef();
  return url.ReplaceComponents(replacements);
}

}  // namespace

WebContents::CreateParams::CreateParams(BrowserContext* context)
    : browser_context(context) {}
WebContents::CreateParams::CreateParams(const CreateParams&) = default;
WebContents::CreateParams& WebContents::CreateParams::operator=(
    const CreateParams&) = default;
WebContents::CreateParams::~CreateParams() = default;

// static
std::unique_ptr<WebContents> WebContents::Create(const CreateParams& params) {
  DCHECK_CURRENTLY_ON(BrowserThread::UI);
  return std::make_unique<WebContentsImpl>(params);
}

// static
WebContents* WebContents::FromRenderFrameHost(
    RenderFrameHost* render_frame_host) {
  // Null is accepted and gives null. The cast below relies on every frame host being a
  // RenderFrameHostImpl.
  if (!render_frame_host) {
    return nullptr;
  }
  return WebContentsImpl::FromRenderFrameHostImpl(
      static_cast<RenderFrameHostImpl*>(render_frame_host));
}

WebContentsImpl::WebContentsImpl(const CreateParams& params)
    : browser_context_(params.browser_context),
      controller_(this),
      visibility_(params.initially_hidden ? Visibility::HIDDEN
                                          : Visibility::VISIBLE) {
  // Done in the body because CreateFrame appends to frames_, which must exist by then. frames_
  // owns the frame; primary_main_frame_ only points to it.
  primary_main_frame_ = CreateFrame(FrameType::kPrimaryMainFrame, nullptr);
}

WebContentsImpl::~WebContentsImpl() {
  // Set first, so that FinishNavigation skips the loading update while the navigations below are
  // aborted.
  is_being_destroyed_ = true;
  // Ongoing navigations end first, their observers still attached.
  while (!navigations_.empty()) {
    // The loop needs each Abort to take its request out of navigations_, as FinishNavigation does;
    // otherwise it would never end.
    navigations_.back()->Abort(net::ERR_ABORTED);
  }
  // The documents' WebUI ends while the tab is whole, so controllers may still
  // look at it.
  for (const auto& frame : frames_) {
    frame->DestroyWebUI();
  }
  for (WebContentsObserver& observer : observers_) {
    observer.WebContentsDestroyed();
  }
  // A second pass, so that every observer has heard WebContentsDestroyed before the first one is
  // reset.
  for (WebContentsObserver& observer : observers_) {
    observer.ResetWebContents();
  }
  observers_.Clear();
  // User data may look at the tab as it ends; its members are still alive here.
  ClearAllUserData();
}

// static
WebContentsImpl* WebContentsImpl::FromRenderFrameHostImpl(
    RenderFrameHostImpl* frame) {
  return frame ? frame->web_contents() : nullptr;
}

RenderFrameHostImpl* WebContentsImpl::CreateFrame(FrameType frame_type,
                                                  RenderFrameHostImpl* parent) {
  // Both sides must agree: a null parent with a main frame passes, as does a parent with a
  // subframe, while a subframe without a parent stops the process. The walks up parent_ in
  // RenderFrameHostImpl depend on this.
  CHECK_EQ(parent == nullptr, frame_type == FrameType::kPrimaryMainFrame ||
                                  frame_type == FrameType::kPrerenderMainFrame)
      << "subframes and fenced frames live inside a page, main frames do not";
  frames_.push_back(
      std::make_unique<RenderFrameHostImpl>(this, frame_type, parent));
  return frames_.back().get();
}

// static
bool WebContentsImpl::IsFragmentNavigation(RenderFrameHostImpl* frame,
                                           const GURL& url,
                                           ui::PageTransition transition) {
  // With "/a#x" committed, "/a#y" counts as a fragment navigation. Plain "/a" does not, as it has
  // no fragment, and neither does a reload of "/a#x". An error document never qualifies, since the
  // page its URL names was not loaded.
  const GURL& current = frame->GetLastCommittedURL();
  return url.has_ref() && current.is_valid() && !frame->IsErrorDocument() &&
         !ui::PageTransitionCoreTypeIs(transition,
                                       ui::PAGE_TRANSITION_RELOAD) &&
         WithoutRef(url) == WithoutRef(current);
}

NavigationRequest* WebContentsImpl::CreateNavigationRequest(
    RenderFrameHostImpl* frame,
    const NavigationRequest::Params& params) {
  DCHECK_CURRENTLY_ON(BrowserThread::UI);
  CHECK(frame && frame->web_contents() == this);
  // Callers must expect null. The refusal comes before the aborts below, so the frame's ongoing
  // navigations are left alone.
  if (navigation_callback_depth_ > 0) {
    LOG(ERROR) << "NavigationController::LoadURLWithParams - refusing to "
                  "start a navigation to "
               << params.url
               << " from inside a navigation's throttle check or start "
                  "notification; post a task instead";
    return nullptr;
  }
  // A same-document navigation keeps the document and interrupts nothing. Any other replaces the
  // frame's pending navigations, except one that is already committing, which is left to finish.
  if (!params.is_same_document) {
    for (NavigationRequest* ongoing : GetNavigationsOf(frame)) {
      base::WeakPtr<NavigationRequest> weak = ongoing->GetWeakPtr();
      if (weak && !weak->IsCommitting()) {
        weak->Abort(net::ERR_ABORTED);
      }
    }
  }
  navigations_.push_back(
      std::make_unique<NavigationRequest>(this, frame, params));
  return navigations_.back().get();
}

// Builds a separate list, so changes to navigations_ do not disturb a loop over the result. The
// pointers are not owned, and one dangles as soon as FinishNavigation destroys its request.
std::vector<NavigationRequest*> WebContentsImpl::GetNavigationsOf(
    RenderFrameHostImpl* frame) {
  std::vector<NavigationRequest*> result;
  for (const auto& request : navigations_) {
    if (request->frame() == frame &&
        request->state() != NavigationRequest::State::kFinished) {
      result.push_back(request.get());
    }
  }
  return result;
}

void WebContentsImpl::DidStartNavigation(NavigationRequest* request) {
  // Comes first so that, when this navigation makes the tab start loading, observers hear
  // DidStartLoading before DidStartNavigation.
  UpdateLoadingState();
  for (WebContentsObserver& observer : observers_) {
    observer.DidStartNavigation(request);
  }
}

void WebContentsImpl::DidRedirectNavigation(NavigationRequest* request) {
  for (WebContentsObserver& observer : observers_) {
    observer.DidRedirectNavigation(request);
  }
}

void WebContentsImpl::ReadyToCommitNavigation(NavigationRequest* request) {
  for (WebContentsObserver& observer : observers_) {
    observer.ReadyToCommitNavigation(request);
  }
}

void WebContentsImpl::FinishNavigation(NavigationRequest* request) {
  // An observer may destroy the tab from DidFinishNavigation. The local weak pointer reveals that
  // without touching a member.
  base::WeakPtr<WebContentsImpl> self = weak_factory_.GetWeakPtr();
  for (WebContentsObserver& observer : observers_) {
    observer.DidFinishNavigation(request);
  }
  if (!self) {
    return;
  }
  // Searched for only now, because observers may have started or ended other navigations and an
  // iterator taken earlier could be invalid.
  auto it = std::find_if(
      navigations_.begin(), navigations_.end(),
      [request](const auto& entry) { return entry.get() == request; });
  CHECK(it != navigations_.end());
  // Taken out of the list before it is destroyed, so code reached from its destructor no longer
  // finds it in navigations_.
  std::unique_ptr<NavigationRequest> ended = std::move(*it);
  navigations_.erase(it);
  ended.reset();
  if (!is_being_destroyed_) {
    UpdateLoadingState();
  }
}

// Only the primary frame tree counts; prerendered pages and fenced frames do not make the tab
// load. After a commit the frame's flag takes over from the request, so the tab stays loading
// between FinishNavigation and DocumentLoaded.
bool WebContentsImpl::ComputeIsLoading() const {
  for (const auto& request : navigations_) {
    if (request->state() != NavigationRequest::State::kFinished &&
        request->frame()->IsInPrimaryFrameTree()) {
      return true;
    }
  }
  for (const auto& frame : frames_) {
    if (frame->is_loading() && frame->IsInPrimaryFrameTree()) {
      return true;
    }
  }
  return false;
}

void WebContentsImpl::UpdateLoadingState() {
  const bool loading = ComputeIsLoading();
  // Only changes are announced: two overlapping navigations give one DidStartLoading and one
  // DidStopLoading.
  if (loading == is_loading_) {
    return;
  }
  // Stored before the observers run, so IsLoading agrees with what they are told and a nested
  // update does not announce the same change again.
  is_loading_ = loading;
  for (WebContentsObserver& observer : observers_) {
    if (loading) {
      observer.DidStartLoading();
    } else {
      observer.DidStopLoading();
    }
  }
}

BrowserContext* WebContentsImpl::GetBrowserContext() const {
  return browser_context_;
}

NavigationController& WebContentsImpl::GetController() {
  return controller_;
}

RenderFrameHost* WebContentsImpl::GetPrimaryMainFrame() {
  return primary_main_frame_;
}

// Empty until the main frame's first commit.
const GURL& WebContentsImpl::GetLastCommittedURL() const {
  return primary_main_frame_->GetLastCommittedURL();
}

WebUI* WebContentsImpl::GetWebUI() {
  return primary_main_frame_->GetWebUI();
}

Visibility WebContentsImpl::GetVisibility() {
  return visibility_;
}

void WebContentsImpl::WasShown() {
  SetVisibility(Visibility::VISIBLE);
}

void WebContentsImpl::WasHidden() {
  SetVisibility(Visibility::HIDDEN);
}

void WebContentsImpl::WasOccluded() {
  SetVisibility(Visibility::OCCLUDED);
}

// WasShown, WasHidden and WasOccluded all end here, and repeating the current state notifies
// nobody. A tab not created hidden starts out visible, so its first WasShown is silent.
void WebContentsImpl::SetVisibility(Visibility visibility) {
  if (visibility == visibility_) {
    return;
  }
  visibility_ = visibility;
  for (WebContentsObserver& observer : observers_) {
    observer.OnVisibilityChanged(visibility);
  }
}

bool WebContentsImpl::IsLoading() {
  return is_loading_;
}

// Turns true at the start of the destructor, while pointers from GetWeakPtr are still valid, so
// holding a live one does not prove that the tab is whole.
bool WebContentsImpl::IsBeingDestroyed() {
  return is_being_destroyed_;
}

base::WeakPtr<WebContents> WebContentsImpl::GetWeakPtr() {
  return weak_factory_.GetWeakPtr();
}

// The list does not own its observers; one that goes away before the tab must remove itself first.
void WebContentsImpl::AddObserver(WebContentsObserver* observer) {
  observers_.AddObserver(observer);
}

void WebContentsImpl::RemoveObserver(WebContentsObserver* observer) {
  observers_.RemoveObserver(observer);
}

}  // namespace content
