#include "zelk/test/logging_test_processes.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <map>
#include <thread>

#include "base/command_line.h"

extern char** environ;

namespace zelk::test {
namespace {

constexpr char kChildRoleSwitch[] = "child-role";

std::map<std::string, ChildRole>& Roles() {
  static auto* roles = new std::map<std::string, ChildRole>;
  return *roles;
}

}  // namespace

bool RegisterChildRole(const char* name, ChildRole role) {
  Roles()[name] = role;
  return true;
}

std::optional<int> MaybeRunChildRole() {
  const base::CommandLine& command_line =
      *base::CommandLine::ForCurrentProcess();
  if (!command_line.HasSwitch(kChildRoleSwitch))
    return std::nullopt;
  auto it = Roles().find(command_line.GetSwitchValueASCII(kChildRoleSwitch));
  if (it == Roles().end())
    return 100;
  return it->second(command_line);
}

pid_t StartChild(const std::string& role, const ChildOptions& options) {
  std::vector<std::string> argv = {
      "/proc/self/exe", "--" + std::string(kChildRoleSwitch) + "=" + role};
  argv.insert(argv.end(), options.args.begin(), options.args.end());
  std::vector<char*> argv_pointers;
  for (auto& arg : argv)
    argv_pointers.push_back(arg.data());
  argv_pointers.push_back(nullptr);

  // The parent's environment, without the log-file variable and without the
  // entries the options replace.
  auto name_of = [](const std::string& entry) {
    return entry.substr(0, entry.find('='));
  };
  std::vector<std::string> env;
  for (char** entry = environ; *entry; ++entry) {
    std::string text = *entry;
    bool replaced = name_of(text) == "CHROME_LOG_FILE";
    for (const auto& added : options.env)
      replaced = replaced || name_of(added) == name_of(text);
    if (!replaced)
      env.push_back(text);
  }
  env.insert(env.end(), options.env.begin(), options.env.end());
  std::vector<char*> env_pointers;
  for (auto& entry : env)
    env_pointers.push_back(entry.data());
  env_pointers.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (!options.stdout_path.empty()) {
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO,
                                     options.stdout_path.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
  }
  if (!options.stderr_path.empty()) {
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO,
                                     options.stderr_path.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
  }
  pid_t pid = -1;
  int result = posix_spawn(&pid, "/proc/self/exe", &actions, nullptr,
                           argv_pointers.data(), env_pointers.data());
  posix_spawn_file_actions_destroy(&actions);
  return result == 0 ? pid : -1;
}

int WaitForChild(pid_t pid) {
  if (pid <= 0)
    return -1;
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR)
      return -1;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int RunChild(const std::string& role, const ChildOptions& options) {
  return WaitForChild(StartChild(role, options));
}

bool WaitForFile(const std::string& path) {
  // Generous: children start slowly under sanitizers on a loaded machine.
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::seconds(60);
  struct stat info;
  while (stat(path.c_str(), &info) != 0) {
    if (std::chrono::steady_clock::now() > deadline)
      return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

}  // namespace zelk::test
