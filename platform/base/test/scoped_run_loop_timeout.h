// Mirrors the platform's base::test::ScopedRunLoopTimeout: bounds, in real
// time, how long RunLoop::Run() may take on the current thread while the object
// lives. When the bound is hit the test fails (at the Run() call) and Run()
// returns. TaskEnvironment installs one on its main thread.
#ifndef BASE_TEST_SCOPED_RUN_LOOP_TIMEOUT_H_
#define BASE_TEST_SCOPED_RUN_LOOP_TIMEOUT_H_

#include "base/location.h"
#include "base/run_loop.h"
#include "base/time/time.h"

namespace base::test {

class ScopedRunLoopTimeout {
 public:
  ScopedRunLoopTimeout(const Location& timeout_location, TimeDelta timeout);
  ScopedRunLoopTimeout(const ScopedRunLoopTimeout&) = delete;
  ScopedRunLoopTimeout& operator=(const ScopedRunLoopTimeout&) = delete;
  ~ScopedRunLoopTimeout();

 private:
  RunLoop::RunLoopTimeout run_timeout_;
  const RunLoop::RunLoopTimeout* const nested_timeout_;
};

}  // namespace base::test

#endif  // BASE_TEST_SCOPED_RUN_LOOP_TIMEOUT_H_
