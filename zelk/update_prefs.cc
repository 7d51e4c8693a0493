/*
 * Registers the update notice's preferences with the defaults that reads return until a value is
 * stored; registration has to precede any use.
 */
#include "zelk/update_prefs.h"

#include <string>

#include "components/prefs/pref_registry_simple.h"
#include "zelk/pref_names.h"

namespace zelk {

void RegisterLocalStatePrefs(PrefRegistrySimple* registry) {
  registry->RegisterBooleanPref(prefs::kUpdateAvailable, false);
  registry->RegisterStringPref(prefs::kUpdateVersion, std::string());
  registry->RegisterBooleanPref(prefs::kConfirmUpdate, false);
}

}  // namespace zelk
