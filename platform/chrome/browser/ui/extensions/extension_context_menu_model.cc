/*
 * Models the menu of an extension's button, which holds at most one item, the pin toggle. InitMenu
 * decides at construction whether the item exists. Its label, its enabled state and the effect of
 * running it are worked out on each call from the forced-pin test and the profile's
 * ToolbarActionsModel, so a menu kept alive follows later changes. The extension and the profile
 * are plain pointers and must outlive the menu.
 */
#include "chrome/browser/ui/extensions/extension_context_menu_model.h"

#include "base/check.h"
#include "base/logging.h"
#include "chrome/browser/extensions/extension_management.h"
#include "chrome/browser/extensions/extension_management_factory.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/ui/toolbar/toolbar_actions_model.h"
#include "extensions/common/extension.h"
#include "zelk/configuration_manager.h"
#include "zelk/zelk_extension.h"

namespace extensions {

namespace {

// The platform's English labels of the pin toggle.
constexpr char16_t kPinToToolbarLabel[] = u"Pin";
constexpr char16_t kUnpinFromToolbarLabel[] = u"Unpin";
constexpr char16_t kPinnedByAdminLabel[] = u"Pinned by your administrator";

// Whether the administrator requires the extension to stay pinned to the
// toolbar.
bool IsExtensionForcePinned(const Extension& extension, Profile* profile) {
  // Zelk: with a configuration the built-in extension is pinned as by the
  // administrator.
  if (zelk::ConfigurationManager::get_config(profile) &&
      extension.id() == zelk::kZelkExtensionId) {
    return true;
  }
  // Without a management service nothing is force-pinned, apart from the built-in extension
  // handled above.
  ExtensionManagement* management =
      ExtensionManagementFactory::GetForBrowserContext(profile);
  return management &&
         management->GetForcePinnedList().contains(extension.id());
}

}  // namespace

ExtensionContextMenuModel::ExtensionContextMenuModel(
    const Extension* extension,
    Profile* profile,
    bool can_show_icon_in_toolbar,
    ContextMenuSource source)
    : extension_id_(extension->id()), extension_(extension), profile_(profile) {
  InitMenu(can_show_icon_in_toolbar, source);
}

ExtensionContextMenuModel::~ExtensionContextMenuModel() = default;

// `index` is not checked and must be below GetItemCount(), which is 0 or 1.
std::u16string ExtensionContextMenuModel::GetLabelAt(size_t index) const {
  switch (items_[index].command_id) {
    case TOGGLE_VISIBILITY:
      return GetVisibilityLabel();
  }
  NOTREACHED();
  return std::u16string();
}

std::optional<size_t> ExtensionContextMenuModel::GetIndexOfCommandId(
    int command_id) const {
  for (size_t i = 0; i < items_.size(); ++i) {
    if (items_[i].command_id == command_id) {
      return i;
    }
  }
  return std::nullopt;
}

bool ExtensionContextMenuModel::IsCommandIdEnabled(int command_id) const {
  if (command_id == TOGGLE_VISIBILITY) {
    // The administrator's pin cannot be undone from here.
    return !IsExtensionForcePinned(*extension_, profile_);
  }
  // InitMenu adds no other command, so any other id, such as UNINSTALL, comes out disabled.
  return GetIndexOfCommandId(command_id).has_value();
}

void ExtensionContextMenuModel::ExecuteCommand(int command_id,
                                               int /*event_flags*/) {
  // Both tests are needed: IsCommandIdEnabled answers for the toggle without looking whether this
  // menu holds it, so a kMenuItem menu could otherwise change the pin.
  if (!GetIndexOfCommandId(command_id) || !IsCommandIdEnabled(command_id)) {
    LOG(WARNING) << "Ignoring the unavailable menu command " << command_id;
    return;
  }
  switch (command_id) {
    case TOGGLE_VISIBILITY: {
      ToolbarActionsModel* model = ToolbarActionsModel::Get(profile_);
      // The new state is the opposite of the model's present one, so running the command twice
      // restores the first state.
      model->SetActionVisibility(extension_id_,
                                 !model->IsActionPinned(extension_id_));
      return;
    }
  }
}

void ExtensionContextMenuModel::InitMenu(bool can_show_icon_in_toolbar,
                                         ContextMenuSource source) {
  // The extensions menu pins from its own button; only the toolbar button's
  // menu has the toggle.
  if (source == ContextMenuSource::kToolbarAction && can_show_icon_in_toolbar) {
    items_.push_back({TOGGLE_VISIBILITY});
  }
}

std::u16string ExtensionContextMenuModel::GetVisibilityLabel() const {
  // Tested before the model, since a force-pinned extension also counts as pinned there and would
  // otherwise read "Unpin".
  if (IsExtensionForcePinned(*extension_, profile_)) {
    return kPinnedByAdminLabel;
  }
  return ToolbarActionsModel::Get(profile_)->IsActionPinned(extension_id_)
             ? kUnpinFromToolbarLabel
             : kPinToToolbarLabel;
}

}  // namespace extensions
