// Mirrors the platform's base/base_paths.h: the keys of the paths that base
// itself provides through PathService. Later layers number their own keys from
// PATH_END on. Leaves out the source-tree and test-data keys and the per-OS
// keys.
#ifndef BASE_BASE_PATHS_H_
#define BASE_BASE_PATHS_H_

#include "base/files/file_path.h"

namespace base {

enum BasePathKey {
  PATH_START = 0,

  DIR_CURRENT,  // The current working directory.
  DIR_EXE,      // The folder of the running executable.
  DIR_MODULE,  // The folder of the module holding base: the shared library
               // base is linked into (the framework's folder), else the
               // executable's.
  DIR_TEMP,    // The temporary folder.
  DIR_HOME,    // The user's home folder.
  FILE_EXE,    // The running executable.
  FILE_MODULE,  // The module holding base (a shared library or the
                // executable).

  PATH_END
};

// The provider of the keys above, registered with PathService by default.
bool PathProvider(int key, FilePath* result);

}  // namespace base

#endif  // BASE_BASE_PATHS_H_
