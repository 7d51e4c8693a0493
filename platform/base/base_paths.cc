#include "base/base_paths.h"

#include "base/files/file_util.h"

namespace base {

namespace {

bool GetExecutablePath(FilePath* result) {
  // /proc/self/exe names the binary even when argv[0] is relative or was
  // changed.
  FilePath exe;
  if (!ReadSymbolicLink(FilePath("/proc/self/exe"), &exe)) {
    return false;
  }
  *result = exe;
  return true;
}

}  // namespace

bool PathProvider(int key, FilePath* result) {
  switch (key) {
    case DIR_CURRENT:
      return GetCurrentDirectory(result);
    case FILE_EXE:
    case FILE_MODULE:
      return GetExecutablePath(result);
    case DIR_EXE:
    case DIR_MODULE: {
      FilePath exe;
      if (!GetExecutablePath(&exe)) {
        return false;
      }
      *result = exe.DirName();
      return true;
    }
    case DIR_TEMP:
      return GetTempDir(result);
    case DIR_HOME:
      *result = GetHomeDir();
      return !result->empty();
    default:
      return false;
  }
}

}  // namespace base
