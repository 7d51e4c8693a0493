/*
 * Runs the logging macros and LogMessage against real files and compares the text that arrives.
 * The severity tests call plain lookup functions. The fixture tests point logging at a file in a
 * fresh folder, write lines and read the file back while logging is still set up, so a line has to
 * reach the file by the time its statement ends. Settings such as the minimum level and the prefix
 * items are process-wide, so teardown resets them. Checks on standard error swap the descriptor
 * itself for a file.
 */
#include "base/logging.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "gmock/gmock.h"
#include "gtest/gtest.h"

namespace logging {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// A file that cannot be opened reads as an empty string, just like an empty file, so a check that
// some text is absent passes in both cases.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The newline is dropped and a last piece without one still counts: "a\nb" and "a\nb\n" both give
// two lines, and empty text gives none.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::stringstream in(text);
  std::string line;
  while (std::getline(in, line))
    lines.push_back(line);
  return lines;
}

// Sends standard error to a file for the life of the object.
class ScopedStderrCapture {
 public:
  // Flushing first sends text already buffered to the old target. The dup keeps that target
  // reachable for Restore, and O_TRUNC lets a later capture reuse the same path from empty.
  explicit ScopedStderrCapture(const std::string& path) : path_(path) {
    fflush(stderr);
    saved_ = dup(STDERR_FILENO);
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(fd, STDERR_FILENO);
    close(fd);
  }
  ~ScopedStderrCapture() { Restore(); }
  std::string Finish() {
    Restore();
    return ReadFile(path_);
  }

 private:
  // Takes effect once: saved_ turns to -1, so the destructor does nothing after Finish. The flush
  // has to come before dup2, or buffered text would land on the original standard error instead of
  // in the file.
  void Restore() {
    if (saved_ < 0)
      return;
    fflush(stderr);
    dup2(saved_, STDERR_FILENO);
    close(saved_);
    saved_ = -1;
  }
  std::string path_;
  int saved_ = -1;
};

class LoggingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the X characters in place, so this must be a writable array and not a
    // pointer to a literal.
    char dir_template[] = "/tmp/logging_unittest_XXXXXX";
    ASSERT_NE(mkdtemp(dir_template), nullptr);
    dir_ = dir_template;
    log_path_ = dir_ + "/test.log";
  }

  void TearDown() override {
    ResetLoggingForTesting();
    std::string command = "rm -rf '" + dir_ + "'";
    ASSERT_EQ(system(command.c_str()), 0);
  }

  // File-only logging as the product sets it up.
  void InitFileLogging(const std::string& path) {
    LoggingSettings settings;
    settings.logging_dest = LOG_TO_FILE;
    settings.log_file_path = path;
    settings.delete_old = APPEND_TO_OLD_LOG_FILE;
    // A failure here returns from this helper only; the calling test is marked failed but goes on.
    ASSERT_TRUE(InitLogging(settings));
  }

  std::string dir_;
  std::string log_path_;
};

// Negative severities are verbose levels named by their negated value, so -10 gives VERBOSE10.
// ZELK takes 1, which puts WARNING, ERROR and FATAL at 2, 3 and 4; numbers past FATAL give
// UNKNOWN.
TEST(LoggingSeverityTest, NamesEverySeverity) {
  const struct {
    LogSeverity severity;
    const char* name;
  } kCases[] = {
      {-1, "VERBOSE1"}, {-2, "VERBOSE2"}, {-10, "VERBOSE10"}, {0, "INFO"},
      {1, "ZELK"},      {2, "WARNING"},   {3, "ERROR"},       {4, "FATAL"},
      {5, "UNKNOWN"},   {100, "UNKNOWN"},
  };
  for (const auto& c : kCases)
    EXPECT_EQ(LogSeverityName(c.severity), c.name) << c.severity;
  EXPECT_EQ(LOGGING_NUM_SEVERITIES, 5);
  EXPECT_EQ(LOG_ZELK, 1);
}

