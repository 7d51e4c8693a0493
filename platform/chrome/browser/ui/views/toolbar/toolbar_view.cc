/*
 * Creates the app menu button as a child that the view tree owns, keeping only a borrowed pointer
 * for callers.
 */
#include "chrome/browser/ui/views/toolbar/toolbar_view.h"

#include <memory>

#include "chrome/browser/ui/views/toolbar/app_menu_button.h"

ToolbarView::ToolbarView()
    : app_menu_button_(AddChildView(std::make_unique<AppMenuButton>())) {}

ToolbarView::~ToolbarView() = default;

AppMenuButton* ToolbarView::GetAppMenuButton() {
  return app_menu_button_;
}
