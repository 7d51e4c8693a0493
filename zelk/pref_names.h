// Names of the product's preferences. Header-only, so the platform's preference
// registration can name them without linking the product's libraries.
#ifndef ZELK_PREF_NAMES_H_
#define ZELK_PREF_NAMES_H_

namespace zelk::prefs {

// Profile: the last "homePageUrl" text of the built-in extension's storage, so
// new tabs follow the configuration at start-up before the storage has been
// read. Empty when there is none.
inline constexpr char kCachedNewTabPageUrl[] = "zelk.cached_new_tab_page_url";

// Local state: an update the companion announced is pending, and its version
// text exactly as announced (the update notice).
inline constexpr char kUpdateAvailable[] = "zelk.update_available";
inline constexpr char kUpdateVersion[] = "zelk.update_version";
// Local state: the About page asks for the pending update to be installed; the
// control thread turns it into a confirmation and resets it at once.
inline constexpr char kConfirmUpdate[] = "zelk.confirm_update";

}  // namespace zelk::prefs

#endif  // ZELK_PREF_NAMES_H_
