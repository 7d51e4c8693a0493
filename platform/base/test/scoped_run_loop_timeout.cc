/*
 * Installs a time limit for the current thread's run loops and puts the previous limit back on
 * destruction. The thread is given a pointer into this object, so nested instances must be
 * destroyed in reverse order of creation.
 */
#include "base/test/scoped_run_loop_timeout.h"

#include "base/functional/bind.h"
#include "gtest/gtest.h"

namespace base::test {

namespace {

// The first two arguments are bound in the constructor; the run location is supplied when the
// limit is hit, so the failure is reported there.
void FailTest(const Location& timeout_location,
              TimeDelta timeout,
              const Location& run_location) {
  GTEST_MESSAGE_AT_(run_location.file_name(), run_location.line_number(),
                    ("RunLoop::Run() timed out after " +
                     std::to_string(timeout.InSecondsF()) +
                     " s (timeout set at " + timeout_location.ToString() + ")")
                        .c_str(),
                    ::testing::TestPartResult::kNonFatalFailure);
}

}  // namespace

ScopedRunLoopTimeout::ScopedRunLoopTimeout(const Location& timeout_location,
                                           TimeDelta timeout)
    : nested_timeout_(RunLoop::GetTimeoutForCurrentThread()) {
  run_timeout_.timeout = timeout;
  run_timeout_.on_timeout = BindRepeating(&FailTest, timeout_location, timeout);
  RunLoop::SetTimeoutForCurrentThread(&run_timeout_);
}

ScopedRunLoopTimeout::~ScopedRunLoopTimeout() {
  RunLoop::SetTimeoutForCurrentThread(nested_timeout_);
}

}  // namespace base::test
