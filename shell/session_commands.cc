// The session's own commands: running the browser until it is idle or for a
// while, the help, and the end of the session.
#include <string>
#include <utility>

#include "base/location.h"
#include "base/run_loop.h"
#include "base/strings/string_number_conversions.h"
#include "base/time/time.h"
#include "base/timer/timer.h"
#include "base/values.h"
#include "shell/browser_idle.h"
#include "shell/browser_session.h"
#include "shell/command_areas.h"
#include "shell/command_parser.h"
#include "shell/shell_output.h"

namespace zelk::shell {
namespace {

// A wait longer than this is refused: a typo must not hang a session.
constexpr int kMaxWaitMs = 10 * 60 * 1000;

// The result is printed only after the loop has gone idle, so whoever reads it knows that the
// pending work was done.
void RunUntilIdle(BrowserSession& session, const Command& command) {
  RunBrowserUntilIdle();
  session.output().PrintResult(command.name, base::Value::Dict());
}

// Runs a message loop for the given time instead of sleeping, so the browser's tasks on this
// thread go on meanwhile. The registration limits the argument to 0 to 600000.
void Wait(BrowserSession& session, const Command& command) {
  const int ms = command.args.GetInt("ms");
  base::RunLoop run_loop;
  base::OneShotTimer timer;
  // Started before the loop, which ends only through this timer's quit closure. With 0 the timer
  // still fires as a task, so the loop runs briefly and then ends.
  timer.Start(FROM_HERE, base::Milliseconds(ms), run_loop.QuitClosure());
  run_loop.Run();
  base::Value::Dict fields;
  fields.Set("ms", ms);
  session.output().PrintResult(command.name, std::move(fields));
}

// With a source, ShowHelpPage opens the page and prints the answer or error itself, hence the
// return. Without one, the text comes from the table of registered commands.
void Help(BrowserSession& session, const Command& command) {
  if (command.args.Has("source")) {
    ShowHelpPage(session, command);
    return;
  }
  base::Value::Dict fields;
  fields.Set("text", BrowserSession::Commands().GetHelpText());
  session.output().PrintResult(command.name, std::move(fields));
}

void Quit(BrowserSession& session, const Command& command) {
  // Printed before the shutdown is asked for, so the command still gets its answer.
  session.output().PrintResult(command.name, base::Value::Dict());
  session.Quit();
}

}  // namespace

void RegisterSessionCommands(CommandTable& table) {
  table.Add({
      .name = "run",
      .help = "runs the browser until it is idle",
      .handler = &RunUntilIdle,
  });
  // The limit in the usage text is built from the same constant as the argument's range, so the
  // two agree.
  table.Add({
      .name = "wait",
      .args = {IntegerArg("ms", "MS", 0, kMaxWaitMs)},
      .usage_note =
          " (0 to " + base::NumberToString(kMaxWaitMs) + " milliseconds)",
      .help = "runs the browser for MS milliseconds",
      .handler = &Wait,
  });
  // ShowHelpPage uses the number unchecked as an index into its five source names, so the range
  // must stay 0 to 4 unless that list grows; 4 gives "usb_chooser".
  table.Add({
      .name = "help",
      .args = {Optional(IntegerArg("source", "SOURCE", 0, 4))},
      .usage_note = " (a help entry point: 0 the keyboard, 1 the menu, 2 the "
                    "device chooser, 3 the settings page, 4 the USB chooser)",
      .help = "lists the commands; with SOURCE opens the help page as that "
              "entry point does and prints the tab",
      .handler = &Help,
  });
  table.Add({
      .name = "quit",
      .help = "shuts the browser down (as does the end of input)",
      .handler = &Quit,
  });
}

}  // namespace zelk::shell
