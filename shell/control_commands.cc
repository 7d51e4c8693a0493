// The control thread's commands: its state, running one of its timers' tasks
// now, and waiting for the companion's announcements. (The About page's
// install request is the settings page's "installZelkUpdate".)
#include <optional>
#include <string>
#include <utility>

#include "base/functional/bind.h"
#include "base/functional/callback.h"
#include "base/location.h"
#include "base/run_loop.h"
#include "base/strings/string_number_conversions.h"
#include "base/task/single_thread_task_runner.h"
#include "base/time/time.h"
#include "base/timer/timer.h"
#include "base/values.h"
#include "content/public/browser/browser_thread.h"
#include "shell/browser_idle.h"
#include "shell/browser_session.h"
#include "shell/command_areas.h"
#include "shell/command_parser.h"
#include "shell/shell_output.h"
#include "shell/wait_for_answer.h"
#include "zelk/auto_update_thread.h"

namespace zelk::shell {
namespace {

// Looks at and drives the control thread from the UI thread. State and tick requests go through
// AskControlThread, which posts a task over and keeps the UI loop running until the answer is
// posted back, so the control thread's own data is read where it lives. The wait command takes
// another path: it polls a count of announcements, letting UI tasks run between looks. Tick and
// wait then drain the browser's pending work before they report, so the printed result includes
// follow-up tasks.
constexpr int kMaxWaitMs = 10 * 60 * 1000;
// In milliseconds, 30 * 1000 = 30000. The usage note of "control wait" spells this number out, so
// the two have to change together.
constexpr int kDefaultWaitMs = 30 * 1000;
// How often a wait looks at the count again.
constexpr base::TimeDelta kPollInterval = base::Milliseconds(10);

// Runs `task` on the control thread and waits, with the UI loop running (a
// report waits for the UI thread), for its answer. Nothing when there is no
// control thread or it did not answer.
template <typename T>
std::optional<T> AskControlThread(base::OnceCallback<T()> task) {
  AutoUpdateThread* thread = AutoUpdateThread::GetInstanceForTesting();
  scoped_refptr<base::SingleThreadTaskRunner> runner =
      thread ? thread->task_runner() : nullptr;
  // Covers both a missing thread object and one that has no task runner; in either case the task
  // is dropped without being run.
  if (!runner) {
    return std::nullopt;
  }
  // WaitForAnswer hands over `reply` and waits for it to be run. The outer function runs first and
  // posts to the control thread; the inner one runs there.
  return WaitForAnswer<T>(base::BindOnce(
      [](scoped_refptr<base::SingleThreadTaskRunner> runner,
         base::OnceCallback<T()> task, base::OnceCallback<void(T)> reply) {
        runner->PostTask(
            FROM_HERE, base::BindOnce(
                           [](base::OnceCallback<T()> task,
                              base::OnceCallback<void(T)> reply) {
                             // The task finishes on the control thread before its answer is moved
                             // into the reply. The reply is posted to the UI thread, where the
                             // waiting loop runs, instead of being called from here.
                             T answer = std::move(task).Run();
                             content::GetUIThreadTaskRunner({})->PostTask(
                                 FROM_HERE, base::BindOnce(std::move(reply),
                                                           std::move(answer)));
                           },
                           std::move(task), std::move(reply)));
      },
      runner, std::move(task)));
}

void ControlState(BrowserSession& session, const Command& command) {
  AutoUpdateThread* thread = AutoUpdateThread::GetInstanceForTesting();
  base::Value::Dict fields;
  // Two separate facts are needed: the object may exist while its thread is not running.
  fields.Set("started", thread != nullptr && thread->IsRunning());
  // Stays at its defaults when there is no thread, and value_or falls back on the same defaults
  // when the thread gives no answer, so the keys below are printed either way.
  AutoUpdateThread::StateForTesting state;
  // AskControlThread checks for a missing thread itself, but the method is bound to the object
  // before that call, so a null pointer must be kept out here.
  if (thread) {
    // Unretained: the thread object outlives its own tasks.
    state =
        AskControlThread(
            base::BindOnce(&AutoUpdateThread::GetStateOnControlThreadForTesting,
                           base::Unretained(thread)))
            .value_or(state);
  }
  fields.Set("client", state.client_present);
  fields.Set("report_timer", state.report_timer_running);
  fields.Set("watchdog_timer", state.watchdog_timer_running);
  fields.Set("bubble_showing",
             thread != nullptr && thread->update_bubble_showing_for_testing());
  // A static count, so it can be read without a thread object.
  fields.Set("announcements",
             AutoUpdateThread::GetAnnouncementCountForTesting());
  session.output().PrintResult(command.name, std::move(fields));
}

// ControlTick takes any word but "report" to mean the watchdog, so a misspelled timer has to be
// refused here or it would run the wrong task.
std::string ValidateTimer(const CommandArgs& args) {
  const std::string& timer = args.GetText("timer");
  if (timer == "report" || timer == "watchdog") {
    return std::string();
  }
  return "unknown timer \"" + timer + "\" (expected report or watchdog)";
}

void ControlTick(BrowserSession& session, const Command& command) {
  AutoUpdateThread* thread = AutoUpdateThread::GetInstanceForTesting();
  const std::string& timer = command.args.GetText("timer");
  // The timers' own tasks, as firing the timer would run them.
  void (AutoUpdateThread::*task)() =
      timer == "report" ? &AutoUpdateThread::SendUpgradeInfoIfExists
                        : &AutoUpdateThread::EnsureBrowserControlRunning;
  // The null test comes first because the binding below takes the raw pointer. What is tested
  // afterwards is whether an answer came at all, not its value.
  if (!thread ||
      !AskControlThread(base::BindOnce(
          [](AutoUpdateThread* thread, void (AutoUpdateThread::*task)()) {
            (thread->*task)();
            // The timer tasks' own results are not used, but AskControlThread needs a value to
            // carry back; a constant true marks that the task has run to its end.
            return true;
          },
          base::Unretained(thread), task))) {
    session.output().PrintError(command.name, "no control thread runs");
    return;
  }
  // What the task posted to the UI thread runs now too.
  RunBrowserUntilIdle();
  base::Value::Dict fields;
  fields.Set("timer", timer);
  session.output().PrintResult(command.name, std::move(fields));
}

// The count runs from the start of the browser, not from this call. If 3 announcements were
// already handled, "control wait 3" returns without polling, and waiting for the next one takes
// "control wait 4".
void ControlWait(BrowserSession& session, const Command& command) {
  const int count = command.args.GetInt("count");
  const int ms =
      command.args.Has("ms") ? command.args.GetInt("ms") : kDefaultWaitMs;
  // Fixed once before the loop, so the polls share one limit. TimeTicks does not jump when the
  // system clock is changed.
  const base::TimeTicks deadline =
      base::TimeTicks::Now() + base::Milliseconds(ms);
  // The count is tested before the time, so with MS = 0 the loop body is skipped and the command
  // reports what has been seen already.
  while (AutoUpdateThread::GetAnnouncementCountForTesting() < count &&
         base::TimeTicks::Now() < deadline) {
    // A RunLoop can be run just once, so each pass makes a new one. Running it lets the UI thread
    // handle announcements, and the timer ends it after 10 ms; the wait can therefore overrun its
    // deadline by about one poll.
    base::RunLoop run_loop;
    base::OneShotTimer poll;
    poll.Start(FROM_HERE, kPollInterval, run_loop.QuitClosure());
    run_loop.Run();
  }
  // The bubble's task follows each announcement's preferences.
  RunBrowserUntilIdle();
  // Read again after the drain, which may have handled more announcements. One that lands right at
  // the deadline can still make the wait succeed, and the printed number may be above N.
  const int seen = AutoUpdateThread::GetAnnouncementCountForTesting();
  if (seen < count) {
    session.output().PrintError(
        command.name, "saw " + base::NumberToString(seen) + " of " +
                          base::NumberToString(count) +
                          " announcements within " + base::NumberToString(ms) +
                          " ms");
    return;
  }
  base::Value::Dict fields;
  fields.Set("announcements", seen);
  session.output().PrintResult(command.name, std::move(fields));
}

}  // namespace

void RegisterControlCommands(CommandTable& table) {
  table.AddGroup({.word = "control",
                  .usage = CommandGroup::Usage::kCommands,
                  .unknown_verb = CommandGroup::UnknownVerb::kUsage});
  table.Add({
      .name = "control state",
      .help = "the control thread: started, client, report_timer, "
              "watchdog_timer, bubble_showing, announcements",
      .handler = &ControlState,
  });
  table.Add({
      .name = "control tick",
      .args = {WordArg("timer", "report|watchdog")},
      .validate = &ValidateTimer,
      .help = "runs the account report's or the companion check's task now "
              "on the control thread",
      .handler = &ControlTick,
  });
  // N starts at 1, since a wait for 0 would be met at once, while MS may be 0 for a check that
  // does not wait.
  table.Add({
      .name = "control wait",
      .args = {IntegerArg("count", "N", 1, 1000000),
               Optional(IntegerArg("ms", "MS", 0, kMaxWaitMs))},
      .usage_note = " (at most MS milliseconds, 30000 by default)",
      .help = "waits until N announcements of the companion have been "
              "handled on the UI thread since start",
      .handler = &ControlWait,
  });
}

}  // namespace zelk::shell
