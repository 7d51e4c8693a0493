// Mirrors the platform's chrome/common/pref_names.h: the names of the platform
// preferences that this tree registers (chrome/browser/prefs/browser_prefs.cc).
#ifndef CHROME_COMMON_PREF_NAMES_H_
#define CHROME_COMMON_PREF_NAMES_H_

namespace prefs {

// Local state. The base name of the directory of the last used profile,
// relative to the user data directory; empty means the initial profile
// ("Default").
inline constexpr char kProfileLastUsed[] = "profile.last_used";
// Local state. Whether the guest profile may be opened.
inline constexpr char kBrowserGuestModeEnabled[] =
    "profile.browser_guest_enabled";
// Local state. Whether the remote-debugging server may start (policy).
inline constexpr char kDevToolsRemoteDebuggingAllowed[] =
    "devtools.remote_debugging.allowed";

// Profile. The URL block list's filters (policy).
inline constexpr char kUrlBlocklist[] = "policy.url_blocklist";

// Profile. Whether the extensions page shows its developer tools.
inline constexpr char kExtensionsUIDeveloperMode[] =
    "extensions.ui.developer_mode";

}  // namespace prefs

#endif  // CHROME_COMMON_PREF_NAMES_H_
