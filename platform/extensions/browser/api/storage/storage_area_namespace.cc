/*
 * Converts storage areas to and from their names, and to the narrower set of persistent
 * namespaces.
 */
#include "extensions/browser/api/storage/storage_area_namespace.h"

namespace extensions {

const char* StorageAreaToString(StorageAreaNamespace storage_area) {
  switch (storage_area) {
    case StorageAreaNamespace::kLocal:
      return "local";
    case StorageAreaNamespace::kSync:
      return "sync";
    case StorageAreaNamespace::kManaged:
      return "managed";
    case StorageAreaNamespace::kSession:
      return "session";
    case StorageAreaNamespace::kInvalid:
      break;
  }
  return "";
}

StorageAreaNamespace StorageAreaFromString(std::string_view name) {
  // Names are compared with StorageAreaToString(), so the spelling lives in one place, but a new
  // area must also be added to this list to be found. kInvalid is left out; "" still ends up there
  // through the final return.
  for (StorageAreaNamespace area :
       {StorageAreaNamespace::kLocal, StorageAreaNamespace::kSync,
        StorageAreaNamespace::kManaged, StorageAreaNamespace::kSession}) {
    if (name == StorageAreaToString(area)) {
      return area;
    }
  }
  return StorageAreaNamespace::kInvalid;
}

settings_namespace::Namespace StorageAreaToSettingsNamespace(
    StorageAreaNamespace storage_area) {
  switch (storage_area) {
    case StorageAreaNamespace::kLocal:
      return settings_namespace::LOCAL;
    case StorageAreaNamespace::kSync:
      return settings_namespace::SYNC;
    case StorageAreaNamespace::kManaged:
      return settings_namespace::MANAGED;
    // The session area is not persistent, so it shares INVALID with kInvalid and cannot be
    // recovered from the result.
    case StorageAreaNamespace::kSession:
    case StorageAreaNamespace::kInvalid:
      break;
  }
  return settings_namespace::INVALID;
}

}  // namespace extensions
