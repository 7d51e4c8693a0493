#include "content/browser/browser_main_loop.h"

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "base/command_line.h"
#include "base/functional/bind.h"
#include "base/location.h"
#include "base/run_loop.h"
#include "base/task/single_thread_task_runner.h"
#include "base/task/task_traits.h"
#include "base/task/thread_pool.h"
#include "base/task/thread_pool/thread_pool_instance.h"
#include "content/public/browser/browser_main_parts.h"
#include "content/public/browser/browser_thread.h"
#include "gmock/gmock.h"
#include "gtest/gtest.h"

namespace content {
namespace {

using ::testing::ElementsAre;

// Records each step and whether the state it expects held: the UI thread
// registered (or not yet), and the shutdown's blocking work done before the
// threads are gone.
class RecordingParts : public BrowserMainParts {
 public:
  struct Options {
    int pre_create_threads_result = RESULT_CODE_NORMAL_EXIT;
    int pre_main_message_loop_run_result = RESULT_CODE_NORMAL_EXIT;
  };

  RecordingParts(std::vector<std::string>* steps, Options options)
      : steps_(steps), options_(options) {}
  ~RecordingParts() override { steps_->push_back("~parts"); }

  int PreEarlyInitialization() override {
    // No UI thread yet.
    Record("PreEarlyInitialization",
           !BrowserThread::IsThreadInitialized(BrowserThread::UI));
    return RESULT_CODE_NORMAL_EXIT;
  }
  int PreCreateThreads() override {
    Record("PreCreateThreads", BrowserThread::CurrentlyOn(BrowserThread::UI));
    return options_.pre_create_threads_result;
  }
  void PostCreateThreads() override {
    Record("PostCreateThreads", BrowserThread::CurrentlyOn(BrowserThread::UI));
  }
  int PreMainMessageLoopRun() override {
    Record("PreMainMessageLoopRun",
           BrowserThread::CurrentlyOn(BrowserThread::UI));
    return options_.pre_main_message_loop_run_result;
  }
  void PostMainMessageLoopRun() override {
    Record("PostMainMessageLoopRun",
           BrowserThread::CurrentlyOn(BrowserThread::UI));
    // Work that must finish before the process goes, as a preference write.
    base::ThreadPool::PostTask(
        FROM_HERE, {base::TaskShutdownBehavior::BLOCK_SHUTDOWN},
        base::BindOnce([](std::atomic<bool>* done) { done->store(true); },
                       base::Unretained(&shutdown_write_done_)));
  }
  void PostDestroyThreads() override {
    Record("PostDestroyThreads", shutdown_write_done_.load());
  }

 private:
  // A step whose check failed is recorded with " (wrong state)".
  void Record(const char* step, bool state_ok) {
    steps_->push_back(state_ok ? step : std::string(step) + " (wrong state)");
  }

  std::vector<std::string>* const steps_;
  const Options options_;
  std::atomic<bool> shutdown_write_done_{false};
};

class BrowserMainLoopTest : public ::testing::Test {
 protected:
  void TearDown() override {
    // One browser main per process on the platform; the tests of this binary
    // run several, so each leaves no thread pool behind.
    if (base::ThreadPoolInstance* pool = base::ThreadPoolInstance::Get()) {
      pool->JoinForTesting();
      base::ThreadPoolInstance::Set(nullptr);
    }
  }

  int RunBrowserMain(RecordingParts::Options options,
                     base::OnceClosure ui_task) {
    MainFunctionParams params(&command_line_);
    params.ui_task = std::move(ui_task);
    return BrowserMain(std::move(params),
                       std::make_unique<RecordingParts>(&steps_, options));
  }

  base::CommandLine command_line_{base::CommandLine::NO_PROGRAM};
  std::vector<std::string> steps_;
};

TEST_F(BrowserMainLoopTest, RunsTheStepsInOrderWithTheUiTaskInPlaceOfTheLoop) {
  bool ui_task_saw_its_posted_task = false;
  const int result = RunBrowserMain(
      {}, base::BindOnce(
              [](std::vector<std::string>* steps, bool* saw_posted) {
                steps->push_back(BrowserThread::CurrentlyOn(BrowserThread::UI)
                                     ? "ui_task"
                                     : "ui_task (wrong state)");
                // The UI thread's loop runs inside the task, as the shell's
                // commands run it.
                base::RunLoop run_loop;
                GetUIThreadTaskRunner()->PostTask(
                    FROM_HERE, base::BindOnce(
                                   [](bool* saw, base::OnceClosure quit) {
                                     *saw = true;
                                     std::move(quit).Run();
                                   },
                                   saw_posted, run_loop.QuitClosure()));
                run_loop.Run();
              },
              &steps_, &ui_task_saw_its_posted_task));

  EXPECT_EQ(result, RESULT_CODE_NORMAL_EXIT);
  EXPECT_TRUE(ui_task_saw_its_posted_task);
  EXPECT_THAT(steps_, ElementsAre("PreEarlyInitialization", "PreCreateThreads",
                                  "PostCreateThreads", "PreMainMessageLoopRun",
                                  "ui_task", "PostMainMessageLoopRun",
                                  "PostDestroyThreads", "~parts"));
  // The UI thread's registration ends with the browser's main.
  EXPECT_FALSE(BrowserThread::IsThreadInitialized(BrowserThread::UI));
}

// A start-up step that fails ends the start-up there: the main message loop
// does not run, and only the steps whose counterpart started get one.
TEST_F(BrowserMainLoopTest, FailedStepsEndTheStartUp) {
  RecordingParts::Options no_threads;
  no_threads.pre_create_threads_result = 21;
  bool ui_task_ran = false;
  EXPECT_EQ(
      RunBrowserMain(no_threads, base::BindOnce([](bool* ran) { *ran = true; },
                                                &ui_task_ran)),
      21);
  EXPECT_FALSE(ui_task_ran);
  EXPECT_THAT(steps_, ElementsAre("PreEarlyInitialization", "PreCreateThreads",
                                  "~parts"));
  TearDown();

  steps_.clear();
  RecordingParts::Options no_profile;
  no_profile.pre_main_message_loop_run_result = 21;
  EXPECT_EQ(
      RunBrowserMain(no_profile, base::BindOnce([](bool* ran) { *ran = true; },
                                                &ui_task_ran)),
      21);
  EXPECT_FALSE(ui_task_ran);
  // The threads ran, so the shutdown steps follow.
  EXPECT_THAT(steps_, ElementsAre("PreEarlyInitialization", "PreCreateThreads",
                                  "PostCreateThreads", "PreMainMessageLoopRun",
                                  "PostMainMessageLoopRun",
                                  "PostDestroyThreads", "~parts"));
}

}  // namespace
}  // namespace content
