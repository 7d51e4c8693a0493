// Makes file permissions bind the calling thread, and the threads it starts
// meanwhile, even when tests run as root: root's override of them is a
// capability of each thread. Nothing changes for other users.
#ifndef ZELK_TEST_SCOPED_FILE_PERMISSIONS_APPLY_H_
#define ZELK_TEST_SCOPED_FILE_PERMISSIONS_APPLY_H_

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdint>

namespace zelk::test {

class ScopedFilePermissionsApply {
 public:
  ScopedFilePermissionsApply() : dropped_(SetOverride(false)) {}
  ScopedFilePermissionsApply(const ScopedFilePermissionsApply&) = delete;
  ScopedFilePermissionsApply& operator=(const ScopedFilePermissionsApply&) =
      delete;
  ~ScopedFilePermissionsApply() {
    if (dropped_) {
      SetOverride(true);
    }
  }

 private:
  // Whether it changed the calling thread's effective capabilities.
  static bool SetOverride(bool on) {
    __user_cap_header_struct header = {_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
    if (syscall(SYS_capget, &header, data) != 0) {
      return false;
    }
    const uint32_t bit = 1u << CAP_DAC_OVERRIDE;
    if (!(data[0].permitted & bit) || ((data[0].effective & bit) != 0) == on) {
      return false;
    }
    data[0].effective = on ? data[0].effective | bit : data[0].effective & ~bit;
    return syscall(SYS_capset, &header, data) == 0;
  }

  const bool dropped_;
};

}  // namespace zelk::test

#endif  // ZELK_TEST_SCOPED_FILE_PERMISSIONS_APPLY_H_
