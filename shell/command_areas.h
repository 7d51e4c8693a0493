// The areas of a zelk_browser session's commands. Each area keeps its
// commands, their grammar, help lines and handlers, in a file of its own and
// adds them to the table with its function here; BrowserSession::Commands()
// calls them once, in the order the help lists the areas.
#ifndef SHELL_COMMAND_AREAS_H_
#define SHELL_COMMAND_AREAS_H_

#include <string>
#include <string_view>

#include "base/files/file_path.h"
#include "base/values.h"

class Profile;

namespace base {
class CommandLine;
}  // namespace base

namespace zelk::shell {

class BrowserSession;
class CommandTable;
struct Command;
class ShellOutput;

// extension set|remove|get, config, newtab, pinned
// (configuration_commands.cc).
void RegisterConfigurationCommands(CommandTable& table);
// extension install|load-unpacked, extensions page-info|list
// (extension_policy_commands.cc).
void RegisterExtensionPolicyCommands(CommandTable& table);
// The extension load errors the browser showed the user in `profile` (start-up
// "--load-extension" among them), each {"path", "error"}.
base::Value::List LoadErrorsShown(Profile* profile);
// profile new|use|incognito, accessor value|data (profile_commands.cc).
void RegisterProfileCommands(CommandTable& table);
// tab new|select|hide|show|close, tabs, navigate (tab_commands.cc).
void RegisterTabCommands(CommandTable& table);
// window new|incognito|select|close, windows, commands (window_commands.cc).
void RegisterWindowCommands(CommandTable& table);
// bubble [ok|cancel|deactivate], localstate (bubble_commands.cc).
void RegisterBubbleCommands(CommandTable& table);
// pref set|get (pref_commands.cc).
void RegisterPrefCommands(CommandTable& table);
// page connect|state (blocked_page_commands.cc).
void RegisterBlockedPageCommands(CommandTable& table);
// devtools open|allowed (devtools_commands.cc).
void RegisterDevToolsCommands(CommandTable& table);
// menu context (context_menu_commands.cc).
void RegisterContextMenuCommands(CommandTable& table);
// network offline|online (network_commands.cc).
void RegisterNetworkCommands(CommandTable& table);
// ai (ai_commands.cc).
void RegisterAiCommands(CommandTable& table);
// menu app (menu_commands.cc); "help SOURCE" is the session's help command
// with a help entry point to use.
void RegisterMenuCommands(CommandTable& table);
// The help entry point SOURCE (0 to 4) in the current window, or the current
// profile's window (menu_commands.cc).
void ShowHelpPage(BrowserSession& session, const Command& command);
// settings open|send|close, version, command (settings_commands.cc).
void RegisterSettingsCommands(CommandTable& table);
// Gives every settings page a stand-in of its script that prints what the
// browser calls in it to `output`; null removes it (settings_commands.cc).
void RegisterSettingsPageStandIn(ShellOutput* output);
// cert verify, ua (certificate_commands.cc).
void RegisterCertificateCommands(CommandTable& table);
// extension logs add (extension_logs_commands.cc).
void RegisterExtensionLogsCommands(CommandTable& table);
// logs collect, logs fetch (logs_commands.cc).
void RegisterLogsCommands(CommandTable& table);
// control state|tick|wait (control_commands.cc).
void RegisterControlCommands(CommandTable& table);
// run, wait, help, quit (session_commands.cc).
void RegisterSessionCommands(CommandTable& table);

// Reads the root of each --test-root=PEM_FILE of `command_line` (one
// certificate a file), which "cert verify" then counts as known roots beside
// the built-in store's. Returns the error to refuse the command line with, or
// empty.
std::string LoadTestRoots(const base::CommandLine& command_line);
// The start-up's event "remote_debugging": whether the remote-debugging server
// listens, and on which port (devtools_commands.cc).
void PrintRemoteDebuggingState(ShellOutput& output,
                               const base::FilePath& user_data_dir);

// A profile name is one folder directly inside the user data directory:
// letters, digits, '.', '_' and '-', not "." or "..", at most 64 characters.
bool IsValidProfileName(std::string_view name);

}  // namespace zelk::shell

#endif  // SHELL_COMMAND_AREAS_H_
