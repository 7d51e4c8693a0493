// Mirrors the platform's chrome/common/logging_chrome.h: the browser's logging
// set-up from its command line ("enable-logging", "log-file", "log-level", the
// "CHROME_LOG_FILE" environment variable) and the default log file name. Leaves
// out the per-OS variants (session log files, redirected children) and the
// clean-up at shutdown.
#ifndef CHROME_COMMON_LOGGING_CHROME_H_
#define CHROME_COMMON_LOGGING_CHROME_H_

#include "base/files/file_path.h"
#include "base/logging.h"

namespace base {
class CommandLine;
}

namespace logging {

// Sets logging up for this process from `command_line`. The browser process
// passes DELETE_OLD_LOG_FILE, child processes APPEND_TO_OLD_LOG_FILE.
void InitChromeLogging(const base::CommandLine& command_line,
                       OldFileDeletionState delete_old_log_file);

// Where the lines go, from "enable-logging": absent means none, "stderr"
// standard error, "file" or an empty value the log file; any other value is
// reported and taken as the log file.
LoggingDestination DetermineLoggingDestination(
    const base::CommandLine& command_line);

// The log file of the platform's own set-up: "log-file" when non-empty, else
// "CHROME_LOG_FILE" when non-empty, else the default file in the logs
// directory.
base::FilePath GetLogFileName(const base::CommandLine& command_line);

}  // namespace logging

#endif  // CHROME_COMMON_LOGGING_CHROME_H_
