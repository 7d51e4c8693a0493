// Mirrors the platform's base/system/sys_info.h: facts about the running
// system. Only the operating system's version numbers, which on Linux are the
// kernel release's first three numbers. Left out: every other query.
#ifndef BASE_SYSTEM_SYS_INFO_H_
#define BASE_SYSTEM_SYS_INFO_H_

#include <cstdint>

namespace base {

class SysInfo {
 public:
  SysInfo() = delete;

  // The running system's major, minor and bugfix version; a number the
  // system does not report is 0.
  static void OperatingSystemVersionNumbers(int32_t* major_version,
                                            int32_t* minor_version,
                                            int32_t* bugfix_version);
};

}  // namespace base

#endif  // BASE_SYSTEM_SYS_INFO_H_