// ZELK and WARNING share kDefault, so the system log type alone cannot tell them apart.
TEST(LoggingSeverityTest, MapsSeveritiesOntoSystemLogTypes) {
  const struct {
    LogSeverity severity;
    SystemLogType type;
  } kCases[] = {
      {-2, SystemLogType::kDebug},
      {LOGGING_INFO, SystemLogType::kInfo},
      {LOGGING_ZELK, SystemLogType::kDefault},
      {LOGGING_WARNING, SystemLogType::kDefault},
      {LOGGING_ERROR, SystemLogType::kError},
      {LOGGING_FATAL, SystemLogType::kFault},
  };
  for (const auto& c : kCases)
    EXPECT_EQ(SystemLogTypeForSeverity(c.severity), c.type) << c.severity;
  // syslog(3) priorities: debug 7, info 6, notice 5, err 3, crit 2.
  EXPECT_EQ(SyslogPriorityForSystemLogType(SystemLogType::kDebug), 7);
  EXPECT_EQ(SyslogPriorityForSystemLogType(SystemLogType::kInfo), 6);
  EXPECT_EQ(SyslogPriorityForSystemLogType(SystemLogType::kDefault), 5);
  EXPECT_EQ(SyslogPriorityForSystemLogType(SystemLogType::kError), 3);
  EXPECT_EQ(SyslogPriorityForSystemLogType(SystemLogType::kFault), 2);
}

// The cases fit one rule: a path that starts with a dot loses its first six characters, the length
// of "../../", whatever they are. So "./a/b.cc" loses "./a/b." and leaves "cc", and ".ab", being
// shorter, becomes empty. Other paths, absolute ones included, stay as they are.
TEST(LoggingSeverityTest, StripsLeadingDotPaths) {
  const struct {
    const char* file;
    const char* shown;
  } kCases[] = {
      {"../../zelk/logging.cc", "zelk/logging.cc"},
      {"../../zelk/config.cc", "zelk/config.cc"},
      {".ab", ""},
      {"......", ""},
      {"./a/b.cc", "cc"},
      {"zelk/config.cc", "zelk/config.cc"},
      {"/abs/path.cc", "/abs/path.cc"},
      {"", ""},
  };
  for (const auto& c : kCases)
    EXPECT_STREQ(StripSourcePath(c.file), c.shown) << c.file;
}

TEST_F(LoggingTest, WritesTheProductPrefix) {
  InitFileLogging(log_path_);
  SetMinLogLevel(LOGGING_ZELK);
  SetLogItems(true, true, true, false);
  // The LOG statement must stay on the very next line, since the + 1 counts on it; a line added
  // between them makes the last check fail.
  const int line = __LINE__ + 1;
  LOG(ZELK) << "zelk::Thing::method - hello " << 42;

  std::vector<std::string> lines = Lines(ReadFile(log_path_));
  ASSERT_EQ(lines.size(), 1u);
  // Groups 1 and 2 are the process and thread ids, 3 and 4 month and day, 5 to 7 hour, minute and
  // second, 8 the microseconds and 9 the source line. The matches point into lines[0], so that
  // string must outlive m.
  std::smatch m;
  // The build maps source paths to "../../<path>", which the line shows without
  // "../../".
  const std::regex pattern(
      R"(^\[(\d+):(\d+):(\d\d)(\d\d)/(\d\d)(\d\d)(\d\d)\.(\d{6}):ZELK:)"
      R"(platform/base/logging_unittest\.cc:(\d+)\] zelk::Thing::method - hello 42$)");
  ASSERT_TRUE(std::regex_match(lines[0], m, pattern)) << lines[0];
  EXPECT_EQ(std::stol(m[1]), getpid());
  EXPECT_EQ(std::stol(m[2]), gettid());
  EXPECT_GE(std::stoi(m[3]), 1);
  EXPECT_LE(std::stoi(m[3]), 12);
  EXPECT_GE(std::stoi(m[4]), 1);
  EXPECT_LE(std::stoi(m[4]), 31);
  EXPECT_LE(std::stoi(m[5]), 23);
  EXPECT_LE(std::stoi(m[6]), 59);
  // 60 is allowed because a leap second can show as second 60.
  EXPECT_LE(std::stoi(m[7]), 60);
  EXPECT_EQ(std::stoi(m[9]), line);
}

