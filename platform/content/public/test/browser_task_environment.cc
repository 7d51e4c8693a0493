#include "content/public/test/browser_task_environment.h"

#include "base/task/single_thread_task_runner.h"
#include "content/browser/browser_thread_impl.h"

namespace content {

void BrowserTaskEnvironment::RegisterBrowserThreads() {
  ui_thread_ = std::make_unique<BrowserThreadImpl>(
      BrowserThread::UI, base::SingleThreadTaskRunner::GetCurrentDefault());
  io_thread_ = std::make_unique<BrowserThreadImpl>(
      BrowserThread::IO, base::SingleThreadTaskRunner::GetCurrentDefault());
}

BrowserTaskEnvironment::~BrowserTaskEnvironment() {
  // Tasks still queued for the UI thread may post more; they run while it is
  // still registered.
  RunUntilIdle();
  io_thread_.reset();
  ui_thread_.reset();
}

}  // namespace content
