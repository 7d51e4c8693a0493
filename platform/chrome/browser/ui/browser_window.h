// Mirrors the platform's BrowserWindow: the interface of a browser's window,
// which the browser reaches through Browser::window(). Here its only
// implementation is BrowserView. Left out: everything of the window other
// than showing and activating it (bounds, full screen, the many dialogs and
// bubbles it opens, its tab strip's presentation).
#ifndef CHROME_BROWSER_UI_BROWSER_WINDOW_H_
#define CHROME_BROWSER_UI_BROWSER_WINDOW_H_

#include <memory>

class Browser;

class BrowserWindow {
 public:
  virtual ~BrowserWindow() = default;

  // Makes the window for `browser` (its BrowserView), not yet shown.
  static std::unique_ptr<BrowserWindow> CreateBrowserWindow(Browser* browser);

  // Shows the window and activates it.
  virtual void Show() = 0;
  // Makes the window the active one; the browser then becomes the last
  // active in the BrowserList.
  virtual void Activate() = 0;
  virtual bool IsActive() const = 0;
};

#endif  // CHROME_BROWSER_UI_BROWSER_WINDOW_H_