TEST_F(LoggingTest, PrefixItemsFollowTheSettings) {
  InitFileLogging(log_path_);
  SetLogItems(false, false, false, false);
  LOG(WARNING) << "a";
  SetLogItems(false, false, false, true);
  LOG(ERROR) << "b";
  SetLogItems(true, false, false, false);
  // LogMessage is built directly to pass a file, line and severity that the macros would not give.
  // ".ab" strips to nothing and 5 has no name, hence "UNKNOWN::7" with an empty path between the
  // colons.
  LogMessage(".ab", 7, 5).stream() << "c";
  SetMinLogLevel(-2);
  LogMessage("x.cc", 8, -2).stream() << "d";

  std::vector<std::string> lines = Lines(ReadFile(log_path_));
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_TRUE(std::regex_match(
      lines[0],
      std::regex(R"(\[WARNING:platform/base/logging_unittest\.cc:\d+\] a)")))
      << lines[0];
  EXPECT_TRUE(std::regex_match(
      lines[1],
      std::regex(R"(\[\d+:ERROR:platform/base/logging_unittest\.cc:\d+\] b)")))
      << lines[1];
  EXPECT_EQ(lines[2], "[" + std::to_string(getpid()) + ":UNKNOWN::7] c");
  EXPECT_EQ(lines[3], "[" + std::to_string(getpid()) + ":VERBOSE2:x.cc:8] d");
}

// Shows whether a streamed operand was evaluated at all. The running count also ends up in the
// text, so "product 1" proves that nothing earlier called it.
int g_evaluations = 0;
int CountEvaluation() {
  return ++g_evaluations;
}

TEST_F(LoggingTest, MessagesBelowTheMinimumAreNotBuilt) {
  InitFileLogging(log_path_);
  SetMinLogLevel(LOGGING_ZELK);
  g_evaluations = 0;
  LOG(INFO) << "platform info " << CountEvaluation();
  VLOG(1) << "verbose " << CountEvaluation();
  LOG_IF(ZELK, false) << "false condition " << CountEvaluation();
  EXPECT_EQ(g_evaluations, 0);
  EXPECT_FALSE(ShouldCreateLogMessage(LOGGING_INFO));
  EXPECT_TRUE(ShouldCreateLogMessage(LOGGING_ZELK));

  LOG(ZELK) << "product " << CountEvaluation();
  LOG_IF(WARNING, true) << "true condition " << CountEvaluation();
  DLOG(ERROR) << "debug " << CountEvaluation();
  // The third call comes from DLOG, so this count needs a build in which DLOG is active.
  EXPECT_EQ(g_evaluations, 3);

  std::string text = ReadFile(log_path_);
  EXPECT_THAT(text, Not(HasSubstr("platform info")));
  EXPECT_THAT(text, Not(HasSubstr("verbose")));
  EXPECT_THAT(text, Not(HasSubstr("false condition")));
  EXPECT_THAT(text, HasSubstr(":ZELK:"));
  EXPECT_THAT(text, HasSubstr("product 1"));
  EXPECT_THAT(text, HasSubstr("true condition 2"));
  EXPECT_THAT(text, HasSubstr(":ERROR:"));
}

TEST_F(LoggingTest, MinimumLevelAndVerbosity) {
  SetMinLogLevel(LOGGING_FATAL + 3);
  // 4 + 3 is cut back to 4, so FATAL itself cannot be filtered out.
  EXPECT_EQ(GetMinLogLevel(), LOGGING_FATAL);
  SetMinLogLevel(-2);
  // Verbosity is the negated minimum level: -2 gives 2, and ZELK, which is 1, gives -1.
  EXPECT_EQ(GetVlogVerbosity(), 2);
  SetMinLogLevel(LOGGING_ZELK);
  EXPECT_EQ(GetVlogVerbosity(), -1);

  InitFileLogging(log_path_);
  SetMinLogLevel(-2);
  // VLOG(2) has severity -2, equal to the minimum, and passes; VLOG(3) has -3 and falls below it.
  VLOG(2) << "two";
  VLOG(3) << "three";
  std::string text = ReadFile(log_path_);
  EXPECT_THAT(text, HasSubstr(":VERBOSE2:"));
  EXPECT_THAT(text, HasSubstr("] two"));
  EXPECT_THAT(text, Not(HasSubstr("three")));
}

