/*
 * Turns the logging switches and CHROME_LOG_FILE into a logging set-up for the process.
 * InitChromeLogging() first picks the destination, asks for a file name only if that destination
 * includes a file, and hands both to InitLogging(). Only after that succeeds does it set the line
 * prefix and the minimum severity. A product log that is already running is left alone unless
 * "enable-logging" is given.
 */
#include "chrome/common/logging_chrome.h"

#include <cstdlib>
#include <string>

#include "base/command_line.h"
#include "base/path_service.h"
#include "base/strings/string_number_conversions.h"
#include "chrome/common/chrome_paths.h"
#include "zelk/logging.h"

namespace logging {
namespace {

constexpr char kEnableLoggingSwitch[] = "enable-logging";
constexpr char kLogFileSwitch[] = "log-file";
constexpr char kLoggingLevelSwitch[] = "log-level";
constexpr char kLogFileEnvironmentVariable[] = "CHROME_LOG_FILE";

}  // namespace

LoggingDestination DetermineLoggingDestination(
    const base::CommandLine& command_line) {
  if (!command_line.HasSwitch(kEnableLoggingSwitch))
    return LOG_NONE;
  const std::string destination =
      command_line.GetSwitchValueASCII(kEnableLoggingSwitch);
  if (destination == "stderr")
    return LOG_TO_STDERR;
  // A bare "--enable-logging" has an empty value, so it means the same as "--enable-logging=file".
  if (destination.empty() || destination == "file")
    return LOG_TO_FILE;
  // During InitChromeLogging() this runs before InitLogging(), so the message goes wherever
  // logging pointed until then.
  LOG(ERROR) << "Invalid logging destination: " << destination;
  return LOG_TO_FILE;
}

void InitChromeLogging(const base::CommandLine& command_line,
                       OldFileDeletionState delete_old_log_file) {
  // Zelk: the product log set up at the start of the process stays in place
  // unless "enable-logging" asks for the platform's own logging.
  if (zelk::logging_initialized &&
      !command_line.HasSwitch(kEnableLoggingSwitch))
    return;

  // Without "enable-logging" this point is reached only when no product log was set up; the
  // destination is then LOG_NONE.
  LoggingDestination logging_dest = DetermineLoggingDestination(command_line);
  LogLockingState log_locking_state = LOCK_LOG_FILE;
  base::FilePath log_path;
  // The destination is a set of flags, hence the bit test. Without a file the path stays empty and
  // there is nothing to lock.
  if (logging_dest & LOG_TO_FILE)
    log_path = GetLogFileName(command_line);
  else
    log_locking_state = DONT_LOCK_LOG_FILE;

  LoggingSettings settings;
  settings.logging_dest = logging_dest;
  settings.log_file_path = log_path.value();
  settings.lock_log = log_locking_state;
  settings.delete_old = delete_old_log_file;
  // On failure the line prefix and the minimum severity stay as they were, and "log-level" is not
  // read.
  if (!InitLogging(settings)) {
    DPLOG(ERROR) << "Unable to initialize logging to " << log_path.value();
    return;
  }

  // Process and thread ids and the time, no tick count.
  SetLogItems(true, true, true, false);

  // A negative minimum means verbose logging is on; applying "log-level" then would raise the
  // minimum and hide the verbose lines.
  if (command_line.HasSwitch(kLoggingLevelSwitch) && GetMinLogLevel() >= 0) {
    std::string log_level =
        command_line.GetSwitchValueASCII(kLoggingLevelSwitch);
    int level = 0;
    // StringToInt() returns false for text such as "2x" or an empty value, and the range check
    // turns away "-1". A rejected value leaves the current minimum in place.
    if (base::StringToInt(log_level, &level) && level >= 0 &&
        level < LOGGING_NUM_SEVERITIES)
      SetMinLogLevel(level);
    else
      DLOG(WARNING) << "Bad log level: " << log_level;
  }
}

base::FilePath GetLogFileName(const base::CommandLine& command_line) {
  std::string filename = command_line.GetSwitchValueASCII(kLogFileSwitch);
  if (filename.empty()) {
    const char* from_environment = getenv(kLogFileEnvironmentVariable);
    // getenv() returns null for an unset variable, and a std::string must not be assigned from
    // null.
    if (from_environment)
      filename = from_environment;
  }
  if (!filename.empty())
    return base::FilePath(filename);

  // Zelk: the platform's default log file carries the product's name.
  const base::FilePath log_filename("zelk_browser.log");
  base::FilePath log_path;
  // This fails if the path provider is not registered or no user data directory can be found; the
  // bare file name is then relative to the working directory.
  if (base::PathService::Get(chrome::DIR_LOGS, &log_path))
    return log_path.Append(log_filename);
  return log_filename;
}

}  // namespace logging
