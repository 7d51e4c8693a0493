// Mirrors the platform's content::NavigationControllerImpl: starts a tab's
// loads in its primary main frame. Left out: the session history it keeps in
// the platform.
#ifndef CONTENT_BROWSER_RENDERER_HOST_NAVIGATION_CONTROLLER_IMPL_H_
#define CONTENT_BROWSER_RENDERER_HOST_NAVIGATION_CONTROLLER_IMPL_H_

#include "base/memory/raw_ptr.h"
#include "content/public/browser/navigation_controller.h"

namespace content {

class WebContentsImpl;

class NavigationControllerImpl : public NavigationController {
 public:
  explicit NavigationControllerImpl(WebContentsImpl* web_contents);
  NavigationControllerImpl(const NavigationControllerImpl&) = delete;
  NavigationControllerImpl& operator=(const NavigationControllerImpl&) = delete;
  ~NavigationControllerImpl() override;

  // NavigationController:
  WebContents* GetWebContents() override;
  BrowserContext* GetBrowserContext() override;
  base::WeakPtr<NavigationHandle> LoadURLWithParams(
      const LoadURLParams& params) override;

 private:
  raw_ptr<WebContentsImpl> web_contents_;
};

}  // namespace content

#endif  // CONTENT_BROWSER_RENDERER_HOST_NAVIGATION_CONTROLLER_IMPL_H_
