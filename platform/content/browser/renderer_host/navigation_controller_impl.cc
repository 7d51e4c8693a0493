/*
 * Checks a load's parameters, copies them into a NavigationRequest for the primary main frame and
 * starts it. The request then drives itself through posted tasks, and the caller gets a weak
 * handle that turns null once the request is destroyed. A null result means the load was refused
 * or had already ended when this returned.
 */
#include "content/browser/renderer_host/navigation_controller_impl.h"

#include "base/logging.h"
#include "content/browser/renderer_host/navigation_request.h"
#include "content/browser/renderer_host/render_frame_host_impl.h"
#include "content/browser/web_contents/web_contents_impl.h"
#include "content/public/browser/browser_thread.h"

namespace content {

NavigationController::LoadURLParams::LoadURLParams(const GURL& url)
    : url(url) {}
NavigationController::LoadURLParams::LoadURLParams(const LoadURLParams&) =
    default;
NavigationController::LoadURLParams&
NavigationController::LoadURLParams::operator=(const LoadURLParams&) = default;
NavigationController::LoadURLParams::~LoadURLParams() = default;

NavigationControllerImpl::NavigationControllerImpl(
    WebContentsImpl* web_contents)
    : web_contents_(web_contents) {}

NavigationControllerImpl::~NavigationControllerImpl() = default;

WebContents* NavigationControllerImpl::GetWebContents() {
  return web_contents_;
}

BrowserContext* NavigationControllerImpl::GetBrowserContext() {
  return web_contents_->GetBrowserContext();
}

base::WeakPtr<NavigationHandle> NavigationControllerImpl::LoadURLWithParams(
    const LoadURLParams& params) {
  DCHECK_CURRENTLY_ON(BrowserThread::UI);
  if (!params.url.is_valid()) {
    LOG(WARNING) << "NavigationController::LoadURLWithParams - refusing to "
                    "load the invalid URL "
                 << params.url.possibly_invalid_spec();
    return nullptr;
  }
  // All targets are checked up front, because the request later follows them one by one without
  // checking. An invalid one refuses a same-document load too, although that would not use it.
  for (const GURL& redirect : params.simulated_redirects) {
    if (!redirect.is_valid()) {
      LOG(WARNING) << "NavigationController::LoadURLWithParams - refusing a "
                      "load whose redirect target is not a valid URL: "
                   << redirect.possibly_invalid_spec();
      return nullptr;
    }
  }

  RenderFrameHostImpl* frame = web_contents_->primary_main_frame();
  NavigationRequest::Params request_params;
  request_params.url = params.url;
  request_params.initiator_origin = params.initiator_origin;
  request_params.transition = params.transition_type;
  request_params.is_renderer_initiated = params.is_renderer_initiated;
  request_params.has_user_gesture = params.has_user_gesture;
  request_params.is_same_document =
      params.simulated_same_document ||
      WebContentsImpl::IsFragmentNavigation(frame, params.url,
                                            params.transition_type);
  // Makes the request post its own steps after each throttle result; otherwise it would wait for
  // outside calls.
  request_params.runs_on_its_own = true;
  // A same-document navigation commits without a network request, so there is nothing to redirect
  // or fail.
  if (!request_params.is_same_document) {
    request_params.simulated_redirects = params.simulated_redirects;
    request_params.simulated_net_error = params.simulated_net_error;
  }

  NavigationRequest* request =
      web_contents_->CreateNavigationRequest(frame, request_params);
  if (!request) {
    return nullptr;
  }
  // Taken before the start, because observers or throttles may end the navigation, and so destroy
  // the request, inside BeginNavigation. The raw pointer must not be used after that call.
  base::WeakPtr<NavigationRequest> weak_request = request->GetWeakPtr();
  request->BeginNavigation();
  if (!weak_request) {
    return nullptr;
  }
  return base::WeakPtr<NavigationHandle>(weak_request);
}

}  // namespace content
