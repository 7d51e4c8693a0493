// The launcher zelk_browser as a real process: it loads the framework from its
// own folder, whatever name it was started by, and without a usable framework
// it says which file failed and why.
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "base/files/file_path.h"
#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "gmock/gmock.h"
#include "gtest/gtest.h"
#include "test/support/zelk_browser_run.h"

namespace {

using ::testing::HasSubstr;

constexpr char kFrameworkFileName[] = "libzelk_browser_framework.so";
constexpr int kExitNoFramework = 3;

class ZelkBrowserLauncherTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(temp_.CreateUniqueTempDir());
    root_ = base::MakeAbsoluteFilePath(temp_.GetPath());
  }

  // A new folder `name` holding a copy of the launcher; answers the copy.
  base::FilePath CopyLauncherInto(const std::string& name) {
    const base::FilePath folder = root_.Append(name);
    const base::FilePath launcher = folder.Append("zelk_browser");
    EXPECT_TRUE(base::CreateDirectory(folder));
    EXPECT_TRUE(base::CopyFile(base::FilePath(ZELK_BROWSER_PATH), launcher));
    EXPECT_EQ(chmod(launcher.value().c_str(), 0755), 0);
    return launcher;
  }

  // Runs `launcher` with `args`; its output files go into the root folder.
  zelk::test::ShellRun Run(const base::FilePath& launcher,
                           const std::vector<std::string>& args) {
    return zelk::test::RunZelkBrowser(
        launcher.value(), args,
        root_.Append(launcher.DirName().BaseName().value() + ".run"));
  }

  base::ScopedTempDir temp_;
  base::FilePath root_;
};

// What stands in the launcher's folder under the framework's name.
enum class Framework { kMissing, kNotALibrary, kWithoutEntryPoint };

TEST_F(ZelkBrowserLauncherTest, RefusesAFolderWithoutAUsableFramework) {
  // The line on standard error is `before` PATH `after`, then the loader's
  // reason.
  struct Case {
    Framework framework;
    const char* before;
    const char* after;
    const char* dl_error;
  };
  const Case cases[] = {
      {Framework::kMissing, "cannot load the framework ", ": ",
       "No such file or directory"},
      {Framework::kNotALibrary, "cannot load the framework ", ": ",
       "invalid ELF header"},
      {Framework::kWithoutEntryPoint, "the framework ",
       " has no ChromeMain: ", "undefined symbol: ChromeMain"},
  };
  for (const Case& c : cases) {
    const std::string name =
        "case" + std::to_string(static_cast<int>(c.framework));
    SCOPED_TRACE(name);
    const base::FilePath launcher = CopyLauncherInto(name);
    const base::FilePath framework =
        launcher.DirName().Append(kFrameworkFileName);
    if (c.framework == Framework::kNotALibrary) {
      // Longer than an ELF header, so the loader reads one and refuses it.
      ASSERT_TRUE(base::WriteFile(framework, std::string(256, 'x')));
    } else if (c.framework == Framework::kWithoutEntryPoint) {
      ASSERT_TRUE(base::CopyFile(
          base::FilePath(ZELK_LIBRARY_WITHOUT_ENTRY_PATH), framework));
    }
    const zelk::test::ShellRun run = Run(launcher, {"--help"});
    EXPECT_EQ(run.exit_code, kExitNoFramework);
    EXPECT_THAT(run.err, HasSubstr(std::string("zelk_browser: ") + c.before +
                                   framework.value() + c.after));
    EXPECT_THAT(run.err, HasSubstr(c.dl_error));
    EXPECT_EQ(run.out, "");
  }
}

// /proc/self/exe, not argv[0]: a link elsewhere still finds the framework
// beside the real launcher, and a copy of both runs from its new folder.
TEST_F(ZelkBrowserLauncherTest, FindsTheFrameworkBesideItsOwnFile) {
  ASSERT_TRUE(base::CreateDirectory(root_.Append("link")));
  const base::FilePath link = root_.Append("link").Append("linked_browser");
  ASSERT_EQ(symlink(ZELK_BROWSER_PATH, link.value().c_str()), 0);
  zelk::test::ShellRun run = Run(link, {"--help"});
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_THAT(run.out, HasSubstr("Usage: zelk_browser"));

  const base::FilePath launcher = CopyLauncherInto("copy");
  ASSERT_TRUE(base::CopyFile(base::FilePath(ZELK_FRAMEWORK_PATH),
                             launcher.DirName().Append(kFrameworkFileName)));
  run = Run(launcher, {"--help"});
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_THAT(run.out, HasSubstr("Usage: zelk_browser"));
  // The framework's own exit codes come through: a usage error is 2.
  run = Run(launcher, {"unexpected"});
  EXPECT_EQ(run.exit_code, 2);
  EXPECT_THAT(run.out, HasSubstr("unexpected argument"));
}

// The browser starts the companion from the framework's folder: a fresh build
// puts it there, beside the launcher.
TEST(ZelkBrowserBuildFolderTest, HoldsTheLauncherTheFrameworkAndTheCompanion) {
  const base::FilePath folder = base::FilePath(ZELK_FRAMEWORK_PATH).DirName();
  EXPECT_EQ(base::FilePath(ZELK_BROWSER_PATH).DirName(), folder);
  EXPECT_TRUE(base::PathExists(folder.Append("browser-control")));
}

}  // namespace
