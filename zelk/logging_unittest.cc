#include "zelk/logging.h"

#include <sys/types.h>

#include <regex>
#include <string>
#include <vector>

#include "base/command_line.h"
#include "base/files/file_path.h"
#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/logging.h"
#include "chrome/app/chrome_main_delegate.h"
#include "chrome/common/logging_chrome.h"
#include "gmock/gmock.h"
#include "gtest/gtest.h"
#include "zelk/test/logging_test_processes.h"

namespace zelk {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// The child's part: the start-up of a browser process (or of the child named by
// "--type"), then one message at each severity from INFO to ERROR, tagged so
// the test can find them.
int StartUpAndLog(const base::CommandLine& command_line) {
  ChromeMainDelegate delegate;
  if (delegate.BasicStartupComplete())
    return 1;
  delegate.PreSandboxStartup();
  const std::string tag = command_line.GetSwitchValueASCII("tag");
  LOG(INFO) << "info " << tag;
  LOG(ZELK) << "zelk::LoggingTest - zelk " << tag;
  LOG(WARNING) << "warning " << tag;
  LOG(ERROR) << "error " << tag;
  return 0;
}
[[maybe_unused]] const bool kStartUpAndLogRegistered =
    test::RegisterChildRole("start-up-and-log", &StartUpAndLog);

// One product line, as the prefix is specified: process id, thread id,
// MMDD/HHMMSS.ffffff, severity name, source path and line, then the text.
const std::regex& LinePattern() {
  static const std::regex pattern(
      R"(^\[(\d+):(\d+):(0[1-9]|1[0-2])(0[1-9]|[12]\d|3[01])/([01]\d|2[0-3])([0-5]\d)([0-5]\d|60))"
      R"(\.(\d{6}):(INFO|ZELK|WARNING|ERROR|FATAL):([^:\]]*):(\d+)\] (.*)$)");
  return pattern;
}

struct LogLine {
  pid_t pid;
  pid_t tid;
  std::string severity;
  std::string path;
  std::string text;
};

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos)
      end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

struct ProcessRun {
  pid_t pid = -1;
  int exit_code = -1;
  std::string stderr_text;
};

class ProductLogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(temp_dir_.CreateUniqueTempDir());
    user_data_dir_ = temp_dir_.GetPath().Append("user data");
    home_ = temp_dir_.GetPath().Append("home");
    ASSERT_TRUE(base::CreateDirectory(home_));
  }

  base::FilePath ProductLog() const {
    return user_data_dir_.Append("logs").Append("zelk_browser.log");
  }
  base::FilePath PlatformLog() const {
    return user_data_dir_.Append("zelk_browser.log");
  }

  // Starts one process of the browser: the browser process itself when `type`
  // is empty. Without `user_data_dir_` on its command line it uses the default
  // folder under `home_`.
  ProcessRun StartUp(const std::string& type,
                     const std::string& tag,
                     std::vector<std::string> extra_args = {},
                     bool pass_user_data_dir = true) {
    test::ChildOptions options;
    options.args = {"--tag=" + tag};
    if (pass_user_data_dir)
      options.args.push_back("--user-data-dir=" + user_data_dir_.value());
    if (!type.empty())
      options.args.push_back("--type=" + type);
    options.args.insert(options.args.end(), extra_args.begin(),
                        extra_args.end());
    // The default user data directory is never the real one.
    options.env = {"HOME=" + home_.value(),
                   "XDG_CONFIG_HOME=" + home_.Append(".config").value()};
    base::FilePath stderr_path = temp_dir_.GetPath().Append("stderr-" + tag);
    options.stderr_path = stderr_path.value();
    ProcessRun run;
    base::Process child = test::StartChild("start-up-and-log", options);
    run.pid = child.Pid();
    run.exit_code = test::WaitForChild(child);
    base::ReadFileToString(stderr_path, &run.stderr_text);
    return run;
  }

  // Every line of `path`, each checked against the line format.
  std::vector<LogLine> ReadLog(const base::FilePath& path) {
    std::string text;
    EXPECT_TRUE(base::ReadFileToString(path, &text)) << path.value();
    EXPECT_TRUE(text.empty() || text.back() == '\n');
    std::vector<LogLine> lines;
    for (const std::string& line : SplitLines(text)) {
      std::smatch m;
      if (!std::regex_match(line, m, LinePattern())) {
        ADD_FAILURE() << "badly formed line: " << line;
        continue;
      }
      lines.push_back({static_cast<pid_t>(std::stol(m[1])),
                       static_cast<pid_t>(std::stol(m[2])), m[9], m[10],
                       m[12]});
    }
    return lines;
  }

  base::ScopedTempDir temp_dir_;
  base::FilePath user_data_dir_;
  base::FilePath home_;
};

