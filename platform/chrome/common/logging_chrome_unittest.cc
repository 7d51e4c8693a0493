/*
 * Checks the log file's name, the logging destination and the accepted log levels, each with a
 * table of cases. Command lines are built in memory, so the process's own one is not touched. The
 * environment variable is changed through a scoped object, and the fixture resets logging after
 * each test because its settings belong to the whole process.
 */
#include "chrome/common/logging_chrome.h"

#include <stdlib.h>

#include <optional>
#include <string>
#include <vector>

#include "base/command_line.h"
#include "base/files/file_path.h"
#include "base/files/scoped_temp_dir.h"
#include "base/logging.h"
#include "base/test/scoped_path_override.h"
#include "chrome/common/chrome_paths.h"
#include "gtest/gtest.h"

namespace logging {
namespace {

base::CommandLine CommandLineWith(std::vector<std::string> switches) {
  // The first element of argv is taken as the program name, so a placeholder must stand before the
  // switches or the first of them would be lost.
  std::vector<std::string> argv = {"browser"};
  argv.insert(argv.end(), switches.begin(), switches.end());
  return base::CommandLine(argv);
}

// Sets CHROME_LOG_FILE, or removes it when given null, and puts back the earlier state at the end
// of the scope. An empty string is different from null: the variable then exists without a value.
class ScopedLogFileVariable {
 public:
  explicit ScopedLogFileVariable(const char* value) {
    if (const char* old = getenv("CHROME_LOG_FILE"))
      old_ = old;
    if (value)
      setenv("CHROME_LOG_FILE", value, 1);
    else
      unsetenv("CHROME_LOG_FILE");
  }
  ~ScopedLogFileVariable() {
    if (old_)
      setenv("CHROME_LOG_FILE", old_->c_str(), 1);
    else
      unsetenv("CHROME_LOG_FILE");
  }

 private:
  std::optional<std::string> old_;
};

class LoggingChromeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // GetLogFileName() needs DIR_LOGS, which PathService can answer only once the provider is
    // registered. Repeating this for each test is fine, since only the first call registers it.
    chrome::RegisterPathProvider();
    ASSERT_TRUE(temp_dir_.CreateUniqueTempDir());
  }
  // Without the reset, a destination or minimum level set by one test would carry over into later
  // ones.
  void TearDown() override { ResetLoggingForTesting(); }
  base::ScopedTempDir temp_dir_;
};

TEST_F(LoggingChromeTest, LogFileNameFromSwitchEnvironmentOrLogsDirectory) {
  // With neither switch nor variable, the lookup goes from DIR_LOGS to DIR_USER_DATA and ends in
  // this temporary directory.
  base::ScopedPathOverride user_data(chrome::DIR_USER_DATA,
                                     temp_dir_.GetPath());
  const base::FilePath default_file =
      temp_dir_.GetPath().Append("zelk_browser.log");
  // An empty value counts as absent at both steps: "--log-file=" with "/x/env.log" gives the
  // variable's path, and "--log-file=" with "" gives the default file. When both have a value, the
  // switch wins.
  const struct {
    std::vector<std::string> switches;
    const char* environment;
    base::FilePath expected;
  } kCases[] = {
      {{}, nullptr, default_file},
      {{"--log-file="}, "", default_file},
      {{"--log-file=/x/switch.log"}, nullptr, base::FilePath("/x/switch.log")},
      {{}, "/x/env.log", base::FilePath("/x/env.log")},
      {{"--log-file=/x/switch.log"},
       "/x/env.log",
       base::FilePath("/x/switch.log")},
      {{"--log-file="}, "/x/env.log", base::FilePath("/x/env.log")},
  };
  for (const auto& c : kCases) {
    // Built inside the loop so that each case's variable is undone before the next case starts.
    ScopedLogFileVariable variable(c.environment);
    EXPECT_EQ(GetLogFileName(CommandLineWith(c.switches)), c.expected)
        << (c.switches.empty() ? "" : c.switches[0]) << " / "
        << (c.environment ? c.environment : "(unset)");
  }
}

TEST_F(LoggingChromeTest, DestinationFromEnableLogging) {
  const struct {
    std::vector<std::string> switches;
    LoggingDestination expected;
  } kCases[] = {
      {{}, LOG_NONE},
      {{"--enable-logging"}, LOG_TO_FILE},
      {{"--enable-logging=file"}, LOG_TO_FILE},
      {{"--enable-logging=stderr"}, LOG_TO_STDERR},
      // Unknown to the platform: reported, and the file is used.
      {{"--enable-logging=handle"}, LOG_TO_FILE},
  };
  for (const auto& c : kCases)
    EXPECT_EQ(DetermineLoggingDestination(CommandLineWith(c.switches)),
              c.expected);
}

TEST_F(LoggingChromeTest, LogLevelSwitchAcceptsZeroToFour) {
  // The bounds are tried from both sides: "4" is the highest accepted level, while "5" and "-1"
  // are just outside. "2x" shows that a leading number is not enough.
  const struct {
    const char* value;
    int expected_min;
  } kCases[] = {
      {"0", 0},
      {"1", 1},
      {"4", 4},
      {"5", LOGGING_WARNING},
      {"-1", LOGGING_WARNING},
      {"x", LOGGING_WARNING},
      {"", LOGGING_WARNING},
      {"2x", LOGGING_WARNING},
  };
  for (const auto& c : kCases) {
    // Each case starts from a known minimum, so a rejected value shows up as LOGGING_WARNING left
    // unchanged.
    SetMinLogLevel(LOGGING_WARNING);
    // "enable-logging" gets past the early return for an existing product log, and "stderr" keeps
    // the test from opening a log file.
    InitChromeLogging(CommandLineWith({"--enable-logging=stderr",
                                       std::string("--log-level=") + c.value}),
                      APPEND_TO_OLD_LOG_FILE);
    EXPECT_EQ(GetMinLogLevel(), c.expected_min) << c.value;
  }
}

}  // namespace
}  // namespace logging
