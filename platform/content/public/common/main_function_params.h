// Mirrors the platform's content::MainFunctionParams: what the process's main
// function hands to the browser's main: its command line and, for a driver
// that runs the browser from the inside (the platform's browser tests, the
// shell), a task that runs on the UI thread in place of the main message loop.
// Left out: the sandbox and start-up timing fields.
#ifndef CONTENT_PUBLIC_COMMON_MAIN_FUNCTION_PARAMS_H_
#define CONTENT_PUBLIC_COMMON_MAIN_FUNCTION_PARAMS_H_

#include "base/command_line.h"
#include "base/functional/callback.h"
#include "base/memory/raw_ptr.h"

namespace content {

struct MainFunctionParams {
  explicit MainFunctionParams(const base::CommandLine* cl) : command_line(cl) {}
  MainFunctionParams(MainFunctionParams&&) = default;
  MainFunctionParams& operator=(MainFunctionParams&&) = default;
  ~MainFunctionParams() = default;

  raw_ptr<const base::CommandLine> command_line;

  // Runs once the browser has started, on the UI thread, instead of the main
  // message loop; the browser shuts down when it returns. The task runs its
  // own base::RunLoop whenever it wants tasks to run.
  base::OnceClosure ui_task;
};

}  // namespace content

#endif  // CONTENT_PUBLIC_COMMON_MAIN_FUNCTION_PARAMS_H_
