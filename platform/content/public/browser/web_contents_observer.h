// Mirrors the platform's content::WebContentsObserver: the notifications of one
// tab's navigations, loading, visibility and end. Observe() moves the observer
// to another tab (or none); after WebContentsDestroyed the observer is detached
// and web_contents() is null. Notifications go to the observers in the order
// they started observing. Left out: the render-frame, media, input and title
// notifications.
#ifndef CONTENT_PUBLIC_BROWSER_WEB_CONTENTS_OBSERVER_H_
#define CONTENT_PUBLIC_BROWSER_WEB_CONTENTS_OBSERVER_H_

#include "base/memory/raw_ptr.h"
#include "base/observer_list_types.h"
#include "content/public/browser/visibility.h"

namespace content {

class NavigationHandle;
class WebContents;
class WebContentsImpl;

class WebContentsObserver : public base::CheckedObserver {
 public:
  WebContentsObserver(const WebContentsObserver&) = delete;
  WebContentsObserver& operator=(const WebContentsObserver&) = delete;

  // A navigation started (before the throttles' first check).
  virtual void DidStartNavigation(NavigationHandle* /*navigation_handle*/) {}
  // A navigation was redirected; the handle's URL is the new one.
  virtual void DidRedirectNavigation(NavigationHandle* /*navigation_handle*/) {}
  // A navigation is about to commit (a document or an error page).
  virtual void ReadyToCommitNavigation(
      NavigationHandle* /*navigation_handle*/) {}
  // A navigation ended: committed (HasCommitted, possibly an error page),
  // cancelled or replaced.
  virtual void DidFinishNavigation(NavigationHandle* /*navigation_handle*/) {}

  // The tab started and stopped loading (see WebContents::IsLoading).
  virtual void DidStartLoading() {}
  virtual void DidStopLoading() {}

  // The tab's visibility changed to `visibility`.
  virtual void OnVisibilityChanged(Visibility /*visibility*/) {}

  // The tab is being destroyed; the observer is detached right after.
  virtual void WebContentsDestroyed() {}

  WebContents* web_contents() const;

  // Starts observing `web_contents` (or nothing, with null), ending the current
  // observation.
  void Observe(WebContents* web_contents);

 protected:
  explicit WebContentsObserver(WebContents* web_contents);
  WebContentsObserver();
  ~WebContentsObserver() override;

 private:
  friend class WebContentsImpl;

  // Called by the tab when it is destroyed.
  void ResetWebContents();

  raw_ptr<WebContentsImpl> web_contents_ = nullptr;
};

}  // namespace content

#endif  // CONTENT_PUBLIC_BROWSER_WEB_CONTENTS_OBSERVER_H_
