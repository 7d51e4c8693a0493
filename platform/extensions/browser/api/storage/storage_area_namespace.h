// Mirrors the platform's extensions::StorageAreaNamespace: the storage areas an
// extension reaches through the storage API, the persistent ones and the
// in-memory "session" area.
#ifndef EXTENSIONS_BROWSER_API_STORAGE_STORAGE_AREA_NAMESPACE_H_
#define EXTENSIONS_BROWSER_API_STORAGE_STORAGE_AREA_NAMESPACE_H_

#include <string_view>

#include "extensions/browser/api/storage/settings_namespace.h"

namespace extensions {

enum class StorageAreaNamespace {
  kLocal,
  kSync,
  kManaged,
  kSession,
  kInvalid,
};

// "local", "sync", "managed", "session", or "" for kInvalid.
const char* StorageAreaToString(StorageAreaNamespace storage_area);

// kInvalid for any other text.
StorageAreaNamespace StorageAreaFromString(std::string_view name);

// The persistent area's namespace; INVALID for kSession and kInvalid.
settings_namespace::Namespace StorageAreaToSettingsNamespace(
    StorageAreaNamespace storage_area);

}  // namespace extensions

#endif  // EXTENSIONS_BROWSER_API_STORAGE_STORAGE_AREA_NAMESPACE_H_
