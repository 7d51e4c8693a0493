/*
 * Tracks which extensions have a toolbar action and which of those are pinned. Nothing is listed
 * until the extension system is ready; OnReady then fills the lists, starts observing the registry
 * and tells the observers. From then on, registry events change the set of actions, while changes
 * of the stored list or of the administrator's settings lead to UpdatePinnedActionIds. The pinned
 * list is derived each time by GetFilteredPinnedActionIds and is not edited in place. Pinning by
 * the user goes through the stored list and comes back by way of the preference observer.
 */
#include "chrome/browser/ui/toolbar/toolbar_actions_model.h"

#include <algorithm>
#include <utility>

#include "base/functional/bind.h"
#include "base/location.h"
#include "base/logging.h"
#include "chrome/browser/extensions/extension_management.h"
#include "chrome/browser/extensions/extension_management_factory.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/ui/toolbar/toolbar_actions_model_factory.h"
#include "extensions/browser/extension_prefs.h"
#include "extensions/browser/extension_system.h"
#include "extensions/browser/pref_names.h"
#include "extensions/common/extension.h"
#include "extensions/common/manifest_constants.h"
#include "zelk/configuration_manager.h"
#include "zelk/zelk_extension.h"

ToolbarActionsModel::ToolbarActionsModel(
    Profile* profile,
    extensions::ExtensionPrefs* extension_prefs)
    : profile_(profile),
      extension_prefs_(extension_prefs),
      extension_registry_(extensions::ExtensionRegistry::Get(profile)) {
  if (profile_->IsOffTheRecord()) {
    // The original's model takes its turn first when the extension system is
    // ready, so its lists exist when this one copies them.
    ToolbarActionsModel::Get(profile_->GetOriginalProfile());
  }
  // Bound to a weak pointer because the model may be destroyed before the extension system gets
  // ready; the task then does nothing.
  extensions::ExtensionSystem::Get(profile_)->ready().Post(
      FROM_HERE, base::BindOnce(&ToolbarActionsModel::OnReady,
                                weak_ptr_factory_.GetWeakPtr()));

  // The registrar is a member and drops its registrations when it is destroyed, so the unretained
  // pointers below do not outlive the model.
  pref_change_registrar_.Init(extension_prefs_->pref_service());
  pref_change_registrar_.Add(
      extensions::pref_names::kPinnedExtensions,
      base::BindRepeating(&ToolbarActionsModel::UpdatePinnedActionIds,
                          base::Unretained(this)));
  // The administrator's settings decide the force-pinned actions.
  pref_change_registrar_.Add(
      extensions::pref_names::kExtensionManagement,
      base::BindRepeating(&ToolbarActionsModel::UpdatePinnedActionIds,
                          base::Unretained(this)));
}

ToolbarActionsModel::~ToolbarActionsModel() = default;

// static
ToolbarActionsModel* ToolbarActionsModel::Get(Profile* profile) {
  return ToolbarActionsModelFactory::GetForProfile(profile);
}

void ToolbarActionsModel::AddObserver(Observer* observer) {
  observers_.AddObserver(observer);
}

void ToolbarActionsModel::RemoveObserver(Observer* observer) {
  observers_.RemoveObserver(observer);
}

bool ToolbarActionsModel::HasAction(const ActionId& action_id) const {
  return action_ids_.contains(action_id);
}

bool ToolbarActionsModel::IsActionPinned(const ActionId& action_id) const {
  // Zelk: with a configuration the built-in extension is always pinned.
  if (zelk::ConfigurationManager::get_config(profile_) &&
      action_id == zelk::kZelkExtensionId) {
    return true;
  }
  // Searches the filtered list, so an identifier that is stored as pinned but has no action at
  // present counts as not pinned.
  return std::find(pinned_action_ids_.begin(), pinned_action_ids_.end(),
                   action_id) != pinned_action_ids_.end();
}