TEST_F(LoggingTest, LeavesErrnoUnchanged) {
  LoggingSettings settings;
  settings.logging_dest = LOG_TO_FILE;
  settings.log_file_path = dir_ + "/missing/file.log";
  EXPECT_FALSE(InitLogging(settings));
  ScopedStderrCapture capture(dir_ + "/stderr.txt");
  // Set after the capture is built, because its system calls may change errno. The folder
  // "missing" does not exist, so each attempt to open the log file fails and would leave another
  // value here.
  errno = EADDRINUSE;
  {
    LogMessage message(__FILE__, __LINE__, LOGGING_ZELK);
    EXPECT_EQ(errno, EADDRINUSE);
  }
  EXPECT_EQ(errno, EADDRINUSE);
  LOG(ERROR) << "to a file that cannot open";
  EXPECT_EQ(errno, EADDRINUSE);
}

TEST_F(LoggingTest, ErrorsGoToStandardErrorWhenOnlyTheFileIsChosen) {
  // A line reaches standard error when the destination includes it or when the severity is at
  // least ERROR, even with LOG_NONE. The last row also needs the default minimum level to let INFO
  // through.
  const struct {
    LoggingDestination dest;
    LogSeverity severity;
    bool on_stderr;
  } kCases[] = {
      {LOG_TO_FILE, LOGGING_ZELK, false},
      {LOG_TO_FILE, LOGGING_WARNING, false},
      {LOG_TO_FILE, LOGGING_ERROR, true},
      {LOG_TO_FILE | LOG_TO_STDERR, LOGGING_ZELK, true},
      {LOG_NONE, LOGGING_ERROR, true},
      {LOG_NONE, LOGGING_WARNING, false},
      {LOG_TO_STDERR, LOGGING_INFO, true},
  };
  for (const auto& c : kCases) {
    LoggingSettings settings;
    settings.logging_dest = c.dest;
    settings.log_file_path = log_path_;
    ASSERT_TRUE(InitLogging(settings));
    ScopedStderrCapture capture(dir_ + "/stderr.txt");
    // The severity is a run-time value here, while LOG takes a severity name, so the lazy stream
    // is spelled out.
    LAZY_STREAM(LogMessage(__FILE__, __LINE__, c.severity).stream(),
                ShouldCreateLogMessage(c.severity))
        << "case message";
    std::string err = capture.Finish();
    EXPECT_EQ(err.find("case message") != std::string::npos, c.on_stderr)
        << "dest " << c.dest << " severity " << c.severity << ": " << err;
  }
  // The file got every line whose destination included it.
  EXPECT_EQ(Lines(ReadFile(log_path_)).size(), 4u);
}

TEST_F(LoggingTest, OpensForAppendingAndRetriesUntilTheFolderExists) {
  { std::ofstream(log_path_) << "earlier run\n"; }
  InitFileLogging(log_path_);
  LOG(WARNING) << "appended";
  EXPECT_EQ(Lines(ReadFile(log_path_)).size(), 2u);
  EXPECT_EQ(Lines(ReadFile(log_path_))[0], "earlier run");

  LoggingSettings settings;
  settings.logging_dest = LOG_TO_FILE;
  settings.log_file_path = dir_ + "/logs/late.log";
  // False reports that the file could not be opened, yet the settings stay in force: later
  // messages try the path again. Lines written meanwhile are dropped, not queued, and logging does
  // not create the folder.
  EXPECT_FALSE(InitLogging(settings));
  LOG(WARNING) << "lost: no folder yet";
  struct stat info;
  EXPECT_NE(stat((dir_ + "/logs").c_str(), &info), 0);
  ASSERT_EQ(mkdir((dir_ + "/logs").c_str(), 0700), 0);
  LOG(WARNING) << "after the folder";
  std::vector<std::string> lines = Lines(ReadFile(dir_ + "/logs/late.log"));
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_THAT(lines[0], HasSubstr("after the folder"));

  // A closed file is reopened by the next line.
  CloseLogFile();
  LOG(WARNING) << "reopened";
  EXPECT_EQ(Lines(ReadFile(dir_ + "/logs/late.log")).size(), 2u);
}

