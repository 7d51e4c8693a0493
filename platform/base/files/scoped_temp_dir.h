// Mirrors the platform's base::ScopedTempDir: a uniquely named folder that is
// deleted with all its contents when the object goes away. Leaves out nothing
// the product uses.
#ifndef BASE_FILES_SCOPED_TEMP_DIR_H_
#define BASE_FILES_SCOPED_TEMP_DIR_H_

#include "base/files/file_path.h"

namespace base {

class ScopedTempDir {
 public:
  ScopedTempDir();
  ScopedTempDir(ScopedTempDir&& other) noexcept;
  ScopedTempDir& operator=(ScopedTempDir&& other) noexcept;
  ScopedTempDir(const ScopedTempDir&) = delete;
  ScopedTempDir& operator=(const ScopedTempDir&) = delete;
  // Deletes the folder recursively.
  ~ScopedTempDir();

  // Creates a new folder under the system's temporary folder; false if one is
  // already held.
  [[nodiscard]] bool CreateUniqueTempDir();
  [[nodiscard]] bool CreateUniqueTempDirUnderPath(const FilePath& path);
  // Takes an existing folder (creating it when missing).
  [[nodiscard]] bool Set(const FilePath& path);

  // Deletes the folder now; true on success (the folder is then no longer
  // held).
  bool Delete();
  // Gives up ownership: the folder stays on disk.
  [[nodiscard]] FilePath Take();

  const FilePath& GetPath() const;
  bool IsValid() const;

 private:
  FilePath path_;
};

}  // namespace base

#endif  // BASE_FILES_SCOPED_TEMP_DIR_H_
