/*
 * Lets a test relaunch its own binary in a named role. Parent and child are the same program, so
 * static initialisers fill the same role table in both, and the name the parent puts on the
 * command line can be looked up by the child. The parent then waits for the exit code, or for a
 * file the child creates as a signal.
 */
#include "zelk/test/logging_test_processes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <map>
#include <thread>

#include "base/base_paths.h"
#include "base/command_line.h"
#include "base/files/file_path.h"
#include "base/files/scoped_file.h"
#include "base/path_service.h"
#include "base/process/launch.h"
#include "base/time/time.h"

namespace zelk::test {
namespace {

constexpr char kChildRoleSwitch[] = "child-role";

std::map<std::string, ChildRole>& Roles() {
  // Built on first use, so roles can register from static initialisers in whatever order those
  // run.
  static auto* roles = new std::map<std::string, ChildRole>;
  return *roles;
}

}  // namespace

bool RegisterChildRole(const char* name, ChildRole role) {
  // Registering a name again replaces its earlier role.
  Roles()[name] = role;
  return true;
}

std::optional<int> MaybeRunChildRole() {
  const base::CommandLine& command_line =
      *base::CommandLine::ForCurrentProcess();
  if (!command_line.HasSwitch(kChildRoleSwitch))
    return std::nullopt;
  auto it = Roles().find(command_line.GetSwitchValueASCII(kChildRoleSwitch));
  // An unknown role must still yield an exit code; returning nothing would make the child run the
  // whole test suite.
  if (it == Roles().end())
    return 100;
  return it->second(command_line);
}

base::Process StartChild(const std::string& role, const ChildOptions& options) {
  base::FilePath program;
  if (!base::PathService::Get(base::FILE_EXE, &program))
    return base::Process();
  std::vector<std::string> argv = {
      program.value(), "--" + std::string(kChildRoleSwitch) + "=" + role};
  argv.insert(argv.end(), options.args.begin(), options.args.end());

  base::LaunchOptions launch;
  // The platform's log-file variable of the test's own environment must not
  // reach the child.
  launch.environment["CHROME_LOG_FILE"] = "";
  for (const std::string& entry : options.env) {
    // Splits at the first "=", so "A=b=c" sets A to "b=c". An empty value, from "A=" or plain "A",
    // removes the variable from the child's environment. These entries come after the default
    // above and can override it.
    const size_t equals = entry.find('=');
    launch.environment[entry.substr(0, equals)] =
        equals == std::string::npos ? "" : entry.substr(equals + 1);
  }
  // Both descriptors must stay open until LaunchProcess has returned, so they are declared outside
  // the blocks that open them.
  base::ScopedFD out;
  base::ScopedFD err;
  if (!options.stdout_path.empty()) {
    out.reset(open(options.stdout_path.c_str(),
                   O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
    launch.fds_to_remap.emplace_back(out.get(), STDOUT_FILENO);
  }
  if (!options.stderr_path.empty()) {
    err.reset(open(options.stderr_path.c_str(),
                   O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
    launch.fds_to_remap.emplace_back(err.get(), STDERR_FILENO);
  }
  return base::LaunchProcess(argv, launch);
}

int WaitForChild(const base::Process& child) {
  if (!child.IsValid())
    return -1;
  // Exit statuses run from 0 to 255, so -1 cannot be mistaken for one.
  int exit_code = -1;
  // Generous: children start slowly under sanitizers on a loaded machine.
  if (!child.WaitForExitWithTimeout(base::Seconds(120), &exit_code)) {
    child.Terminate(-1, /*wait=*/true);
    return -1;
  }
  return exit_code;
}

int RunChild(const std::string& role, const ChildOptions& options) {
  return WaitForChild(StartChild(role, options));
}

bool WaitForFile(const std::string& path) {
  // Generous: children start slowly under sanitizers on a loaded machine.
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::seconds(60);
  struct stat info;
  // Tests for existence alone, so the file may still be empty or half written when this returns
  // true.
  while (stat(path.c_str(), &info) != 0) {
    if (std::chrono::steady_clock::now() > deadline)
      return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

}  // namespace zelk::test
