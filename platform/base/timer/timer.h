// Mirrors the platform's base::OneShotTimer and base::RepeatingTimer. A timer
// runs its task on the sequence it was started on (the current default
// SequencedTaskRunner at Start()), after its delay; a repeating timer then
// schedules the next run one period after the previous one ran (exactly the
// period under mock time). Stop() and destruction, on that sequence, guarantee
// the task never runs again; Start() on a running timer restarts it with the
// new delay and task; Reset() restarts it with the same ones. After Stop() a
// timer may be destroyed or started on another sequence. Stopping a
// OneShotTimer drops its task; a RepeatingTimer keeps it for Reset(). Leaves
// out RetainingOneShotTimer, DeadlineTimer, MetronomeTimer and custom task
// runners / tick clocks.
#ifndef BASE_TIMER_TIMER_H_
#define BASE_TIMER_TIMER_H_

#include "base/functional/bind.h"
#include "base/functional/callback.h"
#include "base/location.h"
#include "base/memory/scoped_refptr.h"
#include "base/memory/weak_ptr.h"
#include "base/time/time.h"

namespace base {

class SequencedTaskRunner;

namespace internal {

class TimerBase {
 public:
  TimerBase(const TimerBase&) = delete;
  TimerBase& operator=(const TimerBase&) = delete;
  virtual ~TimerBase();

  bool IsRunning() const { return is_running_; }
  TimeDelta GetCurrentDelay() const { return delay_; }

  // Stops the timer; its pending run is abandoned. Does nothing if it is not
  // running.
  void Stop();

 protected:
  TimerBase();

  // Starts (or restarts) the timer on the current sequence.
  void StartInternal(const Location& posted_from, TimeDelta delay);
  // Posts the next run |delay| from now, abandoning any earlier one.
  void ScheduleNewTask(TimeDelta delay);

  virtual void OnStop() = 0;
  virtual void RunUserTask() = 0;

  // Marks the timer stopped after its last run; it may move to another sequence
  // then.
  void MarkStopped();

  Location posted_from_;
  TimeDelta delay_;

 private:
  void OnScheduledTaskInvoked();

  bool is_running_ = false;
  scoped_refptr<SequencedTaskRunner> task_runner_;
  WeakPtrFactory<TimerBase> weak_ptr_factory_{this};
};

}  // namespace internal

class OneShotTimer : public internal::TimerBase {
 public:
  OneShotTimer();
  ~OneShotTimer() override;

  void Start(const Location& posted_from,
             TimeDelta delay,
             OnceClosure user_task);

  template <class Receiver>
  void Start(const Location& posted_from,
             TimeDelta delay,
             Receiver* receiver,
             void (Receiver::*method)()) {
    Start(posted_from, delay, BindOnce(method, Unretained(receiver)));
  }

  // Restarts the timer with its delay and task; the task must still be set.
  void Reset();

 private:
  // internal::TimerBase:
  void OnStop() override;
  void RunUserTask() override;

  OnceClosure user_task_;
};

class RepeatingTimer : public internal::TimerBase {
 public:
  RepeatingTimer();
  ~RepeatingTimer() override;

  void Start(const Location& posted_from,
             TimeDelta delay,
             RepeatingClosure user_task);

  template <class Receiver>
  void Start(const Location& posted_from,
             TimeDelta delay,
             Receiver* receiver,
             void (Receiver::*method)()) {
    Start(posted_from, delay, BindRepeating(method, Unretained(receiver)));
  }

  // Restarts the timer with its delay and task (also after Stop()).
  void Reset();

  const RepeatingClosure& user_task() const { return user_task_; }

 private:
  // internal::TimerBase:
  void OnStop() override;
  void RunUserTask() override;

  RepeatingClosure user_task_;
};

}  // namespace base

#endif  // BASE_TIMER_TIMER_H_
