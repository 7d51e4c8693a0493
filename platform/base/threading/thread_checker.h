// Mirrors the platform's base::ThreadChecker and its macros: checks that an
// object is used on one thread. Bound to the thread it was created on, or,
// after DetachFromThread(), to the next one that checks. The macros check in
// every build here.
#ifndef BASE_THREADING_THREAD_CHECKER_H_
#define BASE_THREADING_THREAD_CHECKER_H_

#include <mutex>

#include "base/check.h"
#include "base/threading/platform_thread.h"

namespace base {

class ThreadChecker {
 public:
  ThreadChecker();
  ThreadChecker(const ThreadChecker&) = delete;
  ThreadChecker& operator=(const ThreadChecker&) = delete;
  ~ThreadChecker();

  bool CalledOnValidThread() const;
  void DetachFromThread();

 private:
  mutable std::mutex lock_;
  mutable PlatformThreadId bound_;
};

}  // namespace base

#define THREAD_CHECKER(name) ::base::ThreadChecker name
#define DCHECK_CALLED_ON_VALID_THREAD(name) \
  CHECK((name).CalledOnValidThread()) << "called on the wrong thread. "
#define DETACH_FROM_THREAD(name) (name).DetachFromThread()

#endif  // BASE_THREADING_THREAD_CHECKER_H_
