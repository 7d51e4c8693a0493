/*
 * Starts a child program through posix_spawn. The command-line overload passes its arguments to
 * the vector overload, where SpawnSetup turns the options into file actions and attributes before
 * the argument and environment arrays are built. Those arrays only point into string vectors,
 * which must stay alive and unchanged until the spawn call returns. A failure at any step gives an
 * invalid Process.
 */
#include "base/process/launch.h"

#include <signal.h>
#include <spawn.h>
#include <unistd.h>

#include <algorithm>
#include <string_view>

#include "base/command_line.h"

extern char** environ;

namespace base {

namespace {

// Merges into a map, so each name appears once and the result is sorted by name. With A=1 and B=2
// inherited, the options {A: "", C: "3"} give B=2 and C=3.
std::vector<std::string> BuildEnvironment(const LaunchOptions& options) {
  EnvironmentMap environment;
  if (!options.clear_environment) {
    for (char** entry = environ; entry && *entry; ++entry) {
      const std::string_view variable(*entry);
      // Splits at the first '=', so "A=b=c" becomes name "A" and value "b=c"; an entry without '='
      // is dropped.
      const size_t equals = variable.find('=');
      if (equals != std::string_view::npos) {
        environment[std::string(variable.substr(0, equals))] =
            std::string(variable.substr(equals + 1));
      }
    }
  }
  for (const auto& [name, value] : options.environment) {
    if (value.empty()) {
      environment.erase(name);
    } else {
      environment[name] = value;
    }
  }
  std::vector<std::string> result;
  result.reserve(environment.size());
  for (const auto& [name, value] : environment) {
    result.push_back(name + "=" + value);
  }
  return result;
}

// Makes the null-terminated array that exec needs. The parameter is not const because the array
// type asks for writable char pointers.
std::vector<char*> ToCStrings(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  pointers.reserve(strings.size() + 1);
  for (std::string& s : strings) {
    pointers.push_back(s.data());
  }
  pointers.push_back(nullptr);
  return pointers;
}

// Owns the two spawn structures and frees them when it goes out of scope, so it cannot be copied.
// It must outlive the spawn call that uses its pointers.
class SpawnSetup {
 public:
  SpawnSetup() {
    ok_ = posix_spawn_file_actions_init(&actions_) == 0 &&
          posix_spawnattr_init(&attr_) == 0;
  }
  SpawnSetup(const SpawnSetup&) = delete;
  SpawnSetup& operator=(const SpawnSetup&) = delete;
  ~SpawnSetup() {
    posix_spawn_file_actions_destroy(&actions_);
    posix_spawnattr_destroy(&attr_);
  }