bool ToolbarActionsModel::IsActionForcePinned(const ActionId& action_id) const {
  // Zelk: with a configuration the built-in extension is pinned as by the
  // administrator.
  if (zelk::ConfigurationManager::get_config(profile_) &&
      action_id == zelk::kZelkExtensionId) {
    return true;
  }
  extensions::ExtensionManagement* management =
      extensions::ExtensionManagementFactory::GetForBrowserContext(profile_);
  return management && management->GetForcePinnedList().contains(action_id);
}

// Changes the stored list alone; pinned_action_ids_ follows through the preference observer. A
// newly pinned action goes to the end of the order.
void ToolbarActionsModel::SetActionVisibility(const ActionId& action_id,
                                              bool visible) {
  if (!visible && IsActionForcePinned(action_id)) {
    LOG(WARNING) << "Refusing to unpin " << action_id
                 << ": it is pinned by the administrator";
    return;
  }
  extensions::ExtensionIdList pinned = extension_prefs_->GetPinnedExtensions();
  auto it = std::find(pinned.begin(), pinned.end(), action_id);
  // The action is already in the wanted state: stored and to be shown, or not stored and to be
  // hidden. Returning here prevents duplicates and guarantees that the iterator is valid for the
  // erase below.
  if (visible == (it != pinned.end())) {
    return;
  }
  if (visible) {
    pinned.push_back(action_id);
  } else {
    pinned.erase(it);
  }
  // The stored list's observer updates the pinned actions of every model of the
  // profile.
  extension_prefs_->SetPinnedExtensions(pinned);
}

void ToolbarActionsModel::OnReady() {
  InitializeActionList();
  // The registry is observed only from now on: extensions loaded before are in
  // the lists already.
  if (extension_registry_) {
    extension_registry_observation_.Observe(extension_registry_);
  }
  // Set after the lists are built, since UpdatePinnedActionIds does nothing while it is false.
  // Observers therefore hear of the initialized model before they hear of a change in its pinned
  // actions.
  actions_initialized_ = true;
  for (Observer& observer : observers_) {
    observer.OnToolbarModelInitialized();
  }
}

void ToolbarActionsModel::InitializeActionList() {
  CHECK(action_ids_.empty());
  // Zelk: a regular profile keeps the built-in extension in its stored pinned
  // list and lets it run in incognito.
  if (!profile_->IsOffTheRecord()) {
    // Has to come before the lists are built, because Populate reads the stored pinned list.
    zelk::KeepZelkExtensionPinned(extension_prefs_);
  }
  if (profile_->IsOffTheRecord()) {
    IncognitoPopulate();
  } else {
    Populate();
  }
}

void ToolbarActionsModel::Populate() {
  CHECK(!profile_->IsOffTheRecord());
  if (extension_registry_) {
    for (const scoped_refptr<const extensions::Extension>& extension :
         extension_registry_->enabled_extensions()) {
      if (ShouldAddExtension(extension.get())) {
        action_ids_.insert(extension->id());
      }
    }
  }
  // Comes after the loop because the filter keeps only identifiers that action_ids_ already
  // contains.
  pinned_action_ids_ = GetFilteredPinnedActionIds();
}

void ToolbarActionsModel::IncognitoPopulate() {
  CHECK(profile_->IsOffTheRecord());
  const ToolbarActionsModel* original_model =
      ToolbarActionsModel::Get(profile_->GetOriginalProfile());
  // Starts from the original's actions, then requires that the extension is enabled in this
  // profile's own registry and passes ShouldAddExtension, which asks for the incognito permission.
  // An original whose lists are still empty would leave this model empty too.
  for (const ActionId& action_id : original_model->action_ids_) {
    const extensions::Extension* extension =
        extension_registry_
            ? extension_registry_->enabled_extensions().GetByID(action_id)
            : nullptr;
    if (extension && ShouldAddExtension(extension)) {
      action_ids_.insert(action_id);
    }
  }
  pinned_action_ids_ = GetFilteredPinnedActionIds();
}

