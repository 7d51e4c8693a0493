/*
 * Checks waiting and termination on real children, and the refusals for the current, an invalid
 * and a non-child process. The children are /bin/sleep, which outlasts the short waits, and shells
 * that exit with a chosen code. Where exit_code starts at -100, that value marks an output nobody
 * has written yet.
 */
#include "base/process/process.h"

#include <signal.h>
#include <unistd.h>

#include "base/process/launch.h"
#include "base/process/process_handle.h"
#include "gtest/gtest.h"

namespace base {
namespace {

TEST(ProcessTest, CurrentAndInvalid) {
  const Process current = Process::Current();
  EXPECT_TRUE(current.IsValid());
  EXPECT_TRUE(current.is_current());
  EXPECT_EQ(current.Pid(), GetCurrentProcId());
  EXPECT_EQ(GetCurrentProcId(), ::getpid());
  EXPECT_EQ(GetParentProcessId(GetCurrentProcessHandle()), ::getppid());
  // A process is not its own child, so there is nothing to wait for.
  EXPECT_FALSE(current.WaitForExitWithTimeout(Milliseconds(1), nullptr));
  EXPECT_FALSE(current.Terminate(0, false));  // Never itself.

  Process invalid;
  EXPECT_FALSE(invalid.IsValid());
  EXPECT_EQ(invalid.Pid(), kNullProcessId);
  EXPECT_FALSE(invalid.WaitForExit(nullptr));
  EXPECT_FALSE(invalid.Terminate(0, true));
}

TEST(ProcessTest, WaitWithTimeoutAndTerminate) {
  Process child = LaunchProcess({"/bin/sleep", "60"}, LaunchOptions());
  ASSERT_TRUE(child.IsValid());
  int exit_code = -100;
  EXPECT_FALSE(child.WaitForExitWithTimeout(Milliseconds(20), &exit_code));
  // A zero timeout amounts to a single look, and the child is still asleep.
  EXPECT_FALSE(child.WaitForExitWithTimeout(TimeDelta(), &exit_code));
  // Neither timed-out wait may touch the output.
  EXPECT_EQ(exit_code, -100);

  Process moved = std::move(child);
  EXPECT_FALSE(child.IsValid());  // NOLINT(bugprone-use-after-move): moved-from
                                  // is defined.
  EXPECT_TRUE(moved.Terminate(0, /*wait=*/true));
  EXPECT_FALSE(moved.WaitForExit(&exit_code));  // Terminate reaped it.
}

TEST(ProcessTest, WaitReportsExitCodeAndSignal) {
  Process quick = LaunchProcess({"/bin/sh", "-c", "exit 7"}, LaunchOptions());
  ASSERT_TRUE(quick.IsValid());
  int exit_code = -100;
  // Generous: only waits this long on a badly loaded machine.
  ASSERT_TRUE(quick.WaitForExitWithTimeout(Seconds(60), &exit_code));
  EXPECT_EQ(exit_code, 7);

  Process killed = LaunchProcess({"/bin/sleep", "60"}, LaunchOptions());
  ASSERT_TRUE(killed.IsValid());
  ASSERT_EQ(::kill(killed.Pid(), SIGKILL), 0);
  // The wait itself succeeds although the child was killed; only the reported code tells the two
  // kinds of exit apart.
  ASSERT_TRUE(killed.WaitForExit(&exit_code));
  EXPECT_EQ(exit_code, -1);

  // A process that is not a child cannot be waited for.
  const Process parent = Process::Open(::getppid());
  EXPECT_FALSE(parent.WaitForExitWithTimeout(Milliseconds(1), nullptr));
}

}  // namespace
}  // namespace base
