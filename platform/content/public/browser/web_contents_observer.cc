/*
 * Keeps the observer's tab pointer and the tab's observer list in step: construction, destruction
 * and retargeting go through Observe(), while the tab clears the pointer through
 * ResetWebContents().
 */
#include "content/public/browser/web_contents_observer.h"

#include "content/browser/web_contents/web_contents_impl.h"

namespace content {

WebContentsObserver::WebContentsObserver(WebContents* web_contents) {
  Observe(web_contents);
}

WebContentsObserver::WebContentsObserver() = default;

WebContentsObserver::~WebContentsObserver() {
  Observe(nullptr);
}

WebContents* WebContentsObserver::web_contents() const {
  return web_contents_;
}

void WebContentsObserver::Observe(WebContents* web_contents) {
  auto* contents = static_cast<WebContentsImpl*>(web_contents);
  // Observing the same tab again keeps the observer's place in the notification order; null after
  // a reset also returns here, so destruction then touches no tab.
  if (contents == web_contents_) {
    return;
  }
  if (web_contents_) {
    web_contents_->RemoveObserver(this);
  }
  web_contents_ = contents;
  if (web_contents_) {
    web_contents_->AddObserver(this);
  }
}

void WebContentsObserver::ResetWebContents() {
  web_contents_ = nullptr;
}

}  // namespace content
