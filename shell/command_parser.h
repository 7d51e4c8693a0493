// The command language of a zelk_browser session: one table of commands, each
// with its words, its argument grammar, its help line and its handler. The
// table parses a line into a command, writes the help, and a parsed command
// carries its handler. Parsing never touches the browser: a line that does not
// parse yields an error text for the shell to print, and the session goes on.
#ifndef SHELL_COMMAND_PARSER_H_
#define SHELL_COMMAND_PARSER_H_

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/values.h"

namespace zelk::shell {

class BrowserSession;
class LineReader;
struct Command;

// Runs one parsed command against the session and prints its result.
using CommandHandler = void (*)(BrowserSession& session,
                                const Command& command);

// The arguments of one parsed command, by the names its grammar gives them.
class CommandArgs {
 public:
  // KEY JSON pairs in the order the line gives them.
  using KeyValues = std::vector<std::pair<std::string, base::Value>>;

  CommandArgs();
  CommandArgs(CommandArgs&&);
  CommandArgs& operator=(CommandArgs&&);
  ~CommandArgs();

  // Whether the line gave `name` (a choice always counts: it has a default).
  bool Has(std::string_view name) const;
  // The value of `name`; "", 0, false or empty when the line did not give it.
  const std::string& GetText(std::string_view name) const;
  int GetInt(std::string_view name) const;
  bool GetFlag(std::string_view name) const;
  const std::vector<std::string>& GetList(std::string_view name) const;
  const KeyValues& GetPairs(std::string_view name) const;

  void SetText(std::string_view name, std::string value);
  void SetInt(std::string_view name, int value);
  void SetFlag(std::string_view name);
  void AppendToList(std::string_view name, std::string value);
  void AppendPair(std::string_view name, std::string key, base::Value value);

 private:
  std::map<std::string, std::string, std::less<>> texts_;
  std::map<std::string, int, std::less<>> ints_;
  std::set<std::string, std::less<>> flags_;
  std::map<std::string, std::vector<std::string>, std::less<>> lists_;
  std::map<std::string, KeyValues, std::less<>> pairs_;
};

// One element of a command's argument grammar. The positional elements (the
// first five kinds) come first, in the order the line gives them; the options
// and flags follow them in any order.
struct ArgSpec {
  enum class Kind {
    // One word as it stands.
    kWord,
    // One or more words up to the end of the line: METAVAR [METAVAR ...].
    kWords,
    // KEY JSON [KEY JSON ...] up to the end of the line; a JSON value may hold
    // spaces.
    kJsonPairs,
    // A decimal integer within [min, max].
    kInteger,
    // A valid URL, kept in its canonical form.
    kUrl,
    // The bare word `name`.
    kFlag,
    // name=VALUE, VALUE one of `choices`; its index is the value, and a line
    // without it gets the first choice.
    kChoice,
    // name=URL, a valid URL kept in its canonical form.
    kUrlOption,
    // name=ORIGIN, a URL with a host, kept as written.
    kOriginOption,
  };

  bool is_positional() const;

  Kind kind = Kind::kWord;
  // The name in CommandArgs; an option's or a flag's word on the line too.
  std::string name;
  // What the usage calls the value ("NAME", "N", "URL").
  std::string metavar;
  // Positional: the line may leave it out.
  bool optional = false;
  // Options: may be given more than once, each value kept (a list).
  bool repeated = false;
  int min = 0;
  int max = 0;
  std::vector<std::string> choices;
};

ArgSpec WordArg(std::string name, std::string metavar);
ArgSpec WordsArg(std::string name, std::string metavar);
ArgSpec JsonPairsArg(std::string name);
ArgSpec IntegerArg(std::string name, std::string metavar, int min, int max);
ArgSpec UrlArg(std::string name);
ArgSpec FlagArg(std::string name);
ArgSpec ChoiceOption(std::string name,
                     std::string metavar,
                     std::vector<std::string> choices);
ArgSpec UrlOption(std::string name);
ArgSpec OriginOption(std::string name);
// A positional element the line may leave out.
ArgSpec Optional(ArgSpec spec);
// An option that may be given more than once.
ArgSpec Repeated(ArgSpec spec);

// One command of the table; written with designated initializers, every
// field but the name has a default.
struct CommandEntry {
  // The command's words: one word ("tabs"), or a group's word and its verb
  // ("tab close").
  std::string name;
  std::vector<ArgSpec> args = {};
  // Added to the usage that a line with missing, extra or malformed arguments
  // is told (" (0 to 600000 milliseconds)").
  std::string usage_note = {};
  // A check the grammar cannot express, after it has parsed the line: the
  // error to print, or empty when the arguments are fine.
  std::string (*validate)(const CommandArgs& args) = nullptr;
  // The help line's left column when it is not the command's usage (one line
  // for several commands: "tab select N | hide N").
  std::string help_usage = {};
  // The help line's text; empty when the help line of the entry before covers
  // this one too.
  std::string help = {};
  CommandHandler handler = nullptr;
};

// The commands that share a first word ("tab new", "tab close"), and how a
// line is told that gives that word without one of their verbs. A group that
// is not added gets the defaults.
struct CommandGroup {
  // What "usage:" lists for the word alone.
  enum class Usage {
    kVerbs,     // usage: tab new [URL] | select N
    kCommands,  // usage: page connect | page state
    kVerbList,  // usage: extension set|remove|get ...
  };
  // How a verb that is none of the group's is refused.
  enum class UnknownVerb {
    kExpectedVerbs,  // unknown tab command "x" (expected new or select)
    kUsage,          // unknown page command "x" (usage: page connect | ...)
    kUsageOnly,      // usage: accessor value KEY | accessor data
  };

  std::string word;
  Usage usage = Usage::kVerbs;
  UnknownVerb unknown_verb = UnknownVerb::kExpectedVerbs;
};

struct Command {
  Command();
  Command(Command&&);
  Command& operator=(Command&&);
  ~Command();

  // The command's words as the help lists them ("extension set").
  std::string name;
  CommandArgs args;
  CommandHandler handler = nullptr;
};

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

class CommandTable {
 public:
  CommandTable();
  CommandTable(const CommandTable&) = delete;
  CommandTable& operator=(const CommandTable&) = delete;
  ~CommandTable();

  // Before the first entry of its word.
  void AddGroup(CommandGroup group);
  // The help lists the entries in the order they are added. A malformed
  // entry (a name taken, no handler, an option before a positional element)
  // is a programming error and stops the program.
  void Add(CommandEntry entry);

  ParseResult Parse(std::string_view line) const;

  // The commands, one a line, for --help and the "help" command.
  std::string GetHelpText() const;

  const std::vector<CommandEntry>& entries() const { return entries_; }
  // The entry named `name` ("tab close"), or null.
  const CommandEntry* Find(std::string_view name) const;
  // The command's words and its arguments' grammar ("tab new [URL]").
  static std::string UsageOf(const CommandEntry& entry);

 private:
  const CommandGroup* FindGroup(std::string_view word) const;
  // The entries of `group`, in the order they were added.
  std::vector<const CommandEntry*> EntriesOf(const CommandGroup& group) const;
  std::string GroupUsage(const CommandGroup& group) const;
  ParseResult ParseVerb(const CommandGroup& group,
                        std::string_view verb,
                        LineReader& reader) const;

  std::vector<CommandEntry> entries_;
  std::vector<CommandGroup> groups_;
};

}  // namespace zelk::shell

#endif  // SHELL_COMMAND_PARSER_H_
