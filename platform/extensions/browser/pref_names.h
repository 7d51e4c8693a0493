// Mirrors the platform's extensions/browser/pref_names.h: the profile
// preferences of the extension system that the stand-in keeps.
#ifndef EXTENSIONS_BROWSER_PREF_NAMES_H_
#define EXTENSIONS_BROWSER_PREF_NAMES_H_

namespace extensions::pref_names {

// Dictionary: extension identifier to that extension's own preferences.
inline constexpr char kExtensions[] = "extensions.settings";

// Dictionary: the administrator's per-extension management settings.
inline constexpr char kExtensionManagement[] = "extensions.management";

// List of extension identifiers pinned to the toolbar, in toolbar order.
inline constexpr char kPinnedExtensions[] = "extensions.pinned_extensions";

}  // namespace extensions::pref_names

#endif  // EXTENSIONS_BROWSER_PREF_NAMES_H_
