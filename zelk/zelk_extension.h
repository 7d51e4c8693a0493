// The built-in component extension: its identifier, and what the platform's
// toolbar keeps for it in every regular profile.
#ifndef ZELK_ZELK_EXTENSION_H_
#define ZELK_ZELK_EXTENSION_H_

namespace extensions {
class ExtensionPrefs;
}

namespace zelk {

// The built-in component extension whose local storage is the configuration.
inline constexpr char kZelkExtensionId[] = "hcnmodlpagfkbejihmocnpadlgfkebjo";

// Appends the built-in extension to the stored pinned list
// ("extensions.pinned_extensions") when the list lacks it, keeping the user's
// order of the others, and lets it run in incognito windows.
void KeepZelkExtensionPinned(extensions::ExtensionPrefs* extension_prefs);

}  // namespace zelk

#endif  // ZELK_ZELK_EXTENSION_H_
