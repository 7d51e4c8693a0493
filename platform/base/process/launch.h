// Mirrors the platform's base/process/launch.h on POSIX: starting a program
// with an argument vector, never through a shell, by posix_spawn. A program
// name without a '/' is looked up in PATH. The child gets default signal
// handling and an empty signal mask, and every descriptor above the highest one
// named in fds_to_remap (or above standard error) is closed in it. As in the
// platform, `wait` reaps the child before returning, so its exit code is not
// kept, and an empty value in `environment` removes that variable. Leaves out
// the sandboxing, namespace and pre-exec hooks, GetAppOutput and the Windows
// options.
#ifndef BASE_PROCESS_LAUNCH_H_
#define BASE_PROCESS_LAUNCH_H_

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "base/files/file_path.h"
#include "base/process/process.h"

namespace base {

class CommandLine;

using EnvironmentMap = std::map<std::string, std::string>;
// Pairs of (descriptor in this process, descriptor number in the child).
using FileHandleMappingVector = std::vector<std::pair<int, int>>;

struct LaunchOptions {
  LaunchOptions();
  LaunchOptions(const LaunchOptions&);
  LaunchOptions& operator=(const LaunchOptions&);
  ~LaunchOptions();

  // Waits for the child to exit before returning.
  bool wait = false;
  // Set (or, with an empty value, removed) on top of this process's
  // environment.
  EnvironmentMap environment;
  // Starts from an empty environment instead of this process's.
  bool clear_environment = false;
  // The child's working directory; this process's when empty.
  FilePath current_directory;
  FileHandleMappingVector fds_to_remap;
  // Puts the child in a process group of its own.
  bool new_process_group = false;
};

// Returns an invalid Process when the program cannot be started.
Process LaunchProcess(const CommandLine& cmdline, const LaunchOptions& options);
Process LaunchProcess(const std::vector<std::string>& argv,
                      const LaunchOptions& options);

}  // namespace base

#endif  // BASE_PROCESS_LAUNCH_H_
