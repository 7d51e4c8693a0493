// Mirrors the platform's AppMenuButton, the toolbar's button that opens the
// app menu, as a plain view that bubbles can anchor to. Left out: its
// drawing, its press handling (the shell's "menu app" builds the menu
// directly), and its badges and animations.
#ifndef CHROME_BROWSER_UI_VIEWS_TOOLBAR_APP_MENU_BUTTON_H_
#define CHROME_BROWSER_UI_VIEWS_TOOLBAR_APP_MENU_BUTTON_H_

#include "ui/views/view.h"

class AppMenuButton : public views::View {
 public:
  AppMenuButton();
  AppMenuButton(const AppMenuButton&) = delete;
  AppMenuButton& operator=(const AppMenuButton&) = delete;
  ~AppMenuButton() override;
};

#endif  // CHROME_BROWSER_UI_VIEWS_TOOLBAR_APP_MENU_BUTTON_H_