TEST_F(ProductLogTest, BrowserAndChildProcessesAppendToTheOneProductLog) {
  ProcessRun browser = StartUp("", "browser");
  ASSERT_EQ(browser.exit_code, 0);
  std::vector<ProcessRun> children;
  for (const char* type : {"renderer", "gpu-process", "utility"}) {
    children.push_back(StartUp(type, type));
    ASSERT_EQ(children.back().exit_code, 0) << type;
  }

  std::vector<LogLine> lines = ReadLog(ProductLog());
  ASSERT_EQ(lines.size(), 12u);
  const std::vector<std::string> tags = {"browser", "renderer", "gpu-process",
                                         "utility"};
  for (size_t p = 0; p < tags.size(); ++p) {
    const ProcessRun& run = p == 0 ? browser : children[p - 1];
    const std::string& tag = tags[p];
    // INFO is below the product's minimum; the other three follow in order.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"ZELK", "zelk::LoggingTest - zelk " + tag},
        {"WARNING", "warning " + tag},
        {"ERROR", "error " + tag}};
    for (size_t i = 0; i < expected.size(); ++i) {
      const LogLine& line = lines[p * 3 + i];
      EXPECT_EQ(line.pid, run.pid) << tag;
      // Logged on the main thread, whose OS thread id is the process id.
      EXPECT_EQ(line.tid, run.pid) << tag;
      EXPECT_EQ(line.severity, expected[i].first);
      EXPECT_EQ(line.path, "zelk/logging_unittest.cc");
      EXPECT_EQ(line.text, expected[i].second);
    }
    // With the file as the only destination, errors also reach standard error.
    EXPECT_THAT(run.stderr_text, HasSubstr("error " + tag));
    EXPECT_THAT(run.stderr_text, Not(HasSubstr("warning " + tag)));
  }
  // The platform's own log file is not used.
  EXPECT_FALSE(base::PathExists(PlatformLog()));
}

TEST_F(ProductLogTest,
       ChildStartedBeforeTheFolderExistsWritesAndCreatesNothing) {
  ProcessRun renderer = StartUp("renderer", "early renderer");
  EXPECT_EQ(renderer.exit_code, 0);
  EXPECT_FALSE(base::PathExists(user_data_dir_));

  // The user data directory exists, but the browser has not made "logs" yet.
  ASSERT_TRUE(base::CreateDirectory(user_data_dir_));
  renderer = StartUp("renderer", "renderer without logs");
  EXPECT_EQ(renderer.exit_code, 0);
  EXPECT_FALSE(base::PathExists(user_data_dir_.Append("logs")));
  EXPECT_TRUE(base::IsDirectoryEmpty(user_data_dir_));

  // Without "--user-data-dir" a child looks in the default folder but does not
  // make it; once the browser process has, the child's lines land there.
  renderer = StartUp("renderer", "renderer, default folder", {},
                     /*pass_user_data_dir=*/false);
  EXPECT_EQ(renderer.exit_code, 0);
  EXPECT_TRUE(base::IsDirectoryEmpty(home_));
  ASSERT_EQ(StartUp("", "browser", {}, /*pass_user_data_dir=*/false).exit_code,
            0);
  ASSERT_EQ(StartUp("renderer", "renderer", {}, /*pass_user_data_dir=*/false)
                .exit_code,
            0);
  std::vector<LogLine> lines =
      ReadLog(home_.Append(".config/zelk-browser/logs/zelk_browser.log"));
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[0].text, "zelk::LoggingTest - zelk browser");
  EXPECT_EQ(lines[3].text, "zelk::LoggingTest - zelk renderer");
}

TEST_F(ProductLogTest, RestartingTheBrowserKeepsEarlierLines) {
  ASSERT_EQ(StartUp("", "first run").exit_code, 0);
  ASSERT_EQ(StartUp("", "second run").exit_code, 0);
  std::vector<LogLine> lines = ReadLog(ProductLog());
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[0].text, "zelk::LoggingTest - zelk first run");
  EXPECT_EQ(lines[3].text, "zelk::LoggingTest - zelk second run");
  EXPECT_NE(lines[0].pid, lines[3].pid);
}

// The set-up checks nothing: without a usable folder or file the process runs
// on and its lines are lost, errors still reaching standard error.
TEST_F(ProductLogTest, UnusableFolderOrFileLosesTheLinesButNotTheProcess) {
  // The user data directory is a file, so "logs" cannot be made.
  ASSERT_TRUE(base::WriteFile(user_data_dir_, "not a folder"));
  ProcessRun browser = StartUp("", "no folder");
  EXPECT_EQ(browser.exit_code, 0);
  EXPECT_THAT(browser.stderr_text, HasSubstr("error no folder"));
  ASSERT_TRUE(base::DeleteFile(user_data_dir_));

  // The log file's name is taken by a folder, so it cannot be opened.
  ASSERT_TRUE(base::CreateDirectory(ProductLog()));
  browser = StartUp("", "no file");
  EXPECT_EQ(browser.exit_code, 0);
  EXPECT_THAT(browser.stderr_text, HasSubstr("error no file"));
  EXPECT_TRUE(base::IsDirectoryEmpty(ProductLog()));

  ASSERT_TRUE(base::DeleteFile(ProductLog()));
  ASSERT_EQ(StartUp("", "usable again").exit_code, 0);
  EXPECT_EQ(ReadLog(ProductLog()).size(), 3u);
}

