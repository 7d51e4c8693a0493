/*
 * Creates a browser's window and ties its activation to the browser list. The constructor builds
 * the toolbar, then a top-level frame that has this view as both its delegate and its contents.
 * Show, Activate and IsActive pass straight to that frame, which reports changes back through
 * OnWidgetActivationChanged.
 */
#include "chrome/browser/ui/views/frame/browser_view.h"

#include <memory>

#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/browser_list.h"
#include "chrome/browser/ui/views/toolbar/toolbar_view.h"
#include "ui/views/widget/widget.h"

// static
std::unique_ptr<BrowserWindow> BrowserWindow::CreateBrowserWindow(
    Browser* browser) {
  return std::make_unique<BrowserView>(browser);
}

BrowserView::BrowserView(Browser* browser)
    : browser_(browser),
      toolbar_(AddChildView(std::make_unique<ToolbarView>())),
      toolbar_button_provider_(toolbar_),
      frame_(std::make_unique<views::Widget>()) {
  views::Widget::InitParams params(
      views::Widget::InitParams::Ownership::CLIENT_OWNS_WIDGET,
      views::Widget::InitParams::TYPE_WINDOW);
  params.delegate = static_cast<views::WidgetDelegate*>(this);
  frame_->Init(params);
  frame_->SetContentsView(this);
}

BrowserView::~BrowserView() {
  // The window's bubbles go with its frame, before the views they point at.
  frame_.reset();
}

// static
BrowserView* BrowserView::GetBrowserViewForBrowser(const Browser* browser) {
  // BrowserView is the only window there is.
  return browser ? static_cast<BrowserView*>(browser->window()) : nullptr;
}

void BrowserView::Show() {
  frame_->Show();
}

void BrowserView::Activate() {
  frame_->Activate();
}

bool BrowserView::IsActive() const {
  return frame_->IsActive();
}

void BrowserView::OnWidgetActivationChanged(bool active) {
  // Only gaining activation counts. When focus leaves, the last active browser stays on record
  // until another window takes over.
  if (active) {
    BrowserList::SetLastActive(browser_);
  }
}
