// The entry point of libzelk_browser_framework.so, the one symbol the library
// exports: the launcher zelk_browser loads the library and calls ChromeMain.
// It starts the stand-in browser with the product and runs a session of
// commands from --script=FILE or standard input (see --help) as the browser's
// UI task. It takes the place of the platform's plain ChromeMain
// (chrome/app/chrome_main.cc), which starts the browser without a session.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#include "base/command_line.h"
#include "base/files/file_path.h"
#include "base/functional/bind.h"
#include "base/values.h"
#include "chrome/app/chrome_main.h"
#include "chrome/app/chrome_main_delegate.h"
#include "content/public/app/content_main.h"
#include "net/base/network_change_notifier_passive.h"
#include "shell/browser_session.h"
#include "shell/command_areas.h"
#include "shell/command_parser.h"
#include "shell/shell_output.h"
#include "zelk/auto_update_thread.h"

namespace {

constexpr char kScriptSwitch[] = "script";
constexpr char kJsonSwitch[] = "json";
constexpr char kHelpSwitch[] = "help";
// The server name the control thread's client uses instead of the library's
// default, so a session can talk to a companion of its own.
constexpr char kControlServerNameSwitch[] = "control-server-name";

// Exit codes of the shell itself; the browser's own come from its start-up.
constexpr int kExitUsage = 2;

void PrintUsage(FILE* out) {
  fputs(
      "Usage: zelk_browser [--user-data-dir=DIR] [--script=FILE] [--json] "
      "[--test-root=PEM_FILE ...] "
      "[browser switches...]\n"
      "Starts the browser and runs the commands of FILE (standard input "
      "without --script), one a line.\n"
      "  --user-data-dir=DIR  the browser's user data directory (default: "
      "$XDG_CONFIG_HOME/zelk-browser, else ~/.config/zelk-browser)\n"
      "  --script=FILE        reads the commands from FILE\n"
      "  --test-root=PEM_FILE a root that \"cert verify\" counts as known, "
      "as the built-in store's (may be given more than once)\n"
      "  --json               prints one JSON object a line\n"
      "  --control-server-name=NAME\n"
      "                       the control thread's client uses the server "
      "name NAME (default: the library's)\n"
      "  --help               prints this text\n"
      "Browser switches include:\n"
      "  --devtools-password=TEXT   unlocks developer tools in the last used "
      "profile for the session\n"
      "  --remote-debugging-port=N  starts the remote-debugging server on "
      "127.0.0.1:N (0: a free port)\n"
      "  --kiosk                    kiosk mode (no developer tools)\n"
      "  --incognito                asks for an incognito first window\n\n",
      out);
  fputs(zelk::shell::BrowserSession::Commands().GetHelpText().c_str(), out);
}

void RunSession(zelk::shell::ShellOutput* output,
                FILE* input,
                net::NetworkChangeNotifierPassive* network) {
  zelk::shell::BrowserSession session(output, input, network);
  session.Run();
}

}  // namespace

extern "C" __attribute__((visibility("default"))) int ChromeMain(
    int argc,
    const char** argv) {
  base::CommandLine::Init(argc, argv);
  const base::CommandLine& command_line =
      *base::CommandLine::ForCurrentProcess();
  if (command_line.HasSwitch(kHelpSwitch)) {
    PrintUsage(stdout);
    return 0;
  }
  // The session's output keeps standard output to itself: what else the
  // process prints there (the control channel library's lines) goes to
  // standard error, so a --json reader sees only the session's objects.
  FILE* session_out = nullptr;
  const int session_fd = dup(STDOUT_FILENO);
  if (session_fd >= 0 && dup2(STDERR_FILENO, STDOUT_FILENO) >= 0) {
    session_out = fdopen(session_fd, "w");
  }
  if (!session_out) {
    session_out = stdout;
  }
  zelk::shell::ShellOutput output(command_line.HasSwitch(kJsonSwitch),
                                  session_out);

  // The browser takes no positional arguments here (it would open them as
  // pages): refuse them rather than ignore them.
  if (!command_line.GetArgs().empty()) {
    output.PrintError("zelk_browser", "unexpected argument \"" +
                                          command_line.GetArgs().front() +
                                          "\" (see --help)");
    return kExitUsage;
  }

  const std::string test_roots_error = zelk::shell::LoadTestRoots(command_line);
  if (!test_roots_error.empty()) {
    output.PrintError("zelk_browser", test_roots_error);
    return kExitUsage;
  }

  if (command_line.HasSwitch(kControlServerNameSwitch)) {
    const std::string name =
        command_line.GetSwitchValueASCII(kControlServerNameSwitch);
    if (name.empty()) {
      output.PrintError("zelk_browser",
                        "--control-server-name needs a name "
                        "(--control-server-name=NAME)");
      return kExitUsage;
    }
    AutoUpdateThread::SetServerNameForTesting(name);
  }

  FILE* input = stdin;
  if (command_line.HasSwitch(kScriptSwitch)) {
    const base::FilePath script =
        command_line.GetSwitchValuePath(kScriptSwitch);
    if (script.empty()) {
      output.PrintError("zelk_browser",
                        "--script needs a file (--script=FILE)");
      return kExitUsage;
    }
    input = fopen(script.value().c_str(), "r");
    if (!input) {
      output.PrintError(
          "zelk_browser",
          "cannot read the script " + script.value() + ": " + strerror(errno));
      return kExitUsage;
    }
  }

  // The browser's view of the device's network, which the session's "network"
  // commands change as the network service would report it. It outlives the
  // browser, whose threads may read it until they are joined.
  net::NetworkChangeNotifierPassive network(
      net::NetworkChangeNotifier::CONNECTION_UNKNOWN);

  ChromeMainDelegate delegate;
  content::ContentMainParams params(&delegate);
  params.argc = argc;
  params.argv = argv;
  params.ui_task = base::BindOnce(&RunSession, &output, input, &network);
  const int exit_code = content::ContentMain(std::move(params));

  if (input != stdin) {
    fclose(input);
  }
  base::Value::Dict fields;
  fields.Set("exit_code", exit_code);
  output.PrintEvent("browser_stopped", std::move(fields));
  return exit_code;
}
