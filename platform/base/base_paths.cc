#include "base/base_paths.h"

#include <dlfcn.h>
#include <link.h>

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

// The file of the module (the executable or a shared library) whose code this
// is: dladdr on a function of base itself, so it is the module base is linked
// into, wherever it was loaded from.
bool GetModulePath(FilePath* result) {
  Dl_info info;
  link_map* map = nullptr;
  if (!dladdr1(reinterpret_cast<void*>(&GetModulePath), &info,
               reinterpret_cast<void**>(&map), RTLD_DL_LINKMAP) ||
      !map || !info.dli_fname) {
    return false;
  }
  // The executable's map has no name (dladdr would answer argv[0]).
  if (!map->l_name || map->l_name[0] == '\0') {
    return GetExecutablePath(result);
  }
  // A library found through a relative search path has a relative name.
  const FilePath module = MakeAbsoluteFilePath(FilePath(map->l_name));
  if (module.empty()) {
    return false;
  }
  *result = module;
  return true;
}

}  // namespace

bool PathProvider(int key, FilePath* result) {
  switch (key) {
    case DIR_CURRENT:
      return GetCurrentDirectory(result);
    case FILE_EXE:
      return GetExecutablePath(result);
    case FILE_MODULE:
      return GetModulePath(result);
    case DIR_EXE: {
      FilePath exe;
      if (!GetExecutablePath(&exe)) {
        return false;
      }
      *result = exe.DirName();
      return true;
    }
    case DIR_MODULE: {
      FilePath module;
      if (!GetModulePath(&module)) {
        return false;
      }
      *result = module.DirName();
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
