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

// Profile. The Lens overlay's policy: 0 enabled, 1 disabled. (The platform
// keeps it with the Lens code; the app menu is its only reader here.)
inline constexpr char kLensOverlaySettings[] =
    "lens.policy.lens_overlay_settings";
// Profile. Whether media may be routed to devices (cast). (The platform keeps
// it with the media router.)
inline constexpr char kEnableMediaRouter[] = "media_router.enable_media_router";
// Profile. Whether the share section of the app menu's save-and-share submenu
// is shown (policy).
inline constexpr char kDesktopSharingHubEnabled[] =
    "sharing_hub.desktop_sharing_hub_enabled";
// Profile. Whether screenshots are disabled (policy).
inline constexpr char kDisableScreenshots[] = "disable_screenshots";
// Profile. Whether pages may run script (the developer-tools inspect
// commands need it).
inline constexpr char kWebKitJavascriptEnabled[] =
    "webkit.webprefs.javascript_enabled";
// Local state. Whether QR codes may be generated (policy).
inline constexpr char kQRCodeGeneratorEnabled[] = "qr_code_generator_enabled";

}  // namespace prefs

#endif  // CHROME_COMMON_PREF_NAMES_H_
