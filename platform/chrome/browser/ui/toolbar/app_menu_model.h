// Mirrors the platform's AppMenuModel: the browser window's main menu, with
// its submenus, built in one pass each time the toolbar's menu button opens
// it. Items carry the platform's command ids, icons and element identifiers;
// labels are the English texts as data. Left out: the zoom and edit rows, the
// profile, bookmarks, history, extensions and reading-list submenus, the
// recent tabs, accelerators, the upgrade and alert items, and metrics.
#ifndef CHROME_BROWSER_UI_TOOLBAR_APP_MENU_MODEL_H_
#define CHROME_BROWSER_UI_TOOLBAR_APP_MENU_MODEL_H_

#include <memory>
#include <vector>

#include "base/memory/raw_ptr.h"
#include "ui/base/models/simple_menu_model.h"

class Browser;

// Element identifiers of the app menu's items, by name.
inline constexpr char kIncognitoMenuItem[] = "kIncognitoMenuItem";
inline constexpr char kShowLensOverlay[] = "kShowLensOverlay";
inline constexpr char kCastTitleItem[] = "kCastTitleItem";
inline constexpr char kSaveAndShareMenuItem[] = "kSaveAndShareMenuItem";
inline constexpr char kMoreToolsMenuItem[] = "kMoreToolsMenuItem";

// The More-tools submenu.
class ToolsMenuModel : public ui::SimpleMenuModel {
 public:
  explicit ToolsMenuModel(Browser* browser);
  ~ToolsMenuModel() override;

 private:
  void Build(Browser* browser);
};

// The cast-save-and-share submenu.
class SaveAndShareSubMenuModel : public ui::SimpleMenuModel {
 public:
  explicit SaveAndShareSubMenuModel(Browser* browser);
  ~SaveAndShareSubMenuModel() override;

 private:
  void Build(Browser* browser);
};

// The Help submenu.
class HelpMenuModel : public ui::SimpleMenuModel {
 public:
  explicit HelpMenuModel(Browser* browser);
  ~HelpMenuModel() override;

 private:
  void Build(Browser* browser);
};

class AppMenuModel : public ui::SimpleMenuModel {
 public:
  explicit AppMenuModel(Browser* browser);
  AppMenuModel(const AppMenuModel&) = delete;
  AppMenuModel& operator=(const AppMenuModel&) = delete;
  ~AppMenuModel() override;

  // Builds the menu and its submenus; once per model.
  void Init();

  Browser* browser() const { return browser_; }

 private:
  void Build();
  // Whether the Lens item's platform conditions hold for the profile.
  bool IsLensOverlayAvailable() const;

  const raw_ptr<Browser> browser_;
  std::vector<std::unique_ptr<ui::SimpleMenuModel>> sub_menus_;
};

#endif  // CHROME_BROWSER_UI_TOOLBAR_APP_MENU_MODEL_H_
