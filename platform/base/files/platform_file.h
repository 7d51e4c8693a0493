// Mirrors the platform's base/files/platform_file.h on POSIX: a platform file
// is a file descriptor. Leaves out the Windows handle types.
#ifndef BASE_FILES_PLATFORM_FILE_H_
#define BASE_FILES_PLATFORM_FILE_H_

#include "base/files/scoped_file.h"

namespace base {

using PlatformFile = int;
using ScopedPlatformFile = ScopedFD;

inline constexpr PlatformFile kInvalidPlatformFile = -1;

}  // namespace base

#endif  // BASE_FILES_PLATFORM_FILE_H_
