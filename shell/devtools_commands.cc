// The commands of developer tools: opening them for a tab through the
// platform's toggle, and the platform's answer to whether a tab may be
// inspected; and the start-up's report of the remote-debugging server.
#include <string>
#include <utility>
#include <vector>

#include "base/files/file_path.h"
#include "base/files/file_util.h"
#include "base/strings/string_number_conversions.h"
#include "base/strings/string_split.h"
#include "base/values.h"
#include "chrome/browser/devtools/devtools_window.h"
#include "chrome/browser/devtools/remote_debugging_server.h"
#include "chrome/browser/profiles/profile.h"
#include "content/public/browser/web_contents.h"
#include "shell/browser_session.h"
#include "shell/command_areas.h"
#include "shell/command_parser.h"
#include "shell/session_tab.h"
#include "shell/shell_output.h"

namespace zelk::shell {
namespace {

// Drives developer tools through the platform's own entry points and reports what came of it. The
// open command learns the outcome by comparing the tab's developer tools window before and after
// the toggle; the allowed command asks the policy without opening anything. The remote-debugging
// report is no command: it is called with an output and a directory, and reads the port from a
// file there. This constant is the highest tab number that "devtools open" accepts.
constexpr int kMaxTabIndex = 999;

void DevToolsOpen(BrowserSession& session, const Command& command) {
  // Has tells an explicit tab 0 apart from no tab at all, which means the selected one.
  SessionTab* tab = command.args.Has("tab")
                        ? session.TabAt(command, command.args.GetInt("tab"))
                        : session.SelectedTab(command);
  if (!tab) {
    return;
  }
  content::WebContents* contents = tab->contents();
  Profile* profile = Profile::FromBrowserContext(contents->GetBrowserContext());
  // Has to be taken before the toggle, as it is half of the comparison that names the outcome.
  const bool was_open =
      DevToolsWindow::GetInstanceForInspectedWebContents(contents) != nullptr;
  // With force_open false, a plain toggle closes a window that is already open instead of bringing
  // it forward.
  DevToolsWindow::ToggleDevToolsWindow(
      contents, profile, /*force_open=*/false, DevToolsToggleAction::Toggle(),
      std::string(), DevToolsOpenedByAction::kMainMenuOrMainShortcut);
  // Closed then open reads as "opened", open then closed as "closed". Equal values read as
  // "refused", and "open" still gives the actual state.
  const bool is_open =
      DevToolsWindow::GetInstanceForInspectedWebContents(contents) != nullptr;

  base::Value::Dict fields;
  // Printed because the caller may have left the tab out and needs to know which one was meant.
  fields.Set("tab", session.IndexOf(contents));
  // A toggle that changed nothing was refused.
  fields.Set("devtools", was_open == is_open ? "refused"
                         : is_open           ? "opened"
                                             : "closed");
  fields.Set("open", is_open);
  session.output().PrintResult(command.name, std::move(fields));
}

void DevToolsAllowed(BrowserSession& session, const Command& command) {
  SessionTab* tab = session.SelectedTab(command);
  if (!tab) {
    return;
  }
  content::WebContents* contents = tab->contents();
  base::Value::Dict fields;
  fields.Set("tab", session.IndexOf(contents));
  fields.Set("allowed",
             DevToolsWindow::AllowDevToolsFor(
                 Profile::FromBrowserContext(contents->GetBrowserContext()),
                 contents));
  session.output().PrintResult(command.name, std::move(fields));
}

}  // namespace

void PrintRemoteDebuggingState(ShellOutput& output,
                               const base::FilePath& user_data_dir) {
  // The server names its port in the user data directory while it listens,
  // as the platform's does; the file is removed at every start first.
  std::string text;
  int port = 0;
  // The result is not checked because a missing file leaves `text` empty, which gives no lines and
  // so "started": false.
  base::ReadFileToString(user_data_dir.Append(kDevToolsActivePortFileName),
                         &text);
  // The port stands alone on the first line. Trimming and dropping empty lines keeps line endings
  // out of the number, so a text starting "9222\n" gives "9222" as lines[0].
  const std::vector<std::string> lines = base::SplitString(
      text, "\n", base::TRIM_WHITESPACE, base::SPLIT_WANT_NONEMPTY);
  // The emptiness test guards lines[0]. StringToInt accepts a line only if all of it is a number,
  // so "92x" counts as not started.
  const bool started = !lines.empty() && base::StringToInt(lines[0], &port);
  base::Value::Dict fields;
  fields.Set("started", started);
  // A failed conversion may still have written to `port`, so the key is left out unless the parse
  // succeeded.
  if (started) {
    fields.Set("port", port);
  }
  output.PrintEvent("remote_debugging", std::move(fields));
}

void RegisterDevToolsCommands(CommandTable& table) {
  table.Add({
      .name = "devtools open",
      .args = {Optional(IntegerArg("tab", "N", 0, kMaxTabIndex))},
      .help = "toggles developer tools for the tab N (default: the selected "
              "one): opened, closed or refused",
      .handler = &DevToolsOpen,
  });
  table.Add({
      .name = "devtools allowed",
      .help = "whether developer tools may be used for the selected tab",
      .handler = &DevToolsAllowed,
  });
}

}  // namespace zelk::shell
