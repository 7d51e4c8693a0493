// Child processes for the product log's tests: the test binary starts copies of
// itself that play the browser process or one of its children ("--type=..."),
// or hold and release files, and the main of the binary runs the part named by
// "--child-role" instead of the tests.
#ifndef ZELK_TEST_LOGGING_TEST_PROCESSES_H_
#define ZELK_TEST_LOGGING_TEST_PROCESSES_H_

#include <optional>
#include <string>
#include <vector>

#include "base/process/process.h"

namespace base {
class CommandLine;
}

namespace zelk::test {

using ChildRole = int (*)(const base::CommandLine& command_line);

// Makes `role` runnable as "--child-role=<name>"; call from a static
// initialiser.
bool RegisterChildRole(const char* name, ChildRole role);

// Runs the role the process's command line names; nothing when it names none.
std::optional<int> MaybeRunChildRole();

struct ChildOptions {
  std::vector<std::string> args;  // Switches after "--child-role=<role>".
  std::vector<std::string>
      env;  // "NAME=value" entries added to the environment.
  std::string
      stdout_path;  // Where standard output goes; empty keeps the parent's.
  std::string
      stderr_path;  // Where standard error goes; empty keeps the parent's.
};

// Starts a copy of this binary in `role`; an invalid process when it cannot be
// started.
base::Process StartChild(const std::string& role, const ChildOptions& options);

// Waits for `child` and returns its exit code; -1 when it could not be waited
// for, and -1 after ending it when it has not exited within a generous
// deadline.
int WaitForChild(const base::Process& child);

// StartChild then WaitForChild.
int RunChild(const std::string& role, const ChildOptions& options);

// Polls until `path` exists, for up to a generous deadline; false when it never
// appears.
bool WaitForFile(const std::string& path);

}  // namespace zelk::test

#endif  // ZELK_TEST_LOGGING_TEST_PROCESSES_H_