  // Meant to be called once per object, since file actions add up and the child runs them in the
  // order added. After false the structures may be half filled and must not be used to spawn.
  bool Configure(const LaunchOptions& options) {
    if (!ok_) {
      return false;
    }
    // Each source goes to a spare number first, so mappings that swap or reuse
    // numbers cannot overwrite a source before it is used; dup2 also clears
    // close-on-exec on the result.
    int highest = STDERR_FILENO;
    for (const auto& [source, dest] : options.fds_to_remap) {
      if (source < 0 || dest < 0) {
        return false;
      }
      highest = std::max({highest, source, dest});
    }
    // Spares start above every source and destination. For {5→1, 1→5} highest is 5, so 5 is copied
    // to 6 and 1 to 7, then 6 to 1 and 7 to 5: a clean swap.
    const int first_spare = highest + 1;
    for (size_t i = 0; i < options.fds_to_remap.size(); ++i) {
      if (posix_spawn_file_actions_adddup2(
              &actions_, options.fds_to_remap[i].first,
              first_spare + static_cast<int>(i)) != 0) {
        return false;
      }
    }
    // Tracked apart from highest, so that sources and spares are closed too. For {9→1} the spare
    // is 10, but closing starts at 3.
    int highest_dest = STDERR_FILENO;
    for (size_t i = 0; i < options.fds_to_remap.size(); ++i) {
      const int dest = options.fds_to_remap[i].second;
      highest_dest = std::max(highest_dest, dest);
      if (posix_spawn_file_actions_adddup2(
              &actions_, first_spare + static_cast<int>(i), dest) != 0) {
        return false;
      }
    }
    // Nothing else of this process leaks into the child.
    if (posix_spawn_file_actions_addclosefrom_np(&actions_, highest_dest + 1) !=
        0) {
      return false;
    }
    // The change of directory happens before the exec, so a relative program path with a '/' is
    // looked up from the new directory.
    if (!options.current_directory.empty() &&
        posix_spawn_file_actions_addchdir_np(
            &actions_, options.current_directory.value().c_str()) != 0) {
      return false;
    }

    // Blocked and ignored signals would otherwise survive the exec, and the child could miss a
    // SIGTERM this process had blocked.
    short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
    sigset_t empty_mask;
    sigemptyset(&empty_mask);
    sigset_t all_signals;
    sigfillset(&all_signals);
    // The handling of these two signals cannot be changed, so they stay out of the set.
    sigdelset(&all_signals, SIGKILL);
    sigdelset(&all_signals, SIGSTOP);
    if (posix_spawnattr_setsigmask(&attr_, &empty_mask) != 0 ||
        posix_spawnattr_setsigdefault(&attr_, &all_signals) != 0) {
      return false;
    }
    if (options.new_process_group) {
      flags |= POSIX_SPAWN_SETPGROUP;
      // Group 0 stands for the child's own pid, which makes it the group leader.
      if (posix_spawnattr_setpgroup(&attr_, 0) != 0) {
        return false;
      }
    }
    return posix_spawnattr_setflags(&attr_, flags) == 0;
  }

  const posix_spawn_file_actions_t* actions() const { return &actions_; }
  const posix_spawnattr_t* attr() const { return &attr_; }

 private:
  bool ok_ = false;
  posix_spawn_file_actions_t actions_;
  posix_spawnattr_t attr_;
};

}  // namespace

LaunchOptions::LaunchOptions() = default;
LaunchOptions::LaunchOptions(const LaunchOptions&) = default;
LaunchOptions& LaunchOptions::operator=(const LaunchOptions&) = default;
LaunchOptions::~LaunchOptions() = default;

Process LaunchProcess(const CommandLine& cmdline,
                      const LaunchOptions& options) {
  return LaunchProcess(cmdline.argv(), options);
}

Process LaunchProcess(const std::vector<std::string>& argv,
                      const LaunchOptions& options) {
  if (argv.empty() || argv[0].empty()) {
    return Process();
  }
  SpawnSetup setup;
  if (!setup.Configure(options)) {
    return Process();
  }
  // A copy, because ToCStrings needs strings it may point into as writable.
  std::vector<std::string> args = argv;
  std::vector<char*> arg_pointers = ToCStrings(args);
  std::vector<std::string> environment = BuildEnvironment(options);
  std::vector<char*> environment_pointers = ToCStrings(environment);

  pid_t pid = 0;
  const bool search_path = argv[0].find('/') == std::string::npos;
  // posix_spawn reports a failed exec as its own failure, so a missing program
  // gives no child.
  const int result =
      search_path
          ? posix_spawnp(&pid, arg_pointers[0], setup.actions(), setup.attr(),
                         arg_pointers.data(), environment_pointers.data())
          : posix_spawn(&pid, arg_pointers[0], setup.actions(), setup.attr(),
                        arg_pointers.data(), environment_pointers.data());
  if (result != 0) {
    return Process();
  }
  Process process(pid);
  // The returned Process still holds the pid and counts as valid, but a later wait on it fails
  // because the child is already reaped.
  if (options.wait) {
    process.WaitForExit(nullptr);
  }
  return process;
}

}  // namespace base
