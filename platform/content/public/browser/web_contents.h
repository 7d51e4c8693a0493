// Mirrors the platform's content::WebContents: one tab's contents, created for
// a browser context: its navigation controller, its frames (the primary main
// frame, and subframes, prerendered pages and fenced frames that tests add),
// visibility, loading state, observers (content::WebContentsObserver) and the
// user data of other components (content::WebContentsUserData). Destroying a
// WebContents ends its ongoing navigations, destroys its documents and their
// WebUI, tells its observers (WebContentsDestroyed), detaches them, and then
// destroys its user data. Left out: views, delegates, audio, find, zoom,
// printing and the many other per-tab services of the platform.
#ifndef CONTENT_PUBLIC_BROWSER_WEB_CONTENTS_H_
#define CONTENT_PUBLIC_BROWSER_WEB_CONTENTS_H_

#include <memory>

#include "base/memory/raw_ptr.h"
#include "base/memory/weak_ptr.h"
#include "base/supports_user_data.h"
#include "content/public/browser/visibility.h"

class GURL;

namespace content {

class BrowserContext;
class NavigationController;
class RenderFrameHost;
class WebUI;

class WebContents : public base::SupportsUserData {
 public:
  struct CreateParams {
    explicit CreateParams(BrowserContext* context);
    CreateParams(const CreateParams&);
    CreateParams& operator=(const CreateParams&);
    ~CreateParams();

    raw_ptr<BrowserContext> browser_context;
    // A tab created in the background starts hidden.
    bool initially_hidden = false;
  };

  // UI thread only, like every method below.
  static std::unique_ptr<WebContents> Create(const CreateParams& params);

  // The WebContents that holds `render_frame_host`; null for null.
  static WebContents* FromRenderFrameHost(RenderFrameHost* render_frame_host);

  ~WebContents() override = default;

  virtual BrowserContext* GetBrowserContext() const = 0;
  virtual NavigationController& GetController() = 0;

  virtual RenderFrameHost* GetPrimaryMainFrame() = 0;
  // The primary main frame's last committed URL.
  virtual const GURL& GetLastCommittedURL() const = 0;
  // The WebUI of the primary main frame's document, or null.
  virtual WebUI* GetWebUI() = 0;

  virtual Visibility GetVisibility() = 0;
  virtual void WasShown() = 0;
  virtual void WasHidden() = 0;
  virtual void WasOccluded() = 0;

  // True from the start of a navigation in the tab's page (its main frame or a
  // frame inside it) until that navigation has ended and the document it
  // committed has finished loading.
  virtual bool IsLoading() = 0;

  virtual bool IsBeingDestroyed() = 0;

  virtual base::WeakPtr<WebContents> GetWeakPtr() = 0;

 protected:
  WebContents() = default;
};

}  // namespace content

#endif  // CONTENT_PUBLIC_BROWSER_WEB_CONTENTS_H_
