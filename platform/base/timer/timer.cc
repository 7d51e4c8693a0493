#include "base/timer/timer.h"

#include <utility>

#include "base/check.h"
#include "base/task/sequenced_task_runner.h"

namespace base {

namespace internal {

TimerBase::TimerBase() = default;

TimerBase::~TimerBase() {
  // Subclasses stop in their own destructors (OnStop() is theirs); by now the
  // timer is stopped.
  DCHECK(!is_running_);
}

void TimerBase::Stop() {
  if (!is_running_) {
    OnStop();
    return;
  }
  CHECK(task_runner_->RunsTasksInCurrentSequence())
      << "A running timer must be stopped on the sequence it was started on";
  MarkStopped();
  OnStop();
}

void TimerBase::StartInternal(const Location& posted_from, TimeDelta delay) {
  if (is_running_) {
    CHECK(task_runner_->RunsTasksInCurrentSequence())
        << "A running timer must be restarted on the sequence it was started "
           "on";
  }
  posted_from_ = posted_from;
  delay_ = delay;
  task_runner_ = SequencedTaskRunner::GetCurrentDefault();
  ScheduleNewTask(delay);
}

void TimerBase::ScheduleNewTask(TimeDelta delay) {
  is_running_ = true;
  // The pending run of an earlier start is abandoned: its WeakPtr is now
  // invalid.
  weak_ptr_factory_.InvalidateWeakPtrs();
  task_runner_->PostDelayedTask(posted_from_,
                                BindOnce(&TimerBase::OnScheduledTaskInvoked,
                                         weak_ptr_factory_.GetWeakPtr()),
                                delay);
}

void TimerBase::MarkStopped() {
  is_running_ = false;
  weak_ptr_factory_.InvalidateWeakPtrs();
  task_runner_ = nullptr;
}

void TimerBase::OnScheduledTaskInvoked() {
  DCHECK(is_running_);
  // May destroy the timer: nothing of it is touched afterwards.
  RunUserTask();
}

}  // namespace internal

OneShotTimer::OneShotTimer() = default;

OneShotTimer::~OneShotTimer() {
  Stop();
}

void OneShotTimer::Start(const Location& posted_from,
                         TimeDelta delay,
                         OnceClosure user_task) {
  CHECK(user_task) << "starting a timer without a task";
  user_task_ = std::move(user_task);
  StartInternal(posted_from, delay);
}

void OneShotTimer::Reset() {
  CHECK(user_task_) << "OneShotTimer::Reset() needs a task; Start() it instead";
  StartInternal(posted_from_, delay_);
}

void OneShotTimer::OnStop() {
  user_task_.Reset();
}

void OneShotTimer::RunUserTask() {
  OnceClosure task = std::move(user_task_);
  MarkStopped();
  std::move(task).Run();
}

RepeatingTimer::RepeatingTimer() = default;

RepeatingTimer::~RepeatingTimer() {
  Stop();
}

void RepeatingTimer::Start(const Location& posted_from,
                           TimeDelta delay,
                           RepeatingClosure user_task) {
  CHECK(user_task) << "starting a timer without a task";
  user_task_ = std::move(user_task);
  StartInternal(posted_from, delay);
}

void RepeatingTimer::Reset() {
  CHECK(user_task_)
      << "RepeatingTimer::Reset() needs a task; Start() it instead";
  StartInternal(posted_from_, delay_);
}

void RepeatingTimer::OnStop() {}

void RepeatingTimer::RunUserTask() {
  // The next run is scheduled before this one, so the task may stop, restart or
  // destroy the timer.
  RepeatingClosure task = user_task_;
  ScheduleNewTask(delay_);
  task.Run();
}

}  // namespace base
