/*
 * Keeps a menu as a flat list of items in the order they were added. Every Add method goes through
 * AddItemOfType, which fills the common fields, and then sets any extra such as an icon or
 * submenu. Readers and later setters address items by index, and an index out of range fails a
 * CHECK. Icons and submenus are held by pointer, so they must outlive the menu.
 */
#include "ui/base/models/simple_menu_model.h"

#include <utility>

#include "base/check.h"
#include "ui/gfx/vector_icon_types.h"

namespace ui {

SimpleMenuModel::SimpleMenuModel() = default;
SimpleMenuModel::~SimpleMenuModel() = default;

// Command ids are not checked for uniqueness; a repeated id is stored as a further item.
void SimpleMenuModel::AddItem(int command_id, const std::u16string& label) {
  AddItemOfType(TYPE_COMMAND, command_id, label);
}

void SimpleMenuModel::AddItemWithIcon(int command_id,
                                      const std::u16string& label,
                                      const gfx::VectorIcon& icon) {
  AddItemOfType(TYPE_COMMAND, command_id, label).icon = &icon;
}

void SimpleMenuModel::AddSeparator(MenuSeparatorType /*separator_type*/) {
  // Separators all share the id -1 and have an empty label, so they take up an index like any
  // other item.
  AddItemOfType(TYPE_SEPARATOR, kSeparatorId, std::u16string());
}

void SimpleMenuModel::AddTitle(const std::u16string& label) {
  AddItemOfType(TYPE_TITLE, kTitleId, label);
}

void SimpleMenuModel::AddSubMenu(int command_id,
                                 const std::u16string& label,
                                 SimpleMenuModel* model) {
  CHECK(model);
  AddItemOfType(TYPE_SUBMENU, command_id, label).submenu = model;
}

void SimpleMenuModel::AddSubMenuWithIcon(int command_id,
                                         const std::u16string& label,
                                         SimpleMenuModel* model,
                                         const gfx::VectorIcon& icon) {
  AddSubMenu(command_id, label, model);
  // AddSubMenu has just appended the item, so back() is the new submenu. Nothing may be added
  // between the two lines.
  items_.back().icon = &icon;
}

void SimpleMenuModel::SetElementIdentifierAt(size_t index,
                                             const char* element_id) {
  CHECK_LT(index, items_.size());
  // The text is copied into the item's string, so the caller's buffer need not live on; element_id
  // must not be null.
  items_[index].element_id = element_id;
}

void SimpleMenuModel::SetIsNewFeatureAt(size_t index, bool is_new_feature) {
  CHECK_LT(index, items_.size());
  items_[index].is_new_feature = is_new_feature;
}

// The returned reference is good only until the next item is added, since the vector may then move
// its storage. Callers use it at once and do not keep it.
SimpleMenuModel::Item& SimpleMenuModel::AddItemOfType(
    ItemType type,
    int command_id,
    const std::u16string& label) {
  Item& item = items_.emplace_back();
  item.type = type;
  item.command_id = command_id;
  item.label = label;
  return item;
}

SimpleMenuModel::ItemType SimpleMenuModel::GetTypeAt(size_t index) const {
  CHECK_LT(index, items_.size());
  return items_[index].type;
}

int SimpleMenuModel::GetCommandIdAt(size_t index) const {
  CHECK_LT(index, items_.size());
  return items_[index].command_id;
}

std::u16string SimpleMenuModel::GetLabelAt(size_t index) const {
  CHECK_LT(index, items_.size());
  return items_[index].label;
}

const gfx::VectorIcon* SimpleMenuModel::GetIconAt(size_t index) const {
  CHECK_LT(index, items_.size());
  return items_[index].icon;
}

std::string SimpleMenuModel::GetElementIdentifierAt(size_t index) const {
  CHECK_LT(index, items_.size());
  return items_[index].element_id;
}

bool SimpleMenuModel::IsNewFeatureAt(size_t index) const {
  CHECK_LT(index, items_.size());
  return items_[index].is_new_feature;
}

SimpleMenuModel* SimpleMenuModel::GetSubmenuModelAt(size_t index) const {
  CHECK_LT(index, items_.size());
  return items_[index].submenu;
}

// Returns the first match in menu order: with ids 7, -1, 7, a search for 7 gives 0. Separators and
// titles are searched too, so -1 finds the first separator.
std::optional<size_t> SimpleMenuModel::GetIndexOfCommandId(
    int command_id) const {
  for (size_t i = 0; i < items_.size(); ++i) {
    if (items_[i].command_id == command_id) {
      return i;
    }
  }
  return std::nullopt;
}

}  // namespace ui
