/*
 * Checks the two helpers that keep a real companion away from the tests or clean up after it. The
 * launcher tests run no program: small text files stand in for the build folder, and
 * IsolatedLauncher is judged by the path it returns and the files it leaves. The reaper test uses
 * real processes, a shell that exits and the sleep it leaves behind, and looks at the process
 * table before and after the reaper is destroyed.
 */
#include "test/support/zelk_browser_run.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

#include "base/files/file_path.h"
#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/process/launch.h"
#include "base/process/process.h"
#include "base/strings/string_number_conversions.h"
#include "base/strings/string_util.h"
#include "gtest/gtest.h"

namespace zelk::test {
namespace {

class ZelkBrowserRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(temp_.CreateUniqueTempDir());
    // Links are resolved here because IsolatedLauncher resolves the launcher's path, and the tests
    // compare paths for equality. A temporary folder reached through a symbolic link would
    // otherwise fail the framework check.
    root_ = base::MakeAbsoluteFilePath(temp_.GetPath());
    build_ = root_.Append("build");
    ASSERT_TRUE(base::CreateDirectory(build_));
    ASSERT_TRUE(base::WriteFile(build_.Append("zelk_browser"), "launcher"));
    ASSERT_TRUE(base::WriteFile(build_.Append("libzelk_browser_framework.so"),
                                "framework"));
  }

  base::ScopedTempDir temp_;
  base::FilePath root_;
  base::FilePath build_;
};

TEST_F(ZelkBrowserRunTest, LauncherBesideTheCompanionRunsFromAFolderOfItsOwn) {
  ASSERT_TRUE(base::WriteFile(build_.Append("browser-control"), "companion"));
  const base::FilePath prefix = root_.Append("run");
  // Twice with the same prefix: the folder is made anew.
  for (int i = 0; i < 2; ++i) {
    const base::FilePath launcher(
        IsolatedLauncher(build_.Append("zelk_browser").value(), prefix));
    const base::FilePath folder = root_.Append("run.launcher");
    EXPECT_EQ(launcher, folder.Append("zelk_browser"));
    // A copy: the launcher finds the framework through /proc/self/exe.
    base::FilePath target;
    EXPECT_FALSE(base::ReadSymbolicLink(launcher, &target));
    EXPECT_EQ(ReadText(launcher), "launcher");
    // The framework is there under its own name, not through a symbolic
    // link that would lead the module directory back to the build folder.
    const base::FilePath framework =
        folder.Append("libzelk_browser_framework.so");
    EXPECT_FALSE(base::ReadSymbolicLink(framework, &target));
    // Resolving changes nothing, so no part of the path is a symbolic link.
    EXPECT_EQ(base::MakeAbsoluteFilePath(framework), framework);
    EXPECT_EQ(ReadText(framework), "framework");
    // The point of the copy: no companion beside the framework.
    EXPECT_FALSE(base::PathExists(folder.Append("browser-control")));
  }
}

TEST_F(ZelkBrowserRunTest, LauncherWithoutCompanionRunsAsGiven) {
  const std::string path = build_.Append("zelk_browser").value();
  // The very string comes back, and below, no folder was made for it.
  EXPECT_EQ(IsolatedLauncher(path, root_.Append("run")), path);
  EXPECT_FALSE(base::PathExists(root_.Append("run.launcher")));
}

TEST(ScopedCompanionReaperTest, EndsWhatAnExitedChildLeftRunning) {
  // Declared outside the block so that the pid can still be checked once the reaper is gone.
  int orphan = 0;
  {
    // Comes before the launch, so that the sleep is handed to this process when the shell exits.
    ScopedCompanionReaper reaper;
    base::ScopedTempDir temp;
    ASSERT_TRUE(temp.CreateUniqueTempDir());
    const base::FilePath pid_file = temp.GetPath().Append("pid");
    // Its parent exits at once, as the browser does after launching the
    // companion.
    base::LaunchOptions options;
    // LaunchProcess returns only after the shell has ended, so by then the pid file is written and
    // the sleep has its new parent.
    options.wait = true;
    base::Process shell = base::LaunchProcess(
        {"/bin/sh", "-c",
         "sleep 300 </dev/null >/dev/null 2>&1 & echo $! > " +
             pid_file.value()},
        options);
    ASSERT_TRUE(shell.IsValid());
    // The newline from echo has to go, as StringToInt rejects trailing white space.
    ASSERT_TRUE(base::StringToInt(
        base::TrimWhitespaceASCII(ReadText(pid_file), base::TRIM_ALL),
        &orphan));
    const std::vector<int> children = ScopedCompanionReaper::Children();
    EXPECT_NE(std::find(children.begin(), children.end(), orphan),
              children.end());
  }
  // Signal 0 only asks whether the pid exists. A killed but unreaped child would still be found,
  // so ESRCH shows that it was reaped as well. The sleep lasts 300 seconds, far beyond
  // kReapTimeout, so it did not end by itself.
  EXPECT_EQ(kill(orphan, 0), -1);
  EXPECT_EQ(errno, ESRCH);
}

}  // namespace
}  // namespace zelk::test
