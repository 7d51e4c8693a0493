/*
 * Tests the registration behind BrowserThread: no runners before it, the UI thread through
 * BrowserTaskEnvironment, an IO thread through a BrowserThreadImpl over a real base::Thread, and
 * the message of a failed thread check. The questions about another thread go through AskOnThread,
 * which posts the checks there and waits for the answers.
 */
#include "content/browser/browser_thread_impl.h"

#include <memory>

#include "base/functional/bind.h"
#include "base/location.h"
#include "base/synchronization/waitable_event.h"
#include "base/test/task_environment.h"
#include "base/threading/thread.h"
#include "base/time/time.h"
#include "content/public/browser/browser_thread.h"
#include "content/public/test/browser_task_environment.h"
#include "gtest/gtest.h"

namespace content {
namespace {

// Answers, on `thread`, whether that thread is the UI and the IO browser
// thread.
void AskOnThread(base::Thread* thread, bool* on_ui, bool* on_io) {
  // The wait keeps this frame and the caller's flags alive while the task holds bare pointers to
  // them, and it orders the task's writes before the caller's reads.
  base::WaitableEvent done;
  thread->task_runner()->PostTask(
      FROM_HERE, base::BindOnce(
                     [](bool* on_ui, bool* on_io, base::WaitableEvent* done) {
                       *on_ui = BrowserThread::CurrentlyOn(BrowserThread::UI);
                       *on_io = BrowserThread::CurrentlyOn(BrowserThread::IO);
                       done->Signal();
                     },
                     on_ui, on_io, &done));
  done.Wait();
}

TEST(BrowserThreadTest, NoBrowserThreadsBeforeTheyAreRegistered) {
  base::test::TaskEnvironment task_environment;
  EXPECT_EQ(GetUIThreadTaskRunner({}), nullptr);
  EXPECT_EQ(GetIOThreadTaskRunner({}), nullptr);
  EXPECT_FALSE(BrowserThread::IsThreadInitialized(BrowserThread::UI));
  EXPECT_FALSE(BrowserThread::CurrentlyOn(BrowserThread::UI));
}

TEST(BrowserThreadTest, TaskEnvironmentMainThreadIsTheUIThread) {
  BrowserTaskEnvironment task_environment{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  EXPECT_TRUE(BrowserThread::CurrentlyOn(BrowserThread::UI));
  DCHECK_CURRENTLY_ON(BrowserThread::UI);

  base::Thread other("Other");
  ASSERT_TRUE(other.Start());
  // Both start as true, the opposite of what is expected, so a task that wrote nothing would fail
  // the test.
  bool on_ui = true;
  bool on_io = true;
  AskOnThread(&other, &on_ui, &on_io);
  EXPECT_FALSE(on_ui);
  EXPECT_FALSE(on_io);

  // Posted from another thread, the task runs on the main loop, here after its
  // delay.
  bool ran_on_ui = false;
  other.task_runner()->PostTask(
      FROM_HERE, base::BindOnce(
                     [](bool* ran_on_ui) {
                       GetUIThreadTaskRunner({})->PostDelayedTask(
                           FROM_HERE,
                           base::BindOnce(
                               [](bool* ran_on_ui) {
                                 *ran_on_ui = BrowserThread::CurrentlyOn(
                                     BrowserThread::UI);
                               },
                               ran_on_ui),
                           base::Seconds(30));
                     },
                     &ran_on_ui));
  // Stop() lets the tasks already posted finish and joins the thread, so the delayed task is in
  // the UI thread's queue before the mock clock moves.
  other.Stop();
  // At 29 of the 30 seconds the task must still wait; one more second makes it due.
  task_environment.FastForwardBy(base::Seconds(29));
  EXPECT_FALSE(ran_on_ui);
  task_environment.FastForwardBy(base::Seconds(1));
  EXPECT_TRUE(ran_on_ui);
}

TEST(BrowserThreadTest, RegistrationMakesARunningThreadABrowserThread) {
  base::test::TaskEnvironment task_environment;
  base::Thread io("IO");
  ASSERT_TRUE(io.Start());
  bool on_ui = true;
  bool on_io = false;
  {
    // The inner block bounds the registration: the io thread itself runs on after it, which shows
    // that the later answers change because of the registration alone.
    BrowserThreadImpl io_thread(BrowserThread::IO, io.task_runner());
    EXPECT_EQ(GetIOThreadTaskRunner({}), io.task_runner());
    EXPECT_FALSE(BrowserThread::CurrentlyOn(BrowserThread::IO));
    AskOnThread(&io, &on_ui, &on_io);
    EXPECT_FALSE(on_ui);
    EXPECT_TRUE(on_io);
  }
  EXPECT_EQ(GetIOThreadTaskRunner({}), nullptr);
  // on_io is still true from the first question, so the false below has to come from this one.
  AskOnThread(&io, &on_ui, &on_io);
  EXPECT_FALSE(on_io);
}

TEST(BrowserThreadDeathTest, WrongThreadCheckNamesBothThreads) {
  // The threadsafe style runs the test binary afresh for the dying child instead of just forking,
  // which matters once the task environment has started threads.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  base::test::TaskEnvironment task_environment;
  EXPECT_DEATH(DCHECK_CURRENTLY_ON(BrowserThread::UI),
               "Must be called on the UI thread; actually called on a thread "
               "that is not a "
               "browser thread");
}

}  // namespace
}  // namespace content
