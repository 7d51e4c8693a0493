#include "chrome/app/chrome_main_delegate.h"

#include <memory>
#include <string>
#include <utility>

#include "base/base_switches.h"
#include "base/command_line.h"
#include "base/feature_list.h"
#include "base/files/file_path.h"
#include "base/logging.h"
#include "base/path_service.h"
#include "chrome/browser/chrome_browser_main.h"
#include "chrome/common/chrome_paths.h"
#include "chrome/common/logging_chrome.h"
#include "zelk/logging.h"

namespace {

constexpr char kProcessTypeSwitch[] = "type";
constexpr char kUserDataDirSwitch[] = "user-data-dir";

}  // namespace

std::optional<int> ChromeMainDelegate::BasicStartupComplete() {
  chrome::RegisterPathProvider();
  return std::nullopt;
}

void ChromeMainDelegate::PreSandboxStartup() {
  // Zelk: the product log comes first in every process, unless "enable-logging"
  // asks for the platform's own logging with a value other than "handle".
  {
    const base::CommandLine& zelk_command_line =
        *base::CommandLine::ForCurrentProcess();
    if (!zelk_command_line.HasSwitch("enable-logging") ||
        zelk_command_line.GetSwitchValueASCII("enable-logging") == "handle") {
      zelk::InitLogging();
    }
  }

  const base::CommandLine& command_line =
      *base::CommandLine::ForCurrentProcess();
  const std::string process_type =
      command_line.GetSwitchValueASCII(kProcessTypeSwitch);
  const bool is_browser_process = process_type.empty();

  InitializeUserDataDir(command_line, is_browser_process);

  // The browser process starts a fresh log; the children append to it.
  logging::OldFileDeletionState file_state =
      is_browser_process ? logging::DELETE_OLD_LOG_FILE
                         : logging::APPEND_TO_OLD_LOG_FILE;
  logging::InitChromeLogging(command_line, file_state);
}

std::optional<int> ChromeMainDelegate::PostEarlyInitialization() {
  // A list already in place is a test's own, set up before start-up.
  if (base::FeatureList::GetInstance()) {
    return std::nullopt;
  }
  const base::CommandLine& command_line =
      *base::CommandLine::ForCurrentProcess();
  auto feature_list = std::make_unique<base::FeatureList>();
  feature_list->InitFromCommandLine(
      command_line.GetSwitchValueASCII(switches::kEnableFeatures),
      command_line.GetSwitchValueASCII(switches::kDisableFeatures));
  base::FeatureList::SetInstance(std::move(feature_list));
  return std::nullopt;
}

std::unique_ptr<content::BrowserMainParts>
ChromeMainDelegate::CreateBrowserMainParts() {
  return std::make_unique<ChromeBrowserMainParts>();
}

void ChromeMainDelegate::InitializeUserDataDir(
    const base::CommandLine& command_line,
    bool is_browser_process) {
  base::FilePath user_data_dir =
      command_line.GetSwitchValuePath(kUserDataDirSwitch);
  if (user_data_dir.empty())
    return;
  // Only the browser process creates the folder; a child that finds none yet
  // goes on with the path service's answer for the switch.
  if (!base::PathService::OverrideAndCreateIfNeeded(
          chrome::DIR_USER_DATA, user_data_dir,
          /*is_absolute=*/false,
          /*create=*/is_browser_process) &&
      is_browser_process) {
    LOG(ERROR) << "Could not use the user data directory "
               << user_data_dir.value();
  }
}
