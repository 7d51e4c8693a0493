/*
 * Converts persistent storage areas to their names and back by exact, case-sensitive match: "sync"
 * gives SYNC, "Sync" gives INVALID, and INVALID becomes "", which reads back as INVALID.
 */
#include "extensions/browser/api/storage/settings_namespace.h"

namespace extensions::settings_namespace {

std::string ToString(Namespace settings_namespace) {
  switch (settings_namespace) {
    case LOCAL:
      return "local";
    case SYNC:
      return "sync";
    case MANAGED:
      return "managed";
    case INVALID:
      break;
  }
  return std::string();
}

Namespace FromString(std::string_view name) {
  if (name == "local") {
    return LOCAL;
  }
  if (name == "sync") {
    return SYNC;
  }
  if (name == "managed") {
    return MANAGED;
  }
  return INVALID;
}

}  // namespace extensions::settings_namespace
