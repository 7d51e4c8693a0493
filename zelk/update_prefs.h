// The update notice's local-state preferences. Apart from the control thread,
// so the platform's local-state registration links only this.
#ifndef ZELK_UPDATE_PREFS_H_
#define ZELK_UPDATE_PREFS_H_

class PrefRegistrySimple;

namespace zelk {

// "zelk.update_available" (false), "zelk.update_version" ("") and
// "zelk.confirm_update" (false), plain registrations.
void RegisterLocalStatePrefs(PrefRegistrySimple* registry);

}  // namespace zelk

#endif  // ZELK_UPDATE_PREFS_H_
