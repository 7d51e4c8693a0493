// Mirrors the platform's extensions::settings_namespace: the persistent storage
// areas.
#ifndef EXTENSIONS_BROWSER_API_STORAGE_SETTINGS_NAMESPACE_H_
#define EXTENSIONS_BROWSER_API_STORAGE_SETTINGS_NAMESPACE_H_

#include <string>
#include <string_view>

namespace extensions::settings_namespace {

enum Namespace {
  LOCAL,  // "local": kept on this machine.
  SYNC,   // "sync": kept for the user's account (the stand-in keeps it on this
          // machine too).
  MANAGED,  // "managed": set by the administrator, read-only.
  INVALID,
};

// "local", "sync", "managed", or "" for INVALID.
std::string ToString(Namespace settings_namespace);

// INVALID for any other text.
Namespace FromString(std::string_view name);

}  // namespace extensions::settings_namespace

#endif  // EXTENSIONS_BROWSER_API_STORAGE_SETTINGS_NAMESPACE_H_
