// Mirrors the platform's chrome/common/chrome_paths.h: the browser's own
// PathService keys and their provider. Carries only the user data directory and
// the logs directory, as the platform resolves them on Linux (the logs live in
// the user data directory). Leaves out every other key and the per-OS variants.
#ifndef CHROME_COMMON_CHROME_PATHS_H_
#define CHROME_COMMON_CHROME_PATHS_H_

namespace base {
class FilePath;
}

namespace chrome {

enum {
  // Numbered after base's keys; other layers keep clear of this range.
  PATH_START = 1000,

  DIR_USER_DATA = PATH_START,  // The folder of profiles and "Local State".
  DIR_LOGS,                    // The folder of the platform's own log file.

  PATH_END
};

// Answers the keys above.
bool PathProvider(int key, base::FilePath* result);

// Makes PathService ask PathProvider for the keys above; safe to call more than
// once.
void RegisterPathProvider();

// The user data directory when none is given: $XDG_CONFIG_HOME/zelk-browser,
// else
// ~/.config/zelk-browser. False when neither location can be worked out.
bool GetDefaultUserDataDirectory(base::FilePath* result);

}  // namespace chrome

#endif  // CHROME_COMMON_CHROME_PATHS_H_