std::vector<ToolbarActionsModel::ActionId>
ToolbarActionsModel::GetFilteredPinnedActionIds() const {
  // Force-pinned extensions are always pinned, after the user's own order.
  extensions::ExtensionIdList pinned = extension_prefs_->GetPinnedExtensions();
  if (extensions::ExtensionManagement* management =
          extensions::ExtensionManagementFactory::GetForBrowserContext(
              profile_)) {
    // Example: with a, b, c stored, b and d force-pinned, and actions for a, b and d, b is found
    // and keeps its place, d is appended, and the loop below drops c. The result is a, b, d.
    for (const extensions::ExtensionId& id : management->GetForcePinnedList()) {
      if (std::find(pinned.begin(), pinned.end(), id) == pinned.end()) {
        pinned.push_back(id);
      }
    }
  }
  std::vector<ActionId> filtered;
  for (const extensions::ExtensionId& id : pinned) {
    if (HasAction(id)) {
      filtered.push_back(id);
    }
  }
  return filtered;
}

bool ToolbarActionsModel::ShouldAddExtension(
    const extensions::Extension* extension) const {
  // An off-the-record profile shows only the extensions allowed to run in
  // incognito.
  if (profile_->IsOffTheRecord() &&
      !extension_prefs_->IsIncognitoEnabled(extension->id())) {
    return false;
  }
  if (extension->is_app() || extension->is_theme()) {
    return false;
  }
  // A component extension needs one of the two action keys in its manifest; an extension from any
  // other location gets an action even without them.
  if (extension->location() ==
      extensions::mojom::ManifestLocation::kComponent) {
    const base::Value::Dict& manifest =
        extension->manifest()->available_values();
    return manifest.contains(extensions::manifest_keys::kAction) ||
           manifest.contains(extensions::manifest_keys::kBrowserAction);
  }
  return true;
}

void ToolbarActionsModel::UpdatePinnedActionIds() {
  if (!actions_initialized_) {
    return;
  }
  std::vector<ActionId> pinned = GetFilteredPinnedActionIds();
  // The comparison includes the order, so a mere reordering of the stored list is announced as
  // well, while a change that affects no existing action stays silent.
  if (pinned == pinned_action_ids_) {
    return;
  }
  pinned_action_ids_ = std::move(pinned);
  for (Observer& observer : observers_) {
    observer.OnToolbarPinnedActionsChanged();
  }
}

void ToolbarActionsModel::OnExtensionLoaded(
    content::BrowserContext* /*browser_context*/,
    const extensions::Extension* extension) {
  // An extension that already has an action is not announced twice.
  if (HasAction(extension->id()) || !ShouldAddExtension(extension)) {
    return;
  }
  action_ids_.insert(extension->id());
  // Observers are told of the new action before the pinned list is recomputed, so during this call
  // an action stored as pinned is not yet in pinned_action_ids_.
  for (Observer& observer : observers_) {
    observer.OnToolbarActionAdded(extension->id());
  }
  UpdatePinnedActionIds();
}

void ToolbarActionsModel::OnExtensionUnloaded(
    content::BrowserContext* /*browser_context*/,
    const extensions::Extension* extension,
    extensions::UnloadedExtensionReason /*reason*/) {
  // Nothing erased means the extension had no action, as with a theme, so observers have nothing
  // to learn.
  if (action_ids_.erase(extension->id()) == 0) {
    return;
  }
  // While these calls run, the pinned list may still hold the removed identifier; the update below
  // drops it and sends its own notification.
  for (Observer& observer : observers_) {
    observer.OnToolbarActionRemoved(extension->id());
  }
  // The stored list keeps the identifier, so the action is pinned again when it
  // comes back.
  UpdatePinnedActionIds();
}

void ToolbarActionsModel::OnShutdown(
    extensions::ExtensionRegistry* /*registry*/) {
  // The registry is going away, so the observation ends now instead of in this model's destructor,
  // which may run later.
  extension_registry_observation_.Reset();
}
