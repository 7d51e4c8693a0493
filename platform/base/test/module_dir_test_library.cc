// A shared library with its own copy of base, for the path service's test:
// answers base's path keys as code inside a loaded library sees them.
#include <cstddef>
#include <cstring>

#include "base/files/file_path.h"
#include "base/path_service.h"

extern "C" __attribute__((visibility("default"))) bool
GetBasePathForTesting(int key, char* buffer, size_t size) {
  base::FilePath path;
  if (!base::PathService::Get(key, &path) || path.value().size() >= size) {
    return false;
  }
  memcpy(buffer, path.value().c_str(), path.value().size() + 1);
  return true;
}
