// Mirrors the platform's base::ScopedPathOverride: overrides one PathService
// key for a test (by default with a new temporary folder that is deleted
// afterwards) and restores the previous override, or none, when it goes away.
#ifndef BASE_TEST_SCOPED_PATH_OVERRIDE_H_
#define BASE_TEST_SCOPED_PATH_OVERRIDE_H_

#include <optional>

#include "base/files/file_path.h"
#include "base/files/scoped_temp_dir.h"

namespace base {

class ScopedPathOverride {
 public:
  // Overrides `key` with a new temporary folder.
  explicit ScopedPathOverride(int key);
  ScopedPathOverride(int key, const FilePath& dir);
  ScopedPathOverride(int key,
                     const FilePath& path,
                     bool is_absolute,
                     bool create);
  ScopedPathOverride(const ScopedPathOverride&) = delete;
  ScopedPathOverride& operator=(const ScopedPathOverride&) = delete;
  ~ScopedPathOverride();

 private:
  void SaveOriginal();

  int key_;
  ScopedTempDir temp_dir_;
  std::optional<FilePath> original_override_;
};

}  // namespace base

#endif  // BASE_TEST_SCOPED_PATH_OVERRIDE_H_
