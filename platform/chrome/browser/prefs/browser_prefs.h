// Mirrors the platform's chrome/browser/prefs/browser_prefs.h: the registration
// of every browser-wide
// ("Local State") and every per-profile preference. The platform preferences
// registered here are the ones this tree uses.
#ifndef CHROME_BROWSER_PREFS_BROWSER_PREFS_H_
#define CHROME_BROWSER_PREFS_BROWSER_PREFS_H_

class PrefRegistrySimple;

namespace user_prefs {
class PrefRegistrySyncable;
}

namespace chrome {

// Preferences of the "Local State" file.
void RegisterLocalState(PrefRegistrySimple* registry);

// Preferences of each profile's "Preferences" file, besides those of the keyed
// services.
void RegisterProfilePrefs(user_prefs::PrefRegistrySyncable* registry);

}  // namespace chrome

#endif  // CHROME_BROWSER_PREFS_BROWSER_PREFS_H_
