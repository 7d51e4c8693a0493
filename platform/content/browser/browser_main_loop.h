// Mirrors the platform's content::BrowserMainLoop and content::BrowserMain: the
// browser process's main, run on the process's main thread, which becomes the
// UI thread. It gives the main thread its task loop and registers it as
// BrowserThread::UI, creates and later shuts down the thread pool, and calls
// the embedder's BrowserMainParts steps in the platform's order (see
// content/public/browser/browser_main_parts.h). The main message loop runs
// until QuitMainMessageLoop(), unless the MainFunctionParams carry a ui_task,
// which runs in its place. Left out: the IO thread, the GPU and child process
// hosts, and the start-up tracing.
#ifndef CONTENT_BROWSER_BROWSER_MAIN_LOOP_H_
#define CONTENT_BROWSER_BROWSER_MAIN_LOOP_H_

#include <memory>

#include "base/functional/callback.h"
#include "content/public/common/main_function_params.h"

namespace base {
class RunLoop;
class SingleThreadTaskExecutor;
}  // namespace base

namespace content {

class BrowserMainParts;
class BrowserThreadImpl;

class BrowserMainLoop {
 public:
  BrowserMainLoop(MainFunctionParams parameters,
                  std::unique_ptr<BrowserMainParts> parts);
  BrowserMainLoop(const BrowserMainLoop&) = delete;
  BrowserMainLoop& operator=(const BrowserMainLoop&) = delete;
  ~BrowserMainLoop();

  // The loop of this process while it exists; null otherwise.
  static BrowserMainLoop* GetInstance();

  // Start-up up to the main message loop; returns the result code, which
  // tells whether RunMainMessageLoop() should run.
  int Initialize();
  void RunMainMessageLoop();
  void ShutdownThreadsAndCleanUp();

  // Ends the main message loop (not a ui_task). UI thread.
  void QuitMainMessageLoop();

  int result_code() const { return result_code_; }

 private:
  MainFunctionParams parameters_;
  std::unique_ptr<BrowserMainParts> parts_;
  std::unique_ptr<base::SingleThreadTaskExecutor> main_thread_task_executor_;
  std::unique_ptr<BrowserThreadImpl> main_thread_;
  std::unique_ptr<base::RunLoop> main_run_loop_;
  bool thread_pool_started_ = false;
  bool shut_down_ = false;
  int result_code_ = 0;
};

// Runs the browser process's main with `parts` (the platform asks its
// ContentBrowserClient for them) and returns its exit code.
int BrowserMain(MainFunctionParams parameters,
                std::unique_ptr<BrowserMainParts> parts);

}  // namespace content

#endif  // CONTENT_BROWSER_BROWSER_MAIN_LOOP_H_
