// Mirrors the platform's extensions::ExtensionContextMenuModel: the menu of an
// extension's toolbar button. The stand-in holds only the pin toggle
// (TOGGLE_VISIBILITY), shown when the button can sit in the toolbar: "Pin" or
// "Unpin" as the extension is pinned, and, for an extension that the
// administrator pins, the label "Pinned by your administrator" with the item
// disabled. Executing it pins or unpins through the profile's
// ToolbarActionsModel. The platform derives from ui::SimpleMenuModel and takes
// a Browser; the stand-in keeps its items itself and takes the profile. Left
// out: every other item (home page, options, uninstall, site access, inspect).
#ifndef CHROME_BROWSER_UI_EXTENSIONS_EXTENSION_CONTEXT_MENU_MODEL_H_
#define CHROME_BROWSER_UI_EXTENSIONS_EXTENSION_CONTEXT_MENU_MODEL_H_

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "extensions/common/extension_id.h"

class Profile;

namespace extensions {

class Extension;

class ExtensionContextMenuModel {
 public:
  enum MenuEntries {
    HOME_PAGE = 0,
    OPTIONS,
    TOGGLE_VISIBILITY,
    UNINSTALL,
    MANAGE_EXTENSIONS,
    INSPECT_POPUP,
  };

  enum class ContextMenuSource {
    kToolbarAction = 0,
    kMenuItem = 1,
  };

  ExtensionContextMenuModel(const Extension* extension,
                            Profile* profile,
                            bool can_show_icon_in_toolbar,
                            ContextMenuSource source);
  ExtensionContextMenuModel(const ExtensionContextMenuModel&) = delete;
  ExtensionContextMenuModel& operator=(const ExtensionContextMenuModel&) =
      delete;
  ~ExtensionContextMenuModel();

  size_t GetItemCount() const { return items_.size(); }
  int GetCommandIdAt(size_t index) const { return items_[index].command_id; }
  std::u16string GetLabelAt(size_t index) const;
  std::optional<size_t> GetIndexOfCommandId(int command_id) const;

  bool IsCommandIdEnabled(int command_id) const;
  void ExecuteCommand(int command_id, int event_flags);

 private:
  struct Item {
    int command_id;
  };

  void InitMenu(bool can_show_icon_in_toolbar, ContextMenuSource source);
  std::u16string GetVisibilityLabel() const;

  const ExtensionId extension_id_;
  const Extension* const extension_;
  Profile* const profile_;
  std::vector<Item> items_;
};

}  // namespace extensions

#endif  // CHROME_BROWSER_UI_EXTENSIONS_EXTENSION_CONTEXT_MENU_MODEL_H_
