#include "zelk/logging.h"

#include <string>

#include "base/command_line.h"
#include "base/files/file_util.h"
#include "base/logging.h"
#include "base/path_service.h"
#include "chrome/common/chrome_paths.h"

namespace zelk {
namespace {

constexpr char kEnableLoggingSwitch[] = "enable-logging";
constexpr char kProcessTypeSwitch[] = "type";
constexpr char kLogsFolderName[] = "logs";
constexpr char kLogFileName[] = "zelk_browser.log";

base::FilePath GetLogsFolder() {
  base::FilePath user_data_dir;
  base::PathService::Get(chrome::DIR_USER_DATA, &user_data_dir);
  return user_data_dir.Append(kLogsFolderName);
}

}  // namespace

bool logging_initialized = false;

base::FilePath GetLogFilePath() {
  return GetLogsFolder().Append(kLogFileName);
}

void InitLogging() {
  const base::CommandLine& command_line =
      *base::CommandLine::ForCurrentProcess();
  // The platform's own set-up will run in full; it only keeps the product's
  // minimum.
  if (command_line.GetSwitchValueASCII(kEnableLoggingSwitch) == "handle") {
    logging::SetMinLogLevel(logging::LOGGING_ZELK);
    return;
  }

  // Child processes rely on the folder the browser process made: a child that
  // starts first logs nothing to the file until the folder exists.
  const bool is_browser_process =
      command_line.GetSwitchValueASCII(kProcessTypeSwitch).empty();
  if (is_browser_process)
    base::CreateDirectory(GetLogsFolder());

  logging::LoggingSettings settings;
  settings.logging_dest = logging::LOG_TO_FILE;
  settings.log_file_path = GetLogFilePath().value();
  settings.delete_old = logging::APPEND_TO_OLD_LOG_FILE;
  // A file that cannot be opened now is opened by the first line written after
  // it can be.
  logging::InitLogging(settings);

  logging::SetMinLogLevel(logging::LOGGING_ZELK);
  logging::SetLogItems(/*enable_process_id=*/true, /*enable_thread_id=*/true,
                       /*enable_timestamp=*/true, /*enable_tickcount=*/false);
  logging_initialized = true;
}

}  // namespace zelk
