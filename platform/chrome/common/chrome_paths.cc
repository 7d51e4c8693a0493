#include "chrome/common/chrome_paths.h"

#include <atomic>
#include <cstdlib>
#include <string>

#include "base/base_paths.h"
#include "base/command_line.h"
#include "base/files/file_path.h"
#include "base/files/file_util.h"
#include "base/path_service.h"

namespace chrome {
namespace {

constexpr char kUserDataDirSwitch[] = "user-data-dir";
constexpr char kUserDataDirName[] = "zelk-browser";

}  // namespace

bool GetDefaultUserDataDirectory(base::FilePath* result) {
  base::FilePath config_dir;
  const char* xdg_config_home = getenv("XDG_CONFIG_HOME");
  if (xdg_config_home && xdg_config_home[0] != '\0') {
    config_dir = base::FilePath(xdg_config_home);
  } else {
    base::FilePath home;
    if (!base::PathService::Get(base::DIR_HOME, &home) || home.empty())
      return false;
    config_dir = home.Append(".config");
  }
  *result = config_dir.Append(kUserDataDirName);
  return true;
}

bool PathProvider(int key, base::FilePath* result) {
  base::FilePath cur;
  bool create_dir = false;
  switch (key) {
    case DIR_USER_DATA: {
      // Zelk: answers the folder given by "--user-data-dir" before start-up
      // applies it, so the product log, set up first of all, lands in the
      // chosen user data directory; a child process ("--type") gets the
      // default folder without creating it, since only the browser process
      // makes folders.
      if (base::CommandLine::InitializedForCurrentProcess()) {
        base::FilePath given =
            base::CommandLine::ForCurrentProcess()->GetSwitchValuePath(
                kUserDataDirSwitch);
        if (!given.empty()) {
          if (!given.IsAbsolute()) {
            base::FilePath current;
            if (!base::GetCurrentDirectory(&current))
              return false;
            given = current.Append(given);
          }
          *result = given;
          return true;
        }
        if (!base::CommandLine::ForCurrentProcess()
                 ->GetSwitchValueASCII("type")
                 .empty()) {
          return GetDefaultUserDataDirectory(result);
        }
      }
      if (!GetDefaultUserDataDirectory(&cur))
        return false;
      create_dir = true;
      break;
    }
    case DIR_LOGS:
      if (!base::PathService::Get(DIR_USER_DATA, &cur))
        return false;
      break;
    default:
      return false;
  }
  if (create_dir && !base::PathExists(cur) && !base::CreateDirectory(cur))
    return false;
  *result = cur;
  return true;
}

void RegisterPathProvider() {
  static std::atomic<bool> registered{false};
  if (!registered.exchange(true))
    base::PathService::RegisterProvider(PathProvider, PATH_START, PATH_END);
}

}  // namespace chrome
