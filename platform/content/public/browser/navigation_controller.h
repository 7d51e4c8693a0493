// Mirrors the platform's content::NavigationController: a tab's way to start
// navigations of its primary main frame, LoadURLWithParams with
// content::NavigationController::LoadURLParams. A load starts the navigation at
// once (DidStartNavigation and the throttles' request-start check run inside
// the call); its later steps (redirects, response, commit, the end of the
// document's load) run as tasks on the calling sequence, in order, as the
// network and the renderer would answer. A fragment change of the current
// document's URL is a same-document navigation.
//
// The stand-in has no network: what the network would answer is given in the
// load's parameters
// (`simulated_redirects`, `simulated_net_error`, `simulated_same_document`); by
// default the request succeeds at once without a redirect. Left out: session
// history (entries, back and forward, pruning), reload types, post data,
// referrers and the many other load parameters.
#ifndef CONTENT_PUBLIC_BROWSER_NAVIGATION_CONTROLLER_H_
#define CONTENT_PUBLIC_BROWSER_NAVIGATION_CONTROLLER_H_

#include <optional>
#include <vector>

#include "base/memory/weak_ptr.h"
#include "net/base/net_errors.h"
#include "ui/base/page_transition_types.h"
#include "url/gurl.h"
#include "url/origin.h"

namespace content {

class BrowserContext;
class NavigationHandle;
class WebContents;

class NavigationController {
 public:
  struct LoadURLParams {
    explicit LoadURLParams(const GURL& url);
    LoadURLParams(const LoadURLParams&);
    LoadURLParams& operator=(const LoadURLParams&);
    ~LoadURLParams();

    GURL url;
    // The origin of the document that asked for the navigation; none for one
    // the browser started.
    std::optional<url::Origin> initiator_origin;
    ui::PageTransition transition_type = ui::PAGE_TRANSITION_LINK;
    // Started by a page (a link, a script) rather than by the browser's
    // interface.
    bool is_renderer_initiated = false;
    // The user's action (a click, a key) led to the navigation.
    bool has_user_gesture = false;

    // Stand-in network: the server's answers to this load. Each URL of
    // `simulated_redirects` is a redirect the server answers with, in order;
    // then the request fails with `simulated_net_error` (an error page commits)
    // or, with net::OK, the response commits.
    std::vector<GURL> simulated_redirects;
    net::Error simulated_net_error = net::OK;
    // The page changes its own URL without a new document (a history push),
    // whatever the URL.
    bool simulated_same_document = false;
  };

  virtual ~NavigationController() = default;

  virtual WebContents* GetWebContents() = 0;
  virtual BrowserContext* GetBrowserContext() = 0;

  // Starts the load in the primary main frame; ongoing navigations of that
  // frame that have not reached their commit end (net::ERR_ABORTED). Returns
  // the new navigation while it lasts; null when the load was refused (an
  // invalid URL, or a call from inside another navigation's throttle check or
  // start notification, which the platform does not allow either).
  virtual base::WeakPtr<NavigationHandle> LoadURLWithParams(
      const LoadURLParams& params) = 0;
};

}  // namespace content

#endif  // CONTENT_PUBLIC_BROWSER_NAVIGATION_CONTROLLER_H_
