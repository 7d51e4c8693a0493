/*
 * Reads the kernel release string through uname() and parses its leading numbers.
 */
#include "base/system/sys_info.h"

#include <sys/utsname.h>

#include <cstdio>

namespace base {

// static
void SysInfo::OperatingSystemVersionNumbers(int32_t* major_version,
                                            int32_t* minor_version,
                                            int32_t* bugfix_version) {
  // Zeros stay wherever parsing stops: "6.1-rc3" yields 6, 1 and 0, and a failed uname() yields
  // three zeros.
  int major = 0;
  int minor = 0;
  int bugfix = 0;
  struct utsname info;
  if (uname(&info) == 0) {
    // "6.1.0-28-amd64": whatever follows the numbers is the distribution's.
    std::sscanf(info.release, "%d.%d.%d", &major, &minor, &bugfix);
  }
  *major_version = major;
  *minor_version = minor;
  *bugfix_version = bugfix;
}

}  // namespace base
