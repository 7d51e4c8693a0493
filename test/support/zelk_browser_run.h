// Runs the built zelk_browser as a real process for the end-to-end tests and
// reads back what it printed: one place for launching, waiting and parsing, so
// every test of a road goes through the binary the same way.
#ifndef TEST_SUPPORT_ZELK_BROWSER_RUN_H_
#define TEST_SUPPORT_ZELK_BROWSER_RUN_H_

#include <regex>
#include <string>
#include <vector>

#include "base/files/file_path.h"
#include "base/process/launch.h"
#include "base/time/time.h"
#include "base/values.h"

namespace zelk::test {

// Generous: a loaded CI machine under a sanitizer starts slowly.
inline constexpr base::TimeDelta kSessionTimeout = base::Seconds(120);

struct ShellRun {
  ShellRun();
  ShellRun(ShellRun&&);
  ShellRun& operator=(ShellRun&&);
  ~ShellRun();

  int exit_code = -1;
  std::string out;
  std::string err;
  // With --json, every line of standard output, parsed; a line that is not a
  // JSON object fails the test that ran it.
  std::vector<base::Value::Dict> lines;
  // The product log after the run, when the caller read it.
  std::string log;

  // The result line of the `n`th command named `command` (0-based).
  const base::Value::Dict* Result(const std::string& command,
                                  size_t n = 0) const;
  std::vector<const base::Value::Dict*> Results(
      const std::string& command) const;
  // The first event named `event`, and all of them.
  const base::Value::Dict* Event(const std::string& event) const;
  std::vector<const base::Value::Dict*> Events(const std::string& event) const;
  // The lines of `log` at `severity` that carry `text`.
  size_t LogCount(const std::string& severity, const std::string& text) const;
};

// The file's text; empty when it cannot be read.
std::string ReadText(const base::FilePath& path);

// Where the launcher runs from. A session's control thread launches the
// companion "browser-control" found in the framework library's folder and
// leaves it running; in the build folder that is the real companion on the
// default port.
enum class LauncherFolder {
  // A launcher whose folder holds the companion runs as a copy in a folder of
  // its own (`output_prefix` + ".launcher"), beside a hard link to the
  // framework library (the module directory resolves symbolic links): the
  // framework's folder then has no companion, and the session logs that it
  // was not found.
  kIsolated,
  // The launcher as given: a test that lets the real companion start ends
  // what it started.
  kAsGiven,
};

// Runs zelk_browser with `args` and `environment` on top of this process's,
// standard input empty; standard output and error go to files named after
// `output_prefix`. Fails the test when it does not end within
// kSessionTimeout.
ShellRun RunZelkBrowser(const std::string& browser_path,
                        const std::vector<std::string>& args,
                        const base::FilePath& output_prefix,
                        const base::EnvironmentMap& environment = {},
                        LauncherFolder folder = LauncherFolder::kIsolated);

// The launcher to run for `browser_path` under kIsolated (see above); the
// path as given when its folder has no companion.
std::string IsolatedLauncher(const std::string& browser_path,
                             const base::FilePath& output_prefix);

// For a test that lets a session launch the real companion: while it lives,
// this process is the child subreaper, so a companion the browser started and
// left (its parent gone) becomes this process's child; on destruction it ends
// every such child (SIGTERM, then SIGKILL after kReapTimeout) and reaps it.
// One at a time in a process.
class ScopedCompanionReaper {
 public:
  static constexpr base::TimeDelta kReapTimeout = base::Seconds(10);

  ScopedCompanionReaper();
  ScopedCompanionReaper(const ScopedCompanionReaper&) = delete;
  ScopedCompanionReaper& operator=(const ScopedCompanionReaper&) = delete;
  ~ScopedCompanionReaper();

  // The pids of this process's children now, whatever started them.
  static std::vector<int> Children();
};

// A program running beside the test (a zelk_browser session driven line by
// line, the companion, a peer): its standard input is a pipe the test writes
// to, its standard output and error go to files named after `output_prefix`
// (".out", ".err"). Killed and reaped when destroyed if still running.
class LiveProcess {
 public:
  LiveProcess(const std::vector<std::string>& argv,
              const base::FilePath& output_prefix,
              const base::EnvironmentMap& environment = {});
  LiveProcess(const LiveProcess&) = delete;
  LiveProcess& operator=(const LiveProcess&) = delete;
  ~LiveProcess();

  bool IsValid() const { return process_.IsValid(); }
  base::ProcessId Pid() const { return process_.Pid(); }
  std::string Output() const;
  std::string Errors() const;

  // Writes `line` and a newline to the program's standard input.
  bool WriteLine(const std::string& line);
  // Ends the program's standard input.
  void CloseInput();

  // Waits until standard output (or, with `in_errors`, standard error)
  // matches `pattern`; false when the program ended or `timeout` passed
  // first.
  bool WaitForOutput(const std::regex& pattern,
                     base::TimeDelta timeout = kSessionTimeout,
                     bool in_errors = false);
  // Waits until standard output holds `count` lines matching `pattern`.
  bool WaitForLines(const std::regex& pattern,
                    size_t count,
                    base::TimeDelta timeout = kSessionTimeout);

  // The exit code (-1 after a signal), or -2 when it did not end within
  // `timeout`.
  int WaitForExit(base::TimeDelta timeout = kSessionTimeout);
  bool HasExited();
  void Signal(int signal);

 private:
  base::Process process_;
  base::FilePath out_path_;
  base::FilePath err_path_;
  int input_fd_ = -1;
  bool exited_ = false;
  int exit_code_ = -1;
};

}  // namespace zelk::test

#endif  // TEST_SUPPORT_ZELK_BROWSER_RUN_H_
