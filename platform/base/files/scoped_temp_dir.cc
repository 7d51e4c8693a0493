/*
 * Ties a folder's lifetime to an object. path_ is empty while nothing is held, and the calls that
 * acquire a folder fail unless it is. Destruction and move assignment go through Delete(), whereas
 * Take() hands the path out and leaves nothing to delete.
 */
#include "base/files/scoped_temp_dir.h"

#include <utility>

#include "base/check.h"
#include "base/files/file_util.h"

namespace base {

namespace {
constexpr char kScopedDirPrefix[] = "scoped_dir";
}  // namespace

ScopedTempDir::ScopedTempDir() = default;

ScopedTempDir::ScopedTempDir(ScopedTempDir&& other) noexcept
    : path_(other.Take()) {}

ScopedTempDir& ScopedTempDir::operator=(ScopedTempDir&& other) noexcept {
  if (this != &other) {
    if (!path_.empty()) {
      Delete();
    }
    path_ = other.Take();
  }
  return *this;
}

ScopedTempDir::~ScopedTempDir() {
  if (!path_.empty()) {
    Delete();
  }
}

bool ScopedTempDir::CreateUniqueTempDir() {
  if (!path_.empty()) {
    return false;
  }
  return CreateNewTempDirectory(kScopedDirPrefix, &path_);
}

bool ScopedTempDir::CreateUniqueTempDirUnderPath(const FilePath& base_path) {
  // The emptiness test comes first, so base_path is not created when a folder is already held.
  if (!path_.empty() || !CreateDirectory(base_path)) {
    return false;
  }
  return CreateTemporaryDirInDir(base_path, kScopedDirPrefix, &path_);
}

bool ScopedTempDir::Set(const FilePath& path) {
  if (!path_.empty() || !CreateDirectory(path)) {
    return false;
  }
  // An existing folder is owned like a new one: its earlier contents go too when it is deleted.
  path_ = path;
  return true;
}

bool ScopedTempDir::Delete() {
  if (path_.empty()) {
    return false;
  }
  if (!DeletePathRecursively(path_)) {
    return false;
  }
  // Cleared only after success, so after a failure the destructor tries again.
  path_.clear();
  return true;
}

FilePath ScopedTempDir::Take() {
  return std::exchange(path_, FilePath());
}

const FilePath& ScopedTempDir::GetPath() const {
  DCHECK(!path_.empty()) << "Did you call CreateUniqueTempDir*?";
  return path_;
}

bool ScopedTempDir::IsValid() const {
  return !path_.empty() && DirectoryExists(path_);
}

}  // namespace base
