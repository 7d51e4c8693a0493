// Mirrors the platform's ToolbarActionsModel: a profile's toolbar actions (one
// for each enabled extension that belongs on the toolbar) and which of them are
// pinned, in the stored order of "extensions.pinned_extensions" with the
// administrator's force-pinned extensions added and every identifier without an
// action dropped. The lists are built once the profile's extension system is
// ready and then follow loads, unloads and changes of the stored list and of
// the administrator's settings. An off-the-record profile's model takes the
// actions of its original's model that may run in incognito. An extension
// belongs on the toolbar when it is neither an app nor a theme and, for a
// component extension, declares an action (the platform hides other component
// extensions). Left out: action ordering by drag, popups, the extensions menu
// and the other action kinds.
#ifndef CHROME_BROWSER_UI_TOOLBAR_TOOLBAR_ACTIONS_MODEL_H_
#define CHROME_BROWSER_UI_TOOLBAR_TOOLBAR_ACTIONS_MODEL_H_

#include <set>
#include <string>
#include <vector>

#include "base/memory/weak_ptr.h"
#include "base/observer_list.h"
#include "base/observer_list_types.h"
#include "base/scoped_observation.h"
#include "components/keyed_service/core/keyed_service.h"
#include "components/prefs/pref_change_registrar.h"
#include "extensions/browser/extension_registry.h"
#include "extensions/browser/extension_registry_observer.h"

class Profile;

namespace extensions {
class Extension;
class ExtensionPrefs;
}  // namespace extensions

class ToolbarActionsModel : public extensions::ExtensionRegistryObserver,
                            public KeyedService {
 public:
  using ActionId = std::string;

  class Observer : public base::CheckedObserver {
   public:
    virtual void OnToolbarActionAdded(const ActionId& /*id*/) {}
    virtual void OnToolbarActionRemoved(const ActionId& /*id*/) {}
    virtual void OnToolbarModelInitialized() {}
    virtual void OnToolbarPinnedActionsChanged() {}
  };

  ToolbarActionsModel(Profile* profile,
                      extensions::ExtensionPrefs* extension_prefs);
  ToolbarActionsModel(const ToolbarActionsModel&) = delete;
  ToolbarActionsModel& operator=(const ToolbarActionsModel&) = delete;
  ~ToolbarActionsModel() override;

  // The profile's model (an off-the-record profile has its own).
  static ToolbarActionsModel* Get(Profile* profile);

  void AddObserver(Observer* observer);
  void RemoveObserver(Observer* observer);

  bool actions_initialized() const { return actions_initialized_; }
  const std::set<ActionId>& action_ids() const { return action_ids_; }
  const std::vector<ActionId>& pinned_action_ids() const {
    return pinned_action_ids_;
  }

  bool HasAction(const ActionId& action_id) const;
  bool IsActionPinned(const ActionId& action_id) const;
  // Pinned by the administrator: the user cannot unpin it.
  bool IsActionForcePinned(const ActionId& action_id) const;

  // Pins or unpins the action in the stored list (the profile's original list
  // for an off-the-record profile); unpinning a force-pinned action is refused
  // with a WARNING.
  void SetActionVisibility(const ActionId& action_id, bool visible);

 private:
  // Builds the lists; runs when the extension system is ready.
  void OnReady();
  void InitializeActionList();
  void Populate();
  void IncognitoPopulate();
  std::vector<ActionId> GetFilteredPinnedActionIds() const;
  bool ShouldAddExtension(const extensions::Extension* extension) const;
  void UpdatePinnedActionIds();

  // extensions::ExtensionRegistryObserver:
  void OnExtensionLoaded(content::BrowserContext* browser_context,
                         const extensions::Extension* extension) override;
  void OnExtensionUnloaded(content::BrowserContext* browser_context,
                           const extensions::Extension* extension,
                           extensions::UnloadedExtensionReason reason) override;
  void OnShutdown(extensions::ExtensionRegistry* registry) override;

  Profile* const profile_;
  extensions::ExtensionPrefs* const extension_prefs_;
  extensions::ExtensionRegistry* const extension_registry_;
  bool actions_initialized_ = false;
  std::set<ActionId> action_ids_;
  std::vector<ActionId> pinned_action_ids_;
  PrefChangeRegistrar pref_change_registrar_;
  base::ScopedObservation<extensions::ExtensionRegistry,
                          extensions::ExtensionRegistryObserver>
      extension_registry_observation_{this};
  base::ObserverList<Observer> observers_;
  base::WeakPtrFactory<ToolbarActionsModel> weak_ptr_factory_{this};
};

#endif  // CHROME_BROWSER_UI_TOOLBAR_TOOLBAR_ACTIONS_MODEL_H_
