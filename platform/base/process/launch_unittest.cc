/*
 * Runs real system programs through LaunchProcess and checks what the child saw: its arguments,
 * environment, folder, descriptors and process group. Tests that need the child's output go
 * through RunCaptured, which maps a pipe onto standard output, reads it to the end and then reaps
 * the child. The others check the returned Process or the exit code directly. The descriptor tests
 * open extra numbers in this process on purpose and close them again after the launch.
 */
#include "base/process/launch.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/command_line.h"
#include "base/files/file_util.h"
#include "base/files/scoped_file.h"
#include "base/files/scoped_temp_dir.h"
#include "base/strings/string_split.h"
#include "gtest/gtest.h"

namespace base {
namespace {

// When launched is false, the other two fields keep their starting values.
struct Output {
  bool launched = false;
  int exit_code = -100;
  std::string stdout_text;
};

// Runs `argv` with its standard output captured.
Output RunCaptured(const std::vector<std::string>& argv,
                   LaunchOptions options = LaunchOptions()) {
  Output output;
  int fds[2];
  // Close-on-exec covers the original pipe ends; the copy that dup2 makes at standard output lacks
  // the flag and so stays open in the child.
  if (::pipe2(fds, O_CLOEXEC) != 0) {
    return output;
  }
  ScopedFD read_end(fds[0]);
  ScopedFD write_end(fds[1]);
  // Added to this function's own copy of the options, so the caller can use the same options
  // again.
  options.fds_to_remap.emplace_back(write_end.get(), STDOUT_FILENO);
  Process process = LaunchProcess(argv, options);
  // This process must drop its write end before reading, or the read below would never see the end
  // of the output.
  write_end.reset();
  output.launched = process.IsValid();
  if (!output.launched) {
    return output;
  }
  char buffer[4096];
  ssize_t n;
  // Reads everything before waiting: a child that fills the pipe blocks until someone reads, and
  // waiting first could then hang both sides.
  while ((n = ::read(read_end.get(), buffer, sizeof(buffer))) > 0) {
    output.stdout_text.append(buffer, static_cast<size_t>(n));
  }
  EXPECT_TRUE(process.WaitForExit(&output.exit_code));
  return output;
}

TEST(LaunchProcessTest, ExitCodes) {
  struct {
    std::vector<std::string> argv;
    int exit_code;
  } cases[] = {
      {{"/bin/true"}, 0},
      {{"false"}, 1},  // Found through PATH.
      {{"/bin/sh", "-c", "exit 42"}, 42},
      {{"/bin/sh", "-c", "kill -KILL $$"}, -1},  // Killed by a signal.
  };
  for (const auto& c : cases) {
    Process process = LaunchProcess(c.argv, LaunchOptions());
    ASSERT_TRUE(process.IsValid()) << c.argv[0];
    EXPECT_GT(process.Pid(), 0);
    // A starting value that no case expects, so a wait that leaves it unset shows up in the
    // comparison.
    int exit_code = -100;
    ASSERT_TRUE(process.WaitForExit(&exit_code));
    EXPECT_EQ(exit_code, c.exit_code) << c.argv.back();
    EXPECT_FALSE(process.WaitForExit(&exit_code));  // Already reaped.
  }
}

// Sends arguments a shell would split, expand or drop, and compares the bytes that come back.
TEST(LaunchProcessTest, ArgumentsReachTheProgramUntouchedByAnyShell) {
  const std::vector<std::string> tricky = {
      "two words", "it's", "\"quoted\"", "$HOME",        "`id`",
      "a;b|c",     "*",    "",           "--switch=x y", "\\n"};
  CommandLine cmdline(FilePath("/usr/bin/printf"));
  // printf reuses its format for each further argument and ends each with a zero byte, so the
  // empty argument still leaves a trace and none can merge with its neighbour. Text put in through
  // %s is not interpreted, so the backslash and n of the last one stay two characters.
  cmdline.AppendArg("%s\\0");
  for (const std::string& arg : tricky) {
    cmdline.AppendArg(arg);
  }
  // The switch-looking argument comes after the format, so it stays an
  // argument.
  const Output output = RunCaptured(cmdline.argv());
  ASSERT_TRUE(output.launched);
  EXPECT_EQ(output.exit_code, 0);
  std::string expected;
  for (const std::string& arg : tricky) {
    expected += arg;
    expected.push_back('\0');
  }
  EXPECT_EQ(output.stdout_text, expected);
}

TEST(LaunchProcessTest, EnvironmentDirectoryAndDescriptors) {
  ::setenv("ZELK_LAUNCH_TEST_INHERITED", "parent", 1);
  ::setenv("ZELK_LAUNCH_TEST_REMOVED", "parent", 1);
  LaunchOptions options;
  options.environment["ZELK_LAUNCH_TEST_ADDED"] = "added value";
  // Set in this process above, so its absence from the child shows that the empty value removed
  // it.
  options.environment["ZELK_LAUNCH_TEST_REMOVED"] = "";
  Output output = RunCaptured({"/usr/bin/env"}, options);
  ASSERT_TRUE(output.launched);
  const std::vector<std::string> lines = SplitString(
      output.stdout_text, "\n", KEEP_WHITESPACE, SPLIT_WANT_NONEMPTY);
  auto has = [&](const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  };
  EXPECT_TRUE(has("ZELK_LAUNCH_TEST_INHERITED=parent"));
  EXPECT_TRUE(has("ZELK_LAUNCH_TEST_ADDED=added value"));
  // Searches the whole output for the name, so the variable would be noticed with any value, even
  // an empty one.
  EXPECT_FALSE(output.stdout_text.find("ZELK_LAUNCH_TEST_REMOVED") !=
               std::string::npos);

  LaunchOptions clear;
  clear.clear_environment = true;
  clear.environment["ONLY"] = "this";
  // Compares the full output, so one inherited variable would already fail the test.
  EXPECT_EQ(RunCaptured({"/usr/bin/env"}, clear).stdout_text, "ONLY=this\n");
  ::unsetenv("ZELK_LAUNCH_TEST_INHERITED");
  ::unsetenv("ZELK_LAUNCH_TEST_REMOVED");

  ScopedTempDir dir;
  ASSERT_TRUE(dir.CreateUniqueTempDir());
  LaunchOptions in_dir;
  in_dir.current_directory = dir.GetPath();
  // The expected path is made absolute in the same form pwd prints, in case the temporary folder
  // is reached through a link.
  EXPECT_EQ(RunCaptured({"/bin/pwd"}, in_dir).stdout_text,
            MakeAbsoluteFilePath(dir.GetPath()).value() + "\n");

  // A descriptor left open without close-on-exec does not leak into the child.
  // A high number, which ls would not pick for its own descriptors.
  const int opened = ::open("/dev/null", O_RDONLY);
  ASSERT_GE(opened, 0);
  // dup2 does not carry over close-on-exec, so only the closing step in the launch keeps 100 out
  // of the child.
  const int leaked = ::dup2(opened, 100);
  ::close(opened);
  ASSERT_EQ(leaked, 100);
  const Output fds = RunCaptured({"/bin/ls", "/proc/self/fd"});
  ::close(leaked);
  const std::vector<std::string> open_fds =
      SplitString(fds.stdout_text, "\n", TRIM_WHITESPACE, SPLIT_WANT_NONEMPTY);
  // 0, 1, 2 and the one ls itself opens to list the folder.
  EXPECT_LE(open_fds.size(), 4u) << fds.stdout_text;
  EXPECT_EQ(std::find(open_fds.begin(), open_fds.end(), std::to_string(leaked)),
            open_fds.end());
}

TEST(LaunchProcessTest, NewProcessGroupAndWait) {
  LaunchOptions group;
  group.new_process_group = true;
  // ps prints the group of the shell and echo prints the shell's pid; the two are equal only when
  // the shell leads its group.
  const Output output =
      RunCaptured({"/bin/sh", "-c", "ps -o pgid= -p $$; echo $$"}, group);
  const std::vector<std::string> ids = SplitString(
      output.stdout_text, "\n", TRIM_WHITESPACE, SPLIT_WANT_NONEMPTY);
  // Both lines must be there before they are compared, as a failed ps would leave just one.
  ASSERT_EQ(ids.size(), 2u) << output.stdout_text;
  EXPECT_EQ(ids[0], ids[1]);  // The child leads its own group.

  ScopedTempDir dir;
  ASSERT_TRUE(dir.CreateUniqueTempDir());
  const FilePath marker = dir.GetPath().Append("done");
  LaunchOptions wait;
  // Without this the check for the marker would race with touch.
  wait.wait = true;
  Process process = LaunchProcess({"/usr/bin/touch", marker.value()}, wait);
  EXPECT_TRUE(process.IsValid());
  EXPECT_TRUE(PathExists(marker));  // Finished before LaunchProcess returned.
}

// The way the browser starts its companion: a command line of a program path,
// the default options, no handle kept to wait with.
TEST(LaunchProcessTest,
     DefaultOptionsPassOnNoDescriptorOtherThanTheStandardThree) {
  // One at the lowest free number and one high, neither close-on-exec.
  const int low = ::open("/dev/null", O_RDONLY);
  // A lower number would mean a standard descriptor was closed, and the test below would then
  // check the wrong thing.
  ASSERT_GE(low, 3);
  const int high = ::dup2(low, 100);
  ASSERT_EQ(high, 100);
  CommandLine cmdline(FilePath("/bin/sh"));
  cmdline.AppendArg("-c");
  // The tests are chained with &&, so the exit code is 0 only if 0 and 2 exist and both extra
  // numbers are gone.
  cmdline.AppendArg(
      "test -e /proc/self/fd/0 && test -e /proc/self/fd/2 && "
      "test ! -e /proc/self/fd/" +
      std::to_string(low) + " && test ! -e /proc/self/fd/" +
      std::to_string(high));
  Process process = LaunchProcess(cmdline, LaunchOptions());
  ::close(low);
  ::close(high);
  ASSERT_TRUE(process.IsValid());
  int exit_code = -100;
  ASSERT_TRUE(process.WaitForExit(&exit_code));
  EXPECT_EQ(exit_code, 0);
}

// The first two cases are refused before any spawn; the rest fail in the spawn itself, through the
// exec, the change of directory or the descriptor copy.
TEST(LaunchProcessTest, FailuresGiveAnInvalidProcess) {
  EXPECT_FALSE(
      LaunchProcess(std::vector<std::string>(), LaunchOptions()).IsValid());
  EXPECT_FALSE(LaunchProcess({""}, LaunchOptions()).IsValid());
  EXPECT_FALSE(
      LaunchProcess({"/nonexistent/program"}, LaunchOptions()).IsValid());
  EXPECT_FALSE(
      LaunchProcess({"no-such-program-zelk"}, LaunchOptions()).IsValid());
  // A program file that lost its execute bit, and a folder.
  ScopedTempDir programs;
  ASSERT_TRUE(programs.CreateUniqueTempDir());
  const FilePath not_executable = programs.GetPath().Append("browser-control");
  ASSERT_TRUE(WriteFile(not_executable, "#!/bin/sh\nexit 0\n"));
  EXPECT_FALSE(
      LaunchProcess(CommandLine(not_executable), LaunchOptions()).IsValid());
  EXPECT_FALSE(LaunchProcess(CommandLine(programs.GetPath()), LaunchOptions())
                   .IsValid());
  LaunchOptions bad_dir;
  bad_dir.current_directory = FilePath("/nonexistent/dir");
  EXPECT_FALSE(LaunchProcess({"/bin/true"}, bad_dir).IsValid());
  LaunchOptions bad_fd;
  // 987 is not expected to be open here, so copying it to its spare number, 988, fails in the
  // child and no program runs.
  bad_fd.fds_to_remap.emplace_back(987, STDOUT_FILENO);
  EXPECT_FALSE(LaunchProcess({"/bin/true"}, bad_fd).IsValid());
}

}  // namespace
}  // namespace base
