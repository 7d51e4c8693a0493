// Mirrors the platform's extensions::UnloadedExtensionReason: why an extension
// left the enabled set.
#ifndef EXTENSIONS_BROWSER_UNLOADED_EXTENSION_REASON_H_
#define EXTENSIONS_BROWSER_UNLOADED_EXTENSION_REASON_H_

namespace extensions {

enum class UnloadedExtensionReason {
  UNDEFINED,
  DISABLE,
  UPDATE,
  UNINSTALL,
  TERMINATE,
  BLOCKLIST,
  PROFILE_SHUTDOWN,
};

}  // namespace extensions

#endif  // EXTENSIONS_BROWSER_UNLOADED_EXTENSION_REASON_H_
