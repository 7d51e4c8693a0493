// Mirrors the platform's base::PlatformThread statics used by the product: the
// OS thread id (gettid), naming the current thread (visible to the OS,
// truncated to its 15-character limit, and kept in full for GetName()),
// sleeping and yielding. Leaves out thread creation (base::Thread and
// std::thread serve), priorities and thread types.
#ifndef BASE_THREADING_PLATFORM_THREAD_H_
#define BASE_THREADING_PLATFORM_THREAD_H_

#include <sys/types.h>

#include <string>

#include "base/time/time.h"

namespace base {

using PlatformThreadId = pid_t;
inline constexpr PlatformThreadId kInvalidThreadId = 0;

class PlatformThread {
 public:
  PlatformThread() = delete;

  static PlatformThreadId CurrentId();
  static void SetName(const std::string& name);
  // The name given to SetName() on this thread, or "" when none was.
  static const char* GetName();
  // Sleeps real time; tests use mock time instead.
  static void Sleep(TimeDelta duration);
  static void YieldCurrentThread();
};

}  // namespace base

#endif  // BASE_THREADING_PLATFORM_THREAD_H_
