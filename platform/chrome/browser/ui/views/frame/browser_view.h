// Mirrors the platform's BrowserView: a browser's window as a view tree (its
// toolbar with the app menu button) in a top-level widget, the window's frame.
// Activating the frame makes its browser the last active one. The frame's
// bubbles (those anchored to a view of this window) are destroyed with the
// window, without their dialog actions. Plain objects, nothing drawn. Left
// out: the tab strip's view, the contents area, the location bar, the frame's
// own class (a plain views::Widget here) and the window's many controllers.
#ifndef CHROME_BROWSER_UI_VIEWS_FRAME_BROWSER_VIEW_H_
#define CHROME_BROWSER_UI_VIEWS_FRAME_BROWSER_VIEW_H_

#include <memory>

#include "base/memory/raw_ptr.h"
#include "chrome/browser/ui/browser_window.h"
#include "ui/views/view.h"
#include "ui/views/widget/widget_delegate.h"

class Browser;
class ToolbarButtonProvider;
class ToolbarView;

namespace views {
class Widget;
}

class BrowserView : public BrowserWindow,
                    public views::View,
                    public views::WidgetDelegate {
 public:
  explicit BrowserView(Browser* browser);
  BrowserView(const BrowserView&) = delete;
  BrowserView& operator=(const BrowserView&) = delete;
  ~BrowserView() override;

  // The view of `browser`'s window; null for no browser or a browser
  // without a window.
  static BrowserView* GetBrowserViewForBrowser(const Browser* browser);

  Browser* browser() const { return browser_; }
  ToolbarView* toolbar() const { return toolbar_; }
  // The window's frame.
  views::Widget* frame() const { return frame_.get(); }

  // The toolbar by default; null when the window has none.
  ToolbarButtonProvider* toolbar_button_provider() {
    return toolbar_button_provider_;
  }
  void SetToolbarButtonProvider(ToolbarButtonProvider* provider) {
    toolbar_button_provider_ = provider;
  }

  using views::View::GetWidget;

  // BrowserWindow:
  void Show() override;
  void Activate() override;
  bool IsActive() const override;

  // views::WidgetDelegate:
  void OnWidgetActivationChanged(bool active) override;

 private:
  const raw_ptr<Browser> browser_;
  raw_ptr<ToolbarView> toolbar_;
  raw_ptr<ToolbarButtonProvider> toolbar_button_provider_;
  std::unique_ptr<views::Widget> frame_;
};

#endif  // CHROME_BROWSER_UI_VIEWS_FRAME_BROWSER_VIEW_H_
