/*
 * Builds the two preference services in the same way: name the user file, set the managed layer,
 * then let PrefServiceFactory create the service from the registry. CreateLocalState is given the
 * file itself, CreateProfilePrefs the profile's folder.
 */
#include "chrome/browser/prefs/chrome_pref_service_factory.h"

#include <utility>

#include "components/pref_registry/pref_registry_syncable.h"
#include "components/prefs/pref_registry.h"
#include "components/prefs/pref_service.h"
#include "components/prefs/pref_service_factory.h"
#include "components/prefs/pref_store.h"

namespace chrome_prefs {

namespace {

constexpr char kPreferencesFilename[] = "Preferences";

}  // namespace

std::unique_ptr<PrefService> CreateLocalState(
    const base::FilePath& pref_filename,
    scoped_refptr<PrefStore> managed_prefs,
    scoped_refptr<PrefRegistry> pref_registry) {
  PrefServiceFactory factory;
  factory.SetUserPrefsFile(pref_filename);
  factory.set_managed_prefs(std::move(managed_prefs));
  // The file and the managed layer must be set before this call, since the service is built from
  // them.
  return factory.Create(std::move(pref_registry));
}

std::unique_ptr<PrefService> CreateProfilePrefs(
    const base::FilePath& profile_path,
    scoped_refptr<user_prefs::PrefRegistrySyncable> pref_registry,
    scoped_refptr<PrefStore> managed_prefs) {
  PrefServiceFactory factory;
  // For a profile in /a/Default this gives /a/Default/Preferences.
  factory.SetUserPrefsFile(profile_path.Append(kPreferencesFilename));
  factory.set_managed_prefs(std::move(managed_prefs));
  return factory.Create(std::move(pref_registry));
}

}  // namespace chrome_prefs
