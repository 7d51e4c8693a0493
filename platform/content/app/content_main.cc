/*
 * Takes a process from the embedder's delegate to the browser's main. The command line is set up
 * first, so the delegate's steps may read it. They then run in a fixed order:
 * BasicStartupComplete, PreSandboxStartup, PostEarlyInitialization and CreateBrowserMainParts. The
 * first and third can end the run early by returning an exit code.
 */
#include "content/public/app/content_main.h"

#include <memory>
#include <optional>
#include <utility>

#include "base/check.h"
#include "base/command_line.h"
#include "base/logging.h"
#include "content/browser/browser_main_loop.h"
#include "content/public/app/content_main_delegate.h"
#include "content/public/browser/browser_main_parts.h"
#include "content/public/common/main_function_params.h"

namespace content {

std::optional<int> ContentMainDelegate::BasicStartupComplete() {
  return std::nullopt;
}

std::optional<int> ContentMainDelegate::PostEarlyInitialization() {
  return std::nullopt;
}

std::unique_ptr<BrowserMainParts>
ContentMainDelegate::CreateBrowserMainParts() {
  return std::make_unique<BrowserMainParts>();
}

ContentMainParams::ContentMainParams(ContentMainDelegate* delegate)
    : delegate(delegate) {}
ContentMainParams::ContentMainParams(ContentMainParams&&) = default;
ContentMainParams& ContentMainParams::operator=(ContentMainParams&&) = default;
ContentMainParams::~ContentMainParams() = default;

int ContentMain(ContentMainParams params) {
  CHECK(params.delegate);
  if (!base::CommandLine::InitializedForCurrentProcess()) {
    base::CommandLine::Init(params.argc, params.argv);
  }
  // The test is for presence, not value: an exit code of 0 also ends the run here.
  if (std::optional<int> exit_code = params.delegate->BasicStartupComplete()) {
    return *exit_code;
  }
  params.delegate->PreSandboxStartup();

  const base::CommandLine& command_line =
      *base::CommandLine::ForCurrentProcess();
  const std::string process_type = command_line.GetSwitchValueASCII("type");
  // The browser process carries no --type switch. With --type=renderer, for example, the run ends
  // here with RESULT_CODE_KILLED, before PostEarlyInitialization.
  if (!process_type.empty()) {
    LOG(ERROR) << "Unknown process type " << process_type;
    return RESULT_CODE_KILLED;
  }
  if (std::optional<int> exit_code =
          params.delegate->PostEarlyInitialization()) {
    return *exit_code;
  }

  MainFunctionParams main_params(&command_line);
  main_params.ui_task = std::move(params.ui_task);
  return BrowserMain(std::move(main_params),
                     params.delegate->CreateBrowserMainParts());
}

}  // namespace content