// "enable-logging" with a value hands logging to the platform: its file in the
// user data directory (started afresh by the browser process), its "log-level",
// its destinations.
TEST_F(ProductLogTest, EnableLoggingValuesHandLoggingToThePlatform) {
  const struct {
    std::vector<std::string> args;
    bool platform_file;  // The platform's log file holds this run's lines.
    std::vector<std::string> severities;  // In the platform's file.
    bool on_stderr_info;         // The INFO line reaches standard error.
    const char* stderr_message;  // Expected on standard error, if anything.
  } kCases[] = {
      // The product keeps its minimum; the platform does not know the value and
      // says so.
      {{"--enable-logging=handle"},
       true,
       {"ZELK", "WARNING", "ERROR"},
       false,
       "Invalid logging destination: handle"},
      {{"--enable-logging=handle", "--log-level=0"},
       true,
       {"INFO", "ZELK", "WARNING", "ERROR"},
       false,
       "Invalid logging destination: handle"},
      {{"--enable-logging"},
       true,
       {"INFO", "ZELK", "WARNING", "ERROR"},
       false,
       nullptr},
      {{"--enable-logging=stderr"}, false, {}, true, nullptr},
  };
  int run_number = 0;
  for (const auto& c : kCases) {
    const std::string tag = "run " + std::to_string(++run_number);
    SCOPED_TRACE(tag);
    ASSERT_TRUE(base::CreateDirectory(user_data_dir_));
    ASSERT_TRUE(
        base::WriteFile(PlatformLog(), "line of an earlier platform run\n"));

    ProcessRun browser = StartUp("", tag, c.args);
    ASSERT_EQ(browser.exit_code, 0);
    // The product log is not set up.
    EXPECT_FALSE(base::PathExists(user_data_dir_.Append("logs")));
    if (c.platform_file) {
      std::vector<LogLine> lines = ReadLog(PlatformLog());
      ASSERT_EQ(lines.size(), c.severities.size());
      for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].severity, c.severities[i]);
        EXPECT_EQ(lines[i].pid, browser.pid);
        EXPECT_THAT(lines[i].text, HasSubstr(tag));
      }
    } else {
      std::string text;
      ASSERT_TRUE(base::ReadFileToString(PlatformLog(), &text));
      EXPECT_EQ(text, "line of an earlier platform run\n");
    }
    EXPECT_EQ(browser.stderr_text.find("info " + tag) != std::string::npos,
              c.on_stderr_info)
        << browser.stderr_text;
    if (c.stderr_message) {
      EXPECT_THAT(browser.stderr_text, HasSubstr(c.stderr_message));
    }
    ASSERT_TRUE(base::DeletePathRecursively(user_data_dir_));
  }
}

TEST_F(ProductLogTest, ChildProcessesAppendToThePlatformFileUnderHandle) {
  ASSERT_EQ(StartUp("", "browser", {"--enable-logging=handle"}).exit_code, 0);
  ASSERT_EQ(
      StartUp("renderer", "renderer", {"--enable-logging=handle"}).exit_code,
      0);
  std::vector<LogLine> lines = ReadLog(PlatformLog());
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_THAT(lines[0].text, HasSubstr("browser"));
  EXPECT_THAT(lines[5].text, HasSubstr("renderer"));
}

// In process: the platform's set-up leaves the product's settings alone unless
// "enable-logging" is given.
TEST(ProductLogSetUpTest, PlatformSetUpReturnsAtOnceWithoutEnableLogging) {
  ASSERT_FALSE(logging_initialized);
  logging_initialized = true;
  logging::SetMinLogLevel(logging::LOGGING_ZELK);
  logging::InitChromeLogging(base::CommandLine({"browser", "--log-level=0"}),
                             logging::DELETE_OLD_LOG_FILE);
  EXPECT_EQ(logging::GetMinLogLevel(), logging::LOGGING_ZELK);

  // With the switch the platform's set-up runs, "log-level" included.
  logging::InitChromeLogging(
      base::CommandLine(
          {"browser", "--enable-logging=stderr", "--log-level=0"}),
      logging::DELETE_OLD_LOG_FILE);
  EXPECT_EQ(logging::GetMinLogLevel(), logging::LOGGING_INFO);

  logging_initialized = false;
  logging::ResetLoggingForTesting();
}

}  // namespace
}  // namespace zelk
