// A thread other than the UI thread waiting for one answer from a task it
// posted to the UI thread.
//
// The control thread reads the configuration this way while the UI thread, at
// shutdown, joins the control thread: an unlimited wait there would never end.
// So a wait also ends when the browser's shutdown begins
// (EndUiThreadWaitsForShutdown(), called by the browser process as its
// tear-down starts; waits begun afterwards end at once) and after
// kUiThreadWaitTimeout. An ended wait yields nothing. The wait state is shared,
// reference-counted, by the waiter and the posted task, so a task that runs
// after its waiter has gone finds the wait abandoned and drops its answer
// instead of writing into anything the waiter owned. A task that is destroyed
// without running (its queue went away) answers nothing, which ends the wait at
// once.
//
// Every wait shares one process-wide lock and condition variable: waits are
// rare (a few a minute) and the shared pair lets the shutdown signal wake all
// of them without a registry.
#ifndef ZELK_UI_THREAD_WAIT_H_
#define ZELK_UI_THREAD_WAIT_H_

#include <optional>

#include "base/memory/ref_counted.h"
#include "base/memory/scoped_refptr.h"
#include "base/time/time.h"
#include "base/values.h"

namespace zelk {

// Long enough for any UI task behind a busy queue; short enough that a stuck UI
// thread cannot hold the control thread for good.
inline constexpr base::TimeDelta kUiThreadWaitTimeout = base::Seconds(30);

// Ends every wait now and every later wait at once. Any thread; idempotent.
void EndUiThreadWaitsForShutdown();
bool HaveUiThreadWaitsEnded();

// Undoes EndUiThreadWaitsForShutdown() and the time-out override, between
// tests.
void ResetUiThreadWaitsForTesting();
// Replaces kUiThreadWaitTimeout until the next reset.
void SetUiThreadWaitTimeoutForTesting(base::TimeDelta timeout);
// Number of waits currently blocked, so a test can tell that its waiter has
// started waiting.
int GetBlockedUiThreadWaitCountForTesting();

class UiThreadWait : public base::RefCountedThreadSafe<UiThreadWait> {
 public:
  enum class Outcome {
    kAnswered,
    // The browser's shutdown had begun, or began during the wait.
    kShutdown,
    kTimedOut,
  };

  // Moved into the posted task; answers nothing if the task is destroyed
  // without answering.
  class Answerer {
   public:
    explicit Answerer(scoped_refptr<UiThreadWait> wait);
    Answerer(Answerer&&) noexcept;
    Answerer& operator=(Answerer&&) = delete;
    Answerer(const Answerer&) = delete;
    Answerer& operator=(const Answerer&) = delete;
    ~Answerer();

    // Stores `value` for the waiter unless it has gone, and wakes it.
    void Answer(std::optional<base::Value> value);

   private:
    scoped_refptr<UiThreadWait> wait_;
  };

  UiThreadWait();
  UiThreadWait(const UiThreadWait&) = delete;
  UiThreadWait& operator=(const UiThreadWait&) = delete;

  // Blocks until the answer, the shutdown signal or the time-out. Only with
  // kAnswered does
  // `*answer` receive the answer (which may itself be nothing); otherwise the
  // wait is abandoned and a later answer is dropped.
  Outcome Wait(std::optional<base::Value>* answer);

  // Whether an answer is held for a waiter that has not taken it.
  bool HoldsAnswerForTesting() const;

 private:
  friend class base::RefCountedThreadSafe<UiThreadWait>;
  ~UiThreadWait();

  void Deliver(std::optional<base::Value> value);

  // Guarded by the process-wide wait lock.
  bool answered_ = false;
  bool abandoned_ = false;
  std::optional<base::Value> slot_;
};

}  // namespace zelk

#endif  // ZELK_UI_THREAD_WAIT_H_
