#include "base/files/scoped_file.h"

#include <unistd.h>

namespace base {

void ScopedFD::reset(int fd) {
  if (fd_ >= 0 && fd_ != fd) {
    // close() is not retried on EINTR: on Linux the descriptor is released
    // either way.
    ::close(fd_);
  }
  fd_ = fd;
}

}  // namespace base
