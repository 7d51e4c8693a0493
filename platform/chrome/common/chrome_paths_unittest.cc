/*
 * Checks how the user data and logs directories are worked out from XDG_CONFIG_HOME, the home
 * folder, the "user-data-dir" switch and PathService overrides. The fixture gives each test a
 * fresh temporary directory to build its expected paths from. Environment, command line and path
 * changes are held in scoped objects, so one test's process-wide state does not leak into the
 * next. Several tests call PathProvider directly, so the answer comes from the provider itself and
 * not from an override.
 */
#include "chrome/common/chrome_paths.h"

#include <stdlib.h>

#include <optional>
#include <string>

#include "base/base_paths.h"
#include "base/command_line.h"
#include "base/files/file_path.h"
#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/path_service.h"
#include "base/test/scoped_command_line.h"
#include "base/test/scoped_path_override.h"
#include "gtest/gtest.h"

namespace chrome {
namespace {

// Sets or clears one environment variable for the life of the object.
class ScopedEnvironmentVariable {
 public:
  ScopedEnvironmentVariable(const char* name, const char* value) : name_(name) {
    // The old value is copied into a string because the pointer from getenv() may stop being valid
    // once setenv() or unsetenv() runs.
    if (const char* old = getenv(name))
      old_ = old;
    // Null removes the variable, while "" leaves it present but empty; the fallback test needs
    // both states.
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  ~ScopedEnvironmentVariable() {
    if (old_)
      setenv(name_.c_str(), old_->c_str(), 1);
    else
      unsetenv(name_.c_str());
  }

 private:
  std::string name_;
  // Empty when the variable was not set before, so that the destructor removes it instead of
  // leaving an empty one behind.
  std::optional<std::string> old_;
};

class ChromePathsTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(temp_dir_.CreateUniqueTempDir()); }
  base::ScopedTempDir temp_dir_;
};

TEST_F(ChromePathsTest, DefaultUserDataDirectoryFollowsXdgConfigHome) {
  base::FilePath xdg = temp_dir_.GetPath().Append("xdg");
  ScopedEnvironmentVariable xdg_config_home("XDG_CONFIG_HOME",
                                            xdg.value().c_str());
  base::FilePath dir;
  ASSERT_TRUE(GetDefaultUserDataDirectory(&dir));
  EXPECT_EQ(dir, xdg.Append("zelk-browser"));

  // The provider's default answer creates the folder.
  base::FilePath provided;
  // This reaches the default branch only if the process's command line has neither "user-data-dir"
  // nor "type". The "xdg" folder does not exist yet either, so the provider has to create the
  // parent along with "zelk-browser".
  ASSERT_TRUE(chrome::PathProvider(DIR_USER_DATA, &provided));
  EXPECT_EQ(provided, dir);
  EXPECT_TRUE(base::DirectoryExists(dir));
}

TEST_F(ChromePathsTest, DefaultUserDataDirectoryFallsBackToDotConfig) {
  // The cast gives both list elements the type const char*; a bare nullptr would keep the list's
  // type from being deduced.
  for (const char* empty_or_unset : {"", static_cast<const char*>(nullptr)}) {
    ScopedEnvironmentVariable xdg_config_home("XDG_CONFIG_HOME",
                                              empty_or_unset);
    base::ScopedPathOverride home(base::DIR_HOME, temp_dir_.GetPath());
    base::FilePath dir;
    ASSERT_TRUE(GetDefaultUserDataDirectory(&dir));
    EXPECT_EQ(dir,
              temp_dir_.GetPath().Append(".config").Append("zelk-browser"));
  }
}

TEST_F(ChromePathsTest, UserDataDirSwitchIsAnsweredBeforeItIsApplied) {
  base::test::ScopedCommandLine scoped_command_line;
  base::CommandLine* command_line = scoped_command_line.GetProcessCommandLine();

  base::FilePath given = temp_dir_.GetPath().Append("given");
  command_line->AppendSwitchPath("user-data-dir", given);
  base::FilePath dir;
  ASSERT_TRUE(chrome::PathProvider(DIR_USER_DATA, &dir));
  EXPECT_EQ(dir, given);
  // Nothing is created on the way: a child process must not make the folder.
  EXPECT_FALSE(base::PathExists(given));

  // A relative folder is taken from the working directory.
  command_line->AppendSwitchASCII("user-data-dir", "relative/udd");
  // The second value replaces the first for the same switch, so the provider now sees
  // "relative/udd", finds it is not absolute and joins it to the working directory.
  ASSERT_TRUE(chrome::PathProvider(DIR_USER_DATA, &dir));
  base::FilePath current;
  ASSERT_TRUE(base::GetCurrentDirectory(&current));
  EXPECT_EQ(dir, current.Append("relative/udd"));
}

TEST_F(ChromePathsTest, LogsLiveInTheUserDataDirectory) {
  RegisterPathProvider();
  RegisterPathProvider();  // A second registration is harmless.
  // DIR_LOGS is answered by PathProvider, which asks PathService for DIR_USER_DATA in turn, so
  // overriding that one key moves the logs as well.
  base::ScopedPathOverride user_data(DIR_USER_DATA, temp_dir_.GetPath());
  base::FilePath logs;
  ASSERT_TRUE(base::PathService::Get(DIR_LOGS, &logs));
  EXPECT_EQ(logs, temp_dir_.GetPath());
  // PATH_END is one past the last real key (1000 and 1001 are used, so it is 1002) and falls to
  // the provider's default case.
  EXPECT_FALSE(chrome::PathProvider(PATH_END, &logs));
}

}  // namespace
}  // namespace chrome