TEST_F(LoggingTest, DeleteOldLogFileStartsAfresh) {
  { std::ofstream(log_path_) << "old\n"; }
  LoggingSettings settings;
  settings.logging_dest = LOG_TO_FILE;
  settings.log_file_path = log_path_;
  settings.delete_old = DELETE_OLD_LOG_FILE;
  ASSERT_TRUE(InitLogging(settings));
  LOG(WARNING) << "new";
  std::vector<std::string> lines = Lines(ReadFile(log_path_));
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_THAT(lines[0], HasSubstr("new"));
}

TEST_F(LoggingTest, LinesFromManyThreadsStayWhole) {
  InitFileLogging(log_path_);
  SetLogItems(true, true, true, false);
  constexpr int kThreads = 8;
  constexpr int kLines = 500;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([t] {
      // Lengths vary up to several kilobytes so lines outgrow the stream's
      // first buffer.
      for (int i = 0; i < kLines; ++i)
        LOG(WARNING) << "thread " << t << " line " << i << " "
                     << std::string((i * 37) % 5000, 'x') << " end";
    });
  }
  for (auto& thread : threads)
    thread.join();

  std::vector<std::string> lines = Lines(ReadFile(log_path_));
  ASSERT_EQ(lines.size(), static_cast<size_t>(kThreads * kLines));
  // Matches a single digit for the thread number, so kThreads cannot go above 10 without a change
  // here.
  const std::regex pattern(
      R"(^\[\d+:\d+:\d{4}/\d{6}\.\d{6}:WARNING:[^\]]+\] thread \d line (\d+) (x*) end$)");
  for (const auto& line : lines) {
    std::smatch m;
    ASSERT_TRUE(std::regex_match(line, m, pattern)) << line.substr(0, 200);
    EXPECT_EQ(m[2].length(),
              static_cast<size_t>((std::stoi(m[1]) * 37) % 5000));
  }
}

struct LogsWhileStreamed {};
// Logs a complete message while the outer one is still being built, to show that the two do not
// share a buffer.
std::ostream& operator<<(std::ostream& out, const LogsWhileStreamed&) {
  LOG(WARNING) << "inner";
  return out << "outer-part";
}

TEST_F(LoggingTest, NestedMessagesAndStreamStateStayApart) {
  InitFileLogging(log_path_);
  SetLogItems(false, false, false, false);
  LOG(WARNING) << "before " << LogsWhileStreamed() << " after";
  LOG(WARNING) << std::hex << std::showbase << 255;
  // Each message starts with default formatting, so the hex flags of the line before must not turn
  // this into 0xff.
  LOG(WARNING) << 255;
  std::vector<std::string> lines = Lines(ReadFile(log_path_));
  ASSERT_EQ(lines.size(), 4u);
  // The inner line comes first because the outer one is written only when its whole statement
  // ends.
  EXPECT_THAT(lines[0], HasSubstr("] inner"));
  EXPECT_THAT(lines[1], HasSubstr("] before outer-part after"));
  EXPECT_THAT(lines[2], HasSubstr("] 0xff"));
  EXPECT_THAT(lines[3], HasSubstr("] 255"));
}

TEST_F(LoggingTest, PlogAppendsTheSystemError) {
  InitFileLogging(log_path_);
  errno = ENOENT;
  PLOG(ERROR) << "open failed";
  EXPECT_EQ(errno, ENOENT);
  EXPECT_THAT(ReadFile(log_path_),
              HasSubstr("] open failed: No such file or directory (2)\n"));
}

TEST_F(LoggingTest, FatalWritesThenAborts) {
  InitFileLogging(log_path_);
  // The statement runs in a child process, so the abort does not end the test. The pattern is
  // matched against the child's standard error, which FATAL reaches even with file-only logging;
  // the file is on disk for the parent to read.
  EXPECT_DEATH(LOG(FATAL) << "fatal text", "FATAL:.*fatal text");
  EXPECT_THAT(ReadFile(log_path_), HasSubstr("] fatal text\n"));
}

}  // namespace
}  // namespace logging
