/*
 * Checks the ways a wait can end: with an answer given before or during it, with an answerer
 * destroyed unused, by the shutdown signal and by the time-out. The tests with a second thread
 * first poll the count of blocked waits, so the event they raise meets a waiter that is already
 * asleep. The shutdown flag and the time-out are process-wide, so the fixture resets them before
 * and after each test.
 */
#include "zelk/ui_thread_wait.h"

#include <chrono>
#include <optional>
#include <thread>

#include "base/files/scoped_temp_dir.h"
#include "base/memory/scoped_refptr.h"
#include "base/time/time.h"
#include "base/values.h"
#include "chrome/browser/browser_process_impl.h"
#include "gtest/gtest.h"

namespace zelk {
namespace {

class UiThreadWaitTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetUiThreadWaitsForTesting(); }
  void TearDown() override { ResetUiThreadWaitsForTesting(); }

  // Polls until `count` waits are blocked; generous, for a loaded machine.
  static bool WaitUntilBlocked(int count) {
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // The count covers the whole process, so a test with one waiter asks for 1.
    while (GetBlockedUiThreadWaitCountForTesting() < count) {
      if (std::chrono::steady_clock::now() > deadline) {
        return false;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }
};

TEST_F(UiThreadWaitTest, AnswerGivenBeforeTheWaitIsReturned) {
  auto wait = base::MakeRefCounted<UiThreadWait>();
  // The temporary answerer dies at the end of this statement; its destructor delivers nothing
  // more, as Answer() has already let go of the wait.
  UiThreadWait::Answerer(wait).Answer(base::Value("ready"));
  std::optional<base::Value> answer;
  EXPECT_EQ(wait->Wait(&answer), UiThreadWait::Outcome::kAnswered);
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->GetString(), "ready");
  EXPECT_FALSE(wait->HoldsAnswerForTesting());
}

TEST_F(UiThreadWaitTest, AnswerFromAnotherThreadWakesTheWaiter) {
  auto wait = base::MakeRefCounted<UiThreadWait>();
  UiThreadWait::Answerer answerer(wait);
  std::thread answering([&answerer] {
    ASSERT_TRUE(WaitUntilBlocked(1));
    answerer.Answer(base::Value(42));
  });
  std::optional<base::Value> answer;
  EXPECT_EQ(wait->Wait(&answer), UiThreadWait::Outcome::kAnswered);
  answering.join();
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->GetInt(), 42);
}

TEST_F(UiThreadWaitTest, AnswererDestroyedUnusedAnswersNothing) {
  auto wait = base::MakeRefCounted<UiThreadWait>();
  std::optional<UiThreadWait::Answerer> answerer(std::in_place, wait);
  std::thread dropping([&answerer] {
    ASSERT_TRUE(WaitUntilBlocked(1));
    answerer
        .reset();  // as when the task queue is destroyed with the task in it
  });
  // Starts non-empty to show that an empty answer overwrites it: kAnswered with nothing in it is a
  // valid result.
  std::optional<base::Value> answer = base::Value("stale");
  EXPECT_EQ(wait->Wait(&answer), UiThreadWait::Outcome::kAnswered);
  dropping.join();
  EXPECT_FALSE(answer);
}

TEST_F(UiThreadWaitTest, ShutdownEndsABlockedWaitAndTheLateAnswerIsDropped) {
  auto wait = base::MakeRefCounted<UiThreadWait>();
  UiThreadWait::Answerer answerer(wait);
  std::optional<UiThreadWait::Outcome> outcome;
  std::optional<base::Value> answer;
  // The outcome and the answer are written on this thread, so the test reads them only after
  // join().
  std::thread waiter([&] { outcome = wait->Wait(&answer); });
  ASSERT_TRUE(WaitUntilBlocked(1));
  EndUiThreadWaitsForShutdown();
  waiter.join();
  EXPECT_EQ(outcome, UiThreadWait::Outcome::kShutdown);
  EXPECT_FALSE(answer);

  // The wait is abandoned by now, so Deliver() stores nothing and the slot stays empty.
  answerer.Answer(base::Value("late"));
  EXPECT_FALSE(wait->HoldsAnswerForTesting());
  EXPECT_FALSE(answer);
}

TEST_F(UiThreadWaitTest, WaitsAfterShutdownEndAtOnce) {
  // No second thread is needed: the flag stays set after the signal, and Wait() sees it before it
  // ever sleeps.
  EndUiThreadWaitsForShutdown();
  EXPECT_TRUE(HaveUiThreadWaitsEnded());
  auto wait = base::MakeRefCounted<UiThreadWait>();
  std::optional<base::Value> answer;
  EXPECT_EQ(wait->Wait(&answer), UiThreadWait::Outcome::kShutdown);
  EXPECT_FALSE(answer);
}

TEST_F(UiThreadWaitTest, AnswerAlreadyGivenWinsOverShutdown) {
  auto wait = base::MakeRefCounted<UiThreadWait>();
  UiThreadWait::Answerer(wait).Answer(base::Value(true));
  // The flag is now set as well, but Wait() tests for an answer first.
  EndUiThreadWaitsForShutdown();
  std::optional<base::Value> answer;
  EXPECT_EQ(wait->Wait(&answer), UiThreadWait::Outcome::kAnswered);
  ASSERT_TRUE(answer);
  EXPECT_TRUE(answer->GetBool());
}

TEST_F(UiThreadWaitTest, UnansweredWaitTimesOut) {
  SetUiThreadWaitTimeoutForTesting(base::Milliseconds(20));
  auto wait = base::MakeRefCounted<UiThreadWait>();
  // Has to outlive the wait: destroying it would count as an empty answer and give kAnswered
  // instead of kTimedOut.
  UiThreadWait::Answerer answerer(wait);
  std::optional<base::Value> answer;
  EXPECT_EQ(wait->Wait(&answer), UiThreadWait::Outcome::kTimedOut);
  answerer.Answer(base::Value("late"));
  EXPECT_FALSE(wait->HoldsAnswerForTesting());
  EXPECT_FALSE(answer);
}

TEST_F(UiThreadWaitTest, BrowserTearDownEndsTheWaits) {
  base::ScopedTempDir user_data_dir;
  ASSERT_TRUE(user_data_dir.CreateUniqueTempDir());
  auto wait = base::MakeRefCounted<UiThreadWait>();
  UiThreadWait::Answerer answerer(wait);
  std::optional<UiThreadWait::Outcome> outcome;
  std::optional<base::Value> answer;
  std::thread waiter([&] { outcome = wait->Wait(&answer); });
  ASSERT_TRUE(WaitUntilBlocked(1));
  {
    // Building the browser process alone must not end the waits; StartTearDown() must, and before
    // the default 30 s run out, or the outcome would be kTimedOut.
    BrowserProcessImpl browser_process(user_data_dir.GetPath());
    EXPECT_FALSE(HaveUiThreadWaitsEnded());
    browser_process.StartTearDown();
    EXPECT_TRUE(HaveUiThreadWaitsEnded());
  }
  waiter.join();
  EXPECT_EQ(outcome, UiThreadWait::Outcome::kShutdown);
  EXPECT_FALSE(answer);
}

}  // namespace
}  // namespace zelk
