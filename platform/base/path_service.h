// Mirrors the platform's base::PathService: well-known paths looked up by
// integer key. Overrides win over providers; providers registered later are
// asked before earlier ones, each only for keys in its range [key_start,
// key_end); base's own provider answers the keys of base_paths.h. Answers are
// cached until the next override. Thread-safe; providers are called without the
// lock held, so a provider may itself ask PathService for another key. Leaves
// out DisableCache and the provider's sanity checks in debug builds.
#ifndef BASE_PATH_SERVICE_H_
#define BASE_PATH_SERVICE_H_

#include <optional>

#include "base/files/file_path.h"

namespace base {

class ScopedPathOverride;

class PathService {
 public:
  PathService() = delete;

  // Fills `*path` and returns true when the key has a path. A path that steps
  // up through ".." is made absolute first.
  static bool Get(int key, FilePath* path);
  // As Get, but the key must have a path.
  static FilePath CheckedGet(int key);

  // Makes `key` answer `path` from now on; the folder is created when missing
  // and a relative path made absolute. DIR_CURRENT cannot be overridden. False
  // when the path cannot be used.
  static bool Override(int key, const FilePath& path);
  // As Override, with `is_absolute` saying the path needs no resolving and
  // `create` whether to create the folder.
  static bool OverrideAndCreateIfNeeded(int key,
                                        const FilePath& path,
                                        bool is_absolute,
                                        bool create);
  static bool RemoveOverrideForTests(int key);
  static bool IsOverriddenForTesting(int key);

  using ProviderFunc = bool (*)(int, FilePath*);
  static void RegisterProvider(ProviderFunc provider,
                               int key_start,
                               int key_end);

 private:
  friend class ScopedPathOverride;

  static std::optional<FilePath> GetOverride(int key);
};

}  // namespace base

#endif  // BASE_PATH_SERVICE_H_
