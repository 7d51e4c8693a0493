#include "content/browser/browser_main_loop.h"

#include <utility>

#include "base/check.h"
#include "base/run_loop.h"
#include "base/task/single_thread_task_executor.h"
#include "base/task/thread_pool/thread_pool_instance.h"
#include "content/browser/browser_thread_impl.h"
#include "content/public/browser/browser_main_parts.h"
#include "content/public/browser/browser_thread.h"

namespace content {
namespace {

BrowserMainLoop* g_current_browser_main_loop = nullptr;

}  // namespace

BrowserMainLoop::BrowserMainLoop(MainFunctionParams parameters,
                                 std::unique_ptr<BrowserMainParts> parts)
    : parameters_(std::move(parameters)), parts_(std::move(parts)) {
  CHECK(!g_current_browser_main_loop) << "One browser main loop at a time";
  CHECK(parts_);
  g_current_browser_main_loop = this;
}

BrowserMainLoop::~BrowserMainLoop() {
  ShutdownThreadsAndCleanUp();
  // The parts go first: their destructor may still post to the UI thread's
  // runner, which refuses once the executor is gone.
  parts_.reset();
  main_thread_.reset();
  main_thread_task_executor_.reset();
  g_current_browser_main_loop = nullptr;
}

// static
BrowserMainLoop* BrowserMainLoop::GetInstance() {
  return g_current_browser_main_loop;
}

int BrowserMainLoop::Initialize() {
  // The thread pool exists before anything may post to it; its workers start
  // after PreCreateThreads, as on the platform.
  if (!base::ThreadPoolInstance::Get()) {
    base::ThreadPoolInstance::Create("Browser");
  }

  result_code_ = parts_->PreEarlyInitialization();
  if (result_code_ != RESULT_CODE_NORMAL_EXIT) {
    return result_code_;
  }

  main_thread_task_executor_ =
      std::make_unique<base::SingleThreadTaskExecutor>();
  main_thread_ = std::make_unique<BrowserThreadImpl>(
      BrowserThread::UI, main_thread_task_executor_->task_runner());

  result_code_ = parts_->PreCreateThreads();
  if (result_code_ != RESULT_CODE_NORMAL_EXIT) {
    return result_code_;
  }

  base::ThreadPoolInstance::Get()->StartWithDefaultParams();
  thread_pool_started_ = true;
  parts_->PostCreateThreads();

  result_code_ = parts_->PreMainMessageLoopRun();
  return result_code_;
}

void BrowserMainLoop::RunMainMessageLoop() {
  DCHECK_CURRENTLY_ON(BrowserThread::UI);
  if (parameters_.ui_task) {
    std::move(parameters_.ui_task).Run();
    return;
  }
  main_run_loop_ = std::make_unique<base::RunLoop>();
  main_run_loop_->Run();
  main_run_loop_.reset();
}

void BrowserMainLoop::QuitMainMessageLoop() {
  if (main_run_loop_) {
    main_run_loop_->Quit();
  }
}

void BrowserMainLoop::ShutdownThreadsAndCleanUp() {
  if (shut_down_) {
    return;
  }
  shut_down_ = true;
  // A start-up that stopped before the threads ran has nothing to shut down.
  if (!thread_pool_started_) {
    return;
  }
  parts_->PostMainMessageLoopRun();
  // Skips the work that has not started and waits for BLOCK_SHUTDOWN work
  // (preference writes). As on the platform, the pool's workers are left to
  // the end of the process.
  base::ThreadPoolInstance::Get()->Shutdown();
  parts_->PostDestroyThreads();
}

int BrowserMain(MainFunctionParams parameters,
                std::unique_ptr<BrowserMainParts> parts) {
  BrowserMainLoop main_loop(std::move(parameters), std::move(parts));
  int result_code = main_loop.Initialize();
  if (result_code == RESULT_CODE_NORMAL_EXIT) {
    main_loop.RunMainMessageLoop();
  }
  main_loop.ShutdownThreadsAndCleanUp();
  if (result_code == RESULT_CODE_NORMAL_EXIT) {
    result_code = main_loop.result_code();
  }
  return result_code;
}

}  // namespace content
