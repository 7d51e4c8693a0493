// Mirrors the platform's ToolbarView as a plain view holding the app menu
// button; it is its window's toolbar button provider. Left out: the other
// buttons, the location bar, the extensions area and layout.
#ifndef CHROME_BROWSER_UI_VIEWS_TOOLBAR_TOOLBAR_VIEW_H_
#define CHROME_BROWSER_UI_VIEWS_TOOLBAR_TOOLBAR_VIEW_H_

#include "base/memory/raw_ptr.h"
#include "chrome/browser/ui/views/toolbar/toolbar_button_provider.h"
#include "ui/views/view.h"

class AppMenuButton;

class ToolbarView : public views::View, public ToolbarButtonProvider {
 public:
  ToolbarView();
  ToolbarView(const ToolbarView&) = delete;
  ToolbarView& operator=(const ToolbarView&) = delete;
  ~ToolbarView() override;

  AppMenuButton* app_menu_button() const { return app_menu_button_; }

  // ToolbarButtonProvider:
  AppMenuButton* GetAppMenuButton() override;

 private:
  raw_ptr<AppMenuButton> app_menu_button_;
};

#endif  // CHROME_BROWSER_UI_VIEWS_TOOLBAR_TOOLBAR_VIEW_H_
