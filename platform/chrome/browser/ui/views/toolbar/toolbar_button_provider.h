// Mirrors the platform's ToolbarButtonProvider: what a window's toolbar
// offers to anchor bubbles and menus to. Only the app menu button is here.
#ifndef CHROME_BROWSER_UI_VIEWS_TOOLBAR_TOOLBAR_BUTTON_PROVIDER_H_
#define CHROME_BROWSER_UI_VIEWS_TOOLBAR_TOOLBAR_BUTTON_PROVIDER_H_

class AppMenuButton;

class ToolbarButtonProvider {
 public:
  // Null when the toolbar has no app menu button.
  virtual AppMenuButton* GetAppMenuButton() = 0;

 protected:
  virtual ~ToolbarButtonProvider() = default;
};

#endif  // CHROME_BROWSER_UI_VIEWS_TOOLBAR_TOOLBAR_BUTTON_PROVIDER_H_
