#include "chrome/browser/prefs/browser_prefs.h"

#include <string>

#include "chrome/common/pref_names.h"
#include "components/pref_registry/pref_registry_syncable.h"
#include "components/prefs/pref_registry_simple.h"
#include "zelk/pref_names.h"

namespace chrome {

void RegisterLocalState(PrefRegistrySimple* registry) {
  registry->RegisterStringPref(prefs::kProfileLastUsed, std::string());
  registry->RegisterBooleanPref(prefs::kBrowserGuestModeEnabled, true);
}

void RegisterProfilePrefs(
    [[maybe_unused]] user_prefs::PrefRegistrySyncable* registry) {
  // The keyed services' own preferences (the extension system's among them) are
  // registered by their factories:
  // BrowserContextDependencyManager::RegisterProfilePrefsForServices().
  registry->RegisterBooleanPref(prefs::kExtensionsUIDeveloperMode, false);
  registry->RegisterIntegerPref(prefs::kIncognitoModeAvailability, 0);
  // Zelk: the new-tab page that the configuration names, kept across restarts.
  registry->RegisterStringPref(zelk::prefs::kCachedNewTabPageUrl,
                               std::string());
}

}  // namespace chrome
