// Mirrors the platform's chrome_prefs::CreateLocalState and CreateProfilePrefs:
// the PrefServices of "Local State" and of a profile's "Preferences", each a
// JSON file read now (a corrupt file is kept aside as "<name>.bad" and defaults
// are used, see JsonPrefStore) with an optional managed layer. Left out: the
// policy service behind the platform's managed layer, tracked (protected)
// preferences and the read-error dialog.
#ifndef CHROME_BROWSER_PREFS_CHROME_PREF_SERVICE_FACTORY_H_
#define CHROME_BROWSER_PREFS_CHROME_PREF_SERVICE_FACTORY_H_

#include <memory>

#include "base/files/file_path.h"
#include "base/memory/scoped_refptr.h"

class PrefRegistry;
class PrefService;
class PrefStore;

namespace user_prefs {
class PrefRegistrySyncable;
}

namespace chrome_prefs {

// `managed_prefs` (the policy layer) may be null.
std::unique_ptr<PrefService> CreateLocalState(
    const base::FilePath& pref_filename,
    scoped_refptr<PrefStore> managed_prefs,
    scoped_refptr<PrefRegistry> pref_registry);

// The preferences of the profile in `profile_path`
// ("<profile_path>/Preferences"); `managed_prefs` (the policy layer) may be
// null.
std::unique_ptr<PrefService> CreateProfilePrefs(
    const base::FilePath& profile_path,
    scoped_refptr<user_prefs::PrefRegistrySyncable> pref_registry,
    scoped_refptr<PrefStore> managed_prefs = nullptr);

}  // namespace chrome_prefs

#endif  // CHROME_BROWSER_PREFS_CHROME_PREF_SERVICE_FACTORY_H_
