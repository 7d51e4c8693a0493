// Parses one line of a zelk_browser session into a command. Parsing never
// touches the browser: a line that does not parse yields an error text for the
// shell to print, and the session goes on.
#ifndef SHELL_COMMAND_PARSER_H_
#define SHELL_COMMAND_PARSER_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/values.h"

namespace zelk::shell {

enum class CommandType {
  kExtensionSet,
  kExtensionRemove,
  kExtensionGet,
  kConfig,
  kNewTab,
  kPinned,
  kProfileNew,
  kProfileUse,
  kProfileIncognito,
  kAccessorValue,
  kAccessorData,
  kRun,
  kWait,
  kTabNew,
  kTabSelect,
  kTabHide,
  kTabShow,
  kTabClose,
  kTabs,
  kNavigate,
  kPageConnect,
  kPageState,
  kPageSource,
  kNetworkOffline,
  kNetworkOnline,
  kQuit,
  kHelp,
};

struct Command {
  Command();
  Command(Command&&);
  Command& operator=(Command&&);
  ~Command();

  CommandType type = CommandType::kHelp;
  // The command's words as the help lists them ("extension set").
  std::string name;
  // kExtensionSet: the pairs in the order given; they are written together.
  std::vector<std::pair<std::string, base::Value>> values;
  // kExtensionRemove (one or more), kExtensionGet (none or one),
  // kAccessorValue (one).
  std::vector<std::string> keys;
  // kProfileNew, kProfileUse.
  std::string profile_name;
  // kWait.
  int64_t wait_ms = 0;
  // kTabSelect, kTabHide, kTabShow, kTabClose: the tab's index as `tabs`
  // lists it (from 0).
  int tab_index = 0;
  // kTabNew (empty: a blank tab), kNavigate: the URL to load, valid.
  std::string url;
  // kNavigate: the core page transition (the platform's value, 0 to 10) and
  // its name, whether the user's action led to it, the origin of the document
  // that started it (empty: the browser did) and the server's redirects, in
  // order.
  int transition = 0;
  std::string transition_name = "link";
  bool has_user_gesture = false;
  std::string initiator;
  std::vector<std::string> redirects;
  // kPageSource: the path relative to the blocked page's address (empty: the
  // page's own document); judged when it runs.
  std::string page_path;
};

// The core page transitions by the names `navigate` takes, in the platform's
// order: the name at index N is the transition of value N.
inline constexpr const char* kTransitionNames[] = {
    "link",           "typed",    "auto_bookmark", "auto_subframe",
    "manual_subframe", "generated", "auto_toplevel", "form_submit",
    "reload",         "keyword",  "keyword_generated",
};

// More tabs than this is a runaway script, not a session.
inline constexpr int kMaxTabIndex = 999;

// A wait longer than this is refused: a typo must not hang a session.
inline constexpr int64_t kMaxWaitMs = 10 * 60 * 1000;

struct ParseResult {
  ParseResult();
  ParseResult(ParseResult&&);
  ParseResult& operator=(ParseResult&&);
  ~ParseResult();

  // Blank lines and comments ("# ...") hold nothing to run.
  bool empty = false;
  std::optional<Command> command;
  // When the line is neither empty nor a command: what is wrong, and the
  // command's name as far as it was recognised (the first word otherwise).
  std::string error;
  std::string name;
};

ParseResult ParseCommand(std::string_view line);

// A profile name is one folder directly inside the user data directory:
// letters, digits, '.', '_' and '-', not "." or "..", at most 64 characters.
bool IsValidProfileName(std::string_view name);

// The commands, one a line, for --help and the "help" command.
std::string GetHelpText();

}  // namespace zelk::shell

#endif  // SHELL_COMMAND_PARSER_H_
