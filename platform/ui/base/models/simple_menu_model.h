// Mirrors the platform's ui::SimpleMenuModel: a menu as an ordered list of
// items (commands, separators, section titles and submenus), each with its
// command id, label, optional icon and optional element identifier. Labels
// are the texts themselves (no resource lookup) and element identifiers are
// their names. Left out: the delegate's accelerators, checked and radio
// items, dynamic labels and the minor texts.
#ifndef UI_BASE_MODELS_SIMPLE_MENU_MODEL_H_
#define UI_BASE_MODELS_SIMPLE_MENU_MODEL_H_

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "base/memory/raw_ptr.h"

namespace gfx {
struct VectorIcon;
}

namespace ui {

enum MenuSeparatorType {
  NORMAL_SEPARATOR,
};

class SimpleMenuModel {
 public:
  enum ItemType {
    TYPE_COMMAND,
    TYPE_SEPARATOR,
    TYPE_TITLE,
    TYPE_SUBMENU,
  };

  // Title items and separators carry no command.
  static constexpr int kTitleId = -2;
  static constexpr int kSeparatorId = -1;

  SimpleMenuModel();
  SimpleMenuModel(const SimpleMenuModel&) = delete;
  SimpleMenuModel& operator=(const SimpleMenuModel&) = delete;
  virtual ~SimpleMenuModel();

  void AddItem(int command_id, const std::u16string& label);
  void AddItemWithIcon(int command_id,
                       const std::u16string& label,
                       const gfx::VectorIcon& icon);
  void AddSeparator(MenuSeparatorType separator_type);
  void AddTitle(const std::u16string& label);
  // `model` is not owned; it must outlive this menu.
  void AddSubMenu(int command_id,
                  const std::u16string& label,
                  SimpleMenuModel* model);
  void AddSubMenuWithIcon(int command_id,
                          const std::u16string& label,
                          SimpleMenuModel* model,
                          const gfx::VectorIcon& icon);
  void SetElementIdentifierAt(size_t index, const char* element_id);
  void SetIsNewFeatureAt(size_t index, bool is_new_feature);

  size_t GetItemCount() const { return items_.size(); }
  ItemType GetTypeAt(size_t index) const;
  int GetCommandIdAt(size_t index) const;
  std::u16string GetLabelAt(size_t index) const;
  // Null for an item without an icon.
  const gfx::VectorIcon* GetIconAt(size_t index) const;
  // Empty for an item without one.
  std::string GetElementIdentifierAt(size_t index) const;
  bool IsNewFeatureAt(size_t index) const;
  // Null unless the item is a submenu.
  SimpleMenuModel* GetSubmenuModelAt(size_t index) const;
  // The index of the item with `command_id`, at this level only.
  std::optional<size_t> GetIndexOfCommandId(int command_id) const;

 private:
  struct Item {
    int command_id = kSeparatorId;
    std::u16string label;
    ItemType type = TYPE_COMMAND;
    raw_ptr<const gfx::VectorIcon> icon = nullptr;
    raw_ptr<SimpleMenuModel> submenu = nullptr;
    std::string element_id;
    bool is_new_feature = false;
  };

  Item& AddItemOfType(ItemType type,
                      int command_id,
                      const std::u16string& label);

  std::vector<Item> items_;
};

}  // namespace ui

#endif  // UI_BASE_MODELS_SIMPLE_MENU_MODEL_H_
