/*
 * Launches the browser or another program as a child process, with its standard output and error
 * sent to files, and reads those files back for the test. RunZelkBrowser waits for the end and
 * returns a ShellRun, whose lookups search the parsed JSON lines; LiveProcess keeps the child
 * running, feeds it through a pipe and polls the files. IsolatedLauncher prepares the copy that
 * RunZelkBrowser starts by default. ScopedCompanionReaper must exist before the browser exits,
 * since Linux picks an orphan's new parent when the old one ends. Waiting also reaps a child, so
 * LiveProcess keeps the exit status it got.
 */
#include "test/support/zelk_browser_run.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <thread>
#include <utility>

#include "base/files/file_enumerator.h"
#include "base/files/file_util.h"
#include "base/json/json_reader.h"
#include "base/process/launch.h"
#include "base/process/process.h"
#include "base/strings/string_number_conversions.h"
#include "base/strings/string_split.h"
#include "gtest/gtest.h"

namespace zelk::test {

namespace {

constexpr char kCompanionFileName[] = "browser-control";
constexpr char kFrameworkFileName[] = "libzelk_browser_framework.so";

}  // namespace

ShellRun::ShellRun() = default;
// Move only, because base::Value::Dict in `lines` has no copy constructor.
ShellRun::ShellRun(ShellRun&&) = default;
ShellRun& ShellRun::operator=(ShellRun&&) = default;
ShellRun::~ShellRun() = default;

const base::Value::Dict* ShellRun::Result(const std::string& command,
                                          size_t n) const {
  for (const base::Value::Dict& line : lines) {
    const std::string* name = line.FindString("command");
    // The order of the tests matters: `n` goes down only on a line whose name matches. With n = 1
    // and the commands a, b, a, looking for "a": the first a compares 1 and leaves 0, b leaves it
    // alone, the second a compares 0 and is returned.
    if (name && *name == command && n-- == 0) {
      return &line;
    }
  }
  return nullptr;
}

std::vector<const base::Value::Dict*> ShellRun::Results(
    const std::string& command) const {
  std::vector<const base::Value::Dict*> results;
  for (const base::Value::Dict& line : lines) {
    const std::string* name = line.FindString("command");
    if (name && *name == command) {
      // Points into `lines`, so the result is good only while this run lives and `lines` is not
      // changed.
      results.push_back(&line);
    }
  }
  return results;
}

const base::Value::Dict* ShellRun::Event(const std::string& event) const {
  std::vector<const base::Value::Dict*> found = Events(event);
  return found.empty() ? nullptr : found.front();
}

std::vector<const base::Value::Dict*> ShellRun::Events(
    const std::string& event) const {
  std::vector<const base::Value::Dict*> found;
  for (const base::Value::Dict& line : lines) {
    const std::string* name = line.FindString("event");
    if (name && *name == event) {
      found.push_back(&line);
    }
  }
  return found;
}

size_t ShellRun::LogCount(const std::string& severity,
                          const std::string& text) const {
  // The colons tie the match to the severity field of a log prefix: "ERROR" becomes ":ERROR:",
  // which a message merely holding the word ERROR does not match. A line counts once, however
  // often it holds `text`.
  std::string tag = ":";
  tag.append(severity).append(":");
  size_t count = 0;
  for (const std::string& line : base::SplitString(
           log, "\n", base::KEEP_WHITESPACE, base::SPLIT_WANT_NONEMPTY)) {
    count += line.find(tag) != std::string::npos &&
             line.find(text) != std::string::npos;
  }
  return count;
}

std::string ReadText(const base::FilePath& path) {
  std::string text;
  base::ReadFileToString(path, &text);
  return text;
}

std::string IsolatedLauncher(const std::string& browser_path,
                             const base::FilePath& output_prefix) {
  // The launcher finds the framework beside its own file, links resolved.
  const base::FilePath launcher =
      base::MakeAbsoluteFilePath(base::FilePath(browser_path));
  const base::FilePath build_dir = launcher.DirName();
  // The empty check comes first: MakeAbsoluteFilePath gives an empty path when the file does not
  // exist, and DirName of that is ".", so the companion would be looked for in the current
  // directory.
  if (launcher.empty() ||
      !base::PathExists(build_dir.Append(kCompanionFileName))) {
    return browser_path;
  }
  const base::FilePath folder(output_prefix.value() + ".launcher");
  const base::FilePath copy = folder.Append(launcher.BaseName());
  const base::FilePath framework = build_dir.Append(kFrameworkFileName);
  // An earlier run with this prefix may have left the folder. With its framework link still there,
  // link() below would fail with EEXIST and the fallback copy would write into a file that shares
  // its inode with the library in the build folder.
  EXPECT_TRUE(base::DeletePathRecursively(folder));
  EXPECT_TRUE(base::CreateDirectory(folder));
  EXPECT_TRUE(base::CopyFile(launcher, copy));
  // Set explicitly, so that starting the copy does not depend on the mode CopyFile gives a new
  // file.
  EXPECT_EQ(chmod(copy.value().c_str(), 0755), 0);
  // A hard link, not a symbolic one: the framework's module directory is the
  // folder it was loaded from with symbolic links resolved. A copy where the
  // file system refuses the link.
  const base::FilePath framework_link = folder.Append(kFrameworkFileName);
  if (link(framework.value().c_str(), framework_link.value().c_str()) != 0) {
    EXPECT_TRUE(base::CopyFile(framework, framework_link));
  }
  return copy.value();
}

ShellRun RunZelkBrowser(const std::string& browser_path,
                        const std::vector<std::string>& args,
                        const base::FilePath& output_prefix,
                        const base::EnvironmentMap& environment,
                        LauncherFolder folder) {
  const base::FilePath out_path(output_prefix.value() + ".out");
  const base::FilePath err_path(output_prefix.value() + ".err");
  std::vector<std::string> argv = {
      folder == LauncherFolder::kIsolated
          ? IsolatedLauncher(browser_path, output_prefix)
          : browser_path};
  argv.insert(argv.end(), args.begin(), args.end());

  const int null_in = open("/dev/null", O_RDONLY | O_CLOEXEC);
  // Files rather than pipes: nobody reads while this function waits, and a full pipe would block
  // the browser until the time-out. O_TRUNC drops the text of an earlier run with the same prefix.
  const int out = open(out_path.value().c_str(),
                       O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  const int err = open(err_path.value().c_str(),
                       O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  base::LaunchOptions options;
  options.fds_to_remap = {
      {null_in, STDIN_FILENO}, {out, STDOUT_FILENO}, {err, STDERR_FILENO}};
  options.environment = environment;
  base::Process process = base::LaunchProcess(argv, options);
  // The child has its own duplicates by now, or the launch failed; either way this process is done
  // with its descriptors.
  close(null_in);
  close(out);
  close(err);

  ShellRun run;
  EXPECT_TRUE(process.IsValid());
  // The checks here do not leave the function, so a failed launch or a time-out still returns
  // whatever output there is for the caller's messages.
  if (process.IsValid() &&
      !process.WaitForExitWithTimeout(kSessionTimeout, &run.exit_code)) {
    process.Terminate(1, /*wait=*/true);
    ADD_FAILURE() << "zelk_browser did not end within the time-out";
  }
  run.out = ReadText(out_path);
  run.err = ReadText(err_path);
  // Only the exact argument "--json" turns parsing on; without it `lines` stays empty.
  if (std::find(args.begin(), args.end(), "--json") == args.end()) {
    return run;
  }
  for (const std::string& line : base::SplitString(
           run.out, "\n", base::KEEP_WHITESPACE, base::SPLIT_WANT_NONEMPTY)) {
    std::optional<base::Value::Dict> parsed = base::JSONReader::ReadDict(line);
    EXPECT_TRUE(parsed) << "not a JSON object: " << line;
    // A line that does not parse is recorded as a failure and left out, and the lines after it are
    // still read.
    if (parsed) {
      run.lines.push_back(std::move(*parsed));
    }
  }
  return run;
}

ScopedCompanionReaper::ScopedCompanionReaper() {
  EXPECT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
}

ScopedCompanionReaper::~ScopedCompanionReaper() {
  // One snapshot serves both loops. A child that has already ended is still listed as a zombie,
  // and its pid cannot be reused before it is reaped. Children the test started itself are in the
  // list too.
  std::vector<int> children = Children();
  // Signal them all before waiting for the first, so that they shut down side by side.
  for (int pid : children) {
    kill(pid, SIGTERM);
  }
  for (int pid : children) {
    base::Process process(pid);
    int exit_code = 0;
    if (!process.WaitForExitWithTimeout(kReapTimeout, &exit_code)) {
      process.Terminate(1, /*wait=*/true);
    }
  }
  prctl(PR_SET_CHILD_SUBREAPER, 0);
}

// static
std::vector<int> ScopedCompanionReaper::Children() {
  std::vector<int> children;
  const std::string parent = std::to_string(getpid());
  base::FileEnumerator entries(base::FilePath("/proc"), /*recursive=*/false,
                               base::FileEnumerator::DIRECTORIES);
  for (base::FilePath entry = entries.Next(); !entry.empty();
       entry = entries.Next()) {
    int pid = 0;
    // Skips entries of /proc that are not processes, such as "sys".
    if (!base::StringToInt(entry.BaseName().value(), &pid)) {
      continue;
    }
    // "pid (comm) state ppid ...": the name may hold spaces and parentheses.
    const std::string stat = ReadText(entry.Append("stat"));
    // Searching from the end skips any parenthesis in the name. "812 (a) b) S 700 ..." leaves " S
    // 700 ...", so fields[0] is the state "S" and fields[1] the parent "700". A process that went
    // away after the listing reads as empty text, has no ')' and is skipped.
    const size_t end = stat.rfind(')');
    if (end == std::string::npos) {
      continue;
    }
    std::vector<std::string> fields =
        base::SplitString(stat.substr(end + 1), " ", base::TRIM_WHITESPACE,
                          base::SPLIT_WANT_NONEMPTY);
    if (fields.size() > 1 && fields[1] == parent) {
      children.push_back(pid);
    }
  }
  return children;
}

// A failed pipe or launch is reported as a test failure and leaves process_ invalid; HasExited
// then returns true and WaitForExit -2, so callers do not sit out their time-outs.
LiveProcess::LiveProcess(const std::vector<std::string>& argv,
                         const base::FilePath& output_prefix,
                         const base::EnvironmentMap& environment)
    : out_path_(output_prefix.value() + ".out"),
      err_path_(output_prefix.value() + ".err") {
  int input[2] = {-1, -1};
  // Close-on-exec matters for the write end: a copy surviving in another program would keep this
  // one from seeing the end of its input after CloseInput.
  if (pipe2(input, O_CLOEXEC) != 0) {
    ADD_FAILURE() << "no pipe for " << argv[0];
    return;
  }
  const int out = open(out_path_.value().c_str(),
                       O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  const int err = open(err_path_.value().c_str(),
                       O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  base::LaunchOptions options;
  options.fds_to_remap = {
      {input[0], STDIN_FILENO}, {out, STDOUT_FILENO}, {err, STDERR_FILENO}};
  options.environment = environment;
  process_ = base::LaunchProcess(argv, options);
  // Must be closed here: while this process held a read end, writing to a program that has ended
  // would not fail with EPIPE.
  close(input[0]);
  close(out);
  close(err);
  input_fd_ = input[1];
  EXPECT_TRUE(process_.IsValid()) << "cannot start " << argv[0];
}

LiveProcess::~LiveProcess() {
  CloseInput();
  // HasExited reaps a child that has already ended, so SIGKILL goes only to a pid that is still
  // ours.
  if (process_.IsValid() && !HasExited()) {
    ::kill(process_.Pid(), SIGKILL);
    process_.WaitForExit(nullptr);
  }
}

std::string LiveProcess::Output() const {
  return ReadText(out_path_);
}

std::string LiveProcess::Errors() const {
  return ReadText(err_path_);
}

bool LiveProcess::WriteLine(const std::string& line) {
  if (input_fd_ < 0) {
    return false;
  }
  // A program that ended must fail the write, not kill the test.
  signal(SIGPIPE, SIG_IGN);
  const std::string data = line + "\n";
  // A short write counts as failure, as does an error such as EPIPE. The call can block while the
  // pipe is full and the program does not read.
  return write(input_fd_, data.data(), data.size()) ==
         static_cast<ssize_t>(data.size());
}

void LiveProcess::CloseInput() {
  if (input_fd_ >= 0) {
    close(input_fd_);
  }
  // Makes a second call harmless, the destructor's included: the number may belong to another open
  // file by then.
  input_fd_ = -1;
}

// Searches the whole file afresh in each round, so text printed before the call matches too. The
// pattern is tried at least once, even with a zero time-out.
bool LiveProcess::WaitForOutput(const std::regex& pattern,
                                base::TimeDelta timeout,
                                bool in_errors) {
  const auto deadline = std::chrono::steady_clock::now() +
                        std::chrono::milliseconds(timeout.InMilliseconds());
  for (;;) {
    // Read the state first: output written just before the exit still counts.
    const bool ended = HasExited();
    if (std::regex_search(in_errors ? Errors() : Output(), pattern)) {
      return true;
    }
    if (ended || std::chrono::steady_clock::now() >= deadline) {
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

// Counts separate matches, not lines: for "ok", the text "ok ok\nok\n" gives 3. A pattern that
// matches once per line makes it a count of lines.
bool LiveProcess::WaitForLines(const std::regex& pattern,
                               size_t count,
                               base::TimeDelta timeout) {
  const auto deadline = std::chrono::steady_clock::now() +
                        std::chrono::milliseconds(timeout.InMilliseconds());
  for (;;) {
    const bool ended = HasExited();
    // Kept in a variable because the regex iterators point into the string.
    const std::string out = Output();
    const size_t found = static_cast<size_t>(
        std::distance(std::sregex_iterator(out.begin(), out.end(), pattern),
                      std::sregex_iterator()));
    if (found >= count) {
      return true;
    }
    if (ended || std::chrono::steady_clock::now() >= deadline) {
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

bool LiveProcess::HasExited() {
  // The zero time-out makes this a poll. Success reaps the child, and its status can be collected
  // just once, hence exited_ and exit_code_.
  if (!exited_ && process_.IsValid() &&
      process_.WaitForExitWithTimeout(base::TimeDelta(), &exit_code_)) {
    exited_ = true;
  }
  return exited_ || !process_.IsValid();
}

int LiveProcess::WaitForExit(base::TimeDelta timeout) {
  if (!exited_ && process_.IsValid() &&
      process_.WaitForExitWithTimeout(timeout, &exit_code_)) {
    exited_ = true;
  }
  // -2 also stands for a program that did not start. If HasExited saw the end earlier, the stored
  // code is returned without waiting.
  return exited_ ? exit_code_ : -2;
}

void LiveProcess::Signal(int signal) {
  // Once the child is reaped its pid may be given to an unrelated process, so no signal is sent
  // after that.
  if (process_.IsValid() && !exited_) {
    ::kill(process_.Pid(), signal);
  }
}

}  // namespace zelk::test
