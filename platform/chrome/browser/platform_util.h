// Mirrors the platform's chrome/browser/platform_util.h: the desktop's file
// manager as the browser reaches it. Only ShowItemInFolder. These machines have
// no desktop, so the stand-in opens no file manager: it records each request
// (the profile it came from and the path), which the shell prints and tests
// read. Left out: opening items and external URLs, and the window helpers.
// UI thread only.
#ifndef CHROME_BROWSER_PLATFORM_UTIL_H_
#define CHROME_BROWSER_PLATFORM_UTIL_H_

#include <vector>

#include "base/files/file_path.h"

class Profile;

namespace platform_util {

// Shows `full_path` selected in a window of the file manager.
void ShowItemInFolder(Profile* profile, const base::FilePath& full_path);

struct ShownItem {
  const Profile* profile = nullptr;
  base::FilePath path;
};

// Every request so far, oldest first; taking them empties the record.
std::vector<ShownItem> TakeShownItemsForTesting();

}  // namespace platform_util

#endif  // CHROME_BROWSER_PLATFORM_UTIL_H_
