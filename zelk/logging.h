// The product log: one file, "logs/zelk_browser.log" in the user data
// directory, shared by every process of the browser and appended to by each
// with one write per line.
#ifndef ZELK_LOGGING_H_
#define ZELK_LOGGING_H_

#include "base/files/file_path.h"

namespace zelk {

// True once InitLogging has set the product log up in full; never reset. The
// platform's own logging set-up reads it and then leaves the product's settings
// in place.
extern bool logging_initialized;

// The user data directory, then "logs", then "zelk_browser.log". Creates
// nothing and does not check that the directory could be resolved.
base::FilePath GetLogFilePath();

// Sets the product log up for this process from its command line: the file
// alone, appended to, with the minimum severity ZELK. Only the browser process
// creates the "logs" folder. Runs first in the early start-up step of every
// process, on the main thread.
void InitLogging();

}  // namespace zelk

#endif  // ZELK_LOGGING_H_
