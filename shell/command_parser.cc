/*
 * Turns one line of input into a command ready to run, or into an error text that says what was
 * expected. A table of entries is filled first, and each entry's grammar is checked as it is
 * added, so a bad one stops the process at once. Parsing picks an entry by its first word, or by a
 * group's word and a verb, then reads the arguments with one reader that moves only forward:
 * positional ones in order, then options in whatever order they come. The values are stored by
 * argument name for the handler to look up, and the same argument specs produce the usage texts.
 */
#include "shell/command_parser.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "base/check.h"
#include "base/json/json_reader.h"
#include "base/strings/string_number_conversions.h"
#include "base/strings/string_util.h"
#include "url/gurl.h"

namespace zelk::shell {

// Walks a line word by word; a JSON value counts as one word even when it
// holds spaces.
class LineReader {
 public:
  // Keeps a view, not a copy: the line must outlive the reader and the words it returns, which
  // point into the same text.
  explicit LineReader(std::string_view line) : line_(line) {}

  // Skips the spaces first, so a line with only spaces left counts as ended.
  bool AtEnd() {
    SkipSpaces();
    return pos_ >= line_.size();
  }

  // Returns an empty view at the end of the line and nowhere else, so callers can take an empty
  // word as "nothing left".
  std::string_view NextWord() {
    SkipSpaces();
    const size_t start = pos_;
    while (pos_ < line_.size() && !base::IsAsciiWhitespace(line_[pos_])) {
      ++pos_;
    }
    return line_.substr(start, pos_ - start);
  }

  // The text of one JSON value: an object or array up to its matching close,
  // a string up to its closing quote, anything else up to the next space. The
  // text is only delimited here; the JSON reader judges it.
  std::string_view NextJsonText() {
    SkipSpaces();
    const size_t start = pos_;
    if (pos_ >= line_.size()) {
      return {};
    }
    const char first = line_[pos_];
    // Numbers, true, false, null and malformed text have no closing mark to look for, so they end
    // at the next space.
    if (first != '{' && first != '[' && first != '"') {
      return NextWord();
    }
    // Depth counts braces and brackets alike, without matching their kinds: "[1}" is delimited as
    // one value and left for the JSON reader to refuse.
    int depth = 0;
    bool in_string = false;
    bool escaped = false;
    for (; pos_ < line_.size(); ++pos_) {
      const char c = line_[pos_];
      // Inside a string, brackets and spaces are plain text: in {"a": "} b"} the first brace after
      // the colon closes nothing, and the value ends at the last one.
      if (in_string) {
        // The character after a backslash is passed over, so an escaped quote does not end the
        // string and a doubled backslash does not escape the quote after it.
        if (escaped) {
          escaped = false;
        } else if (c == '\\') {
          escaped = true;
        } else if (c == '"') {
          in_string = false;
          // At depth 0 the string is the whole value; deeper, it is a key or an item and the scan
          // goes on to the closing bracket.
          if (depth == 0) {
            ++pos_;
            break;
          }
        }
        continue;
      }
      if (c == '"') {
        in_string = true;
      } else if (c == '{' || c == '[') {
        ++depth;
      } else if (c == '}' || c == ']') {
        // The first character opened a level, so reaching 0 means its match was found. When no
        // match comes, the loop takes the rest of the line and the JSON reader reports the error.
        if (--depth == 0) {
          ++pos_;
          break;
        }
      }
    }
    // Text glued to the value ("{}x") stays part of it, so the reader refuses
    // it instead of the next word starting in the middle.
    while (pos_ < line_.size() && !base::IsAsciiWhitespace(line_[pos_])) {
      ++pos_;
    }
    return line_.substr(start, pos_ - start);
  }

 private:
  void SkipSpaces() {
    while (pos_ < line_.size() && base::IsAsciiWhitespace(line_[pos_])) {
      ++pos_;
    }
  }

  const std::string_view line_;
  // The next unread character; it never moves back, nor past the end of the line.
  size_t pos_ = 0;
};

namespace {

// Usages up to this long share their help line with the text; a longer one
// gets a line of its own.
constexpr size_t kInlineUsageWidth = 40;
// Where the help texts start, after the two spaces of indent.
constexpr size_t kHelpTextColumn = 39;

// Returns a reference, to the map's value or to `fallback` itself, so `fallback` must outlive the
// result; the getters below pass static empty values for that reason.
template <typename Map>
const typename Map::mapped_type& FindOr(
    const Map& map,
    std::string_view name,
    const typename Map::mapped_type& fallback) {
  auto it = map.find(name);
  return it == map.end() ? fallback : it->second;
}

// `name` is the command or group the error is about, or the unknown word itself; `command` stays
// unset, which tells a failure from a parsed line.
ParseResult Error(std::string name, std::string error) {
  ParseResult result;
  result.name = std::move(name);
  result.error = std::move(error);
  return result;
}

// "a", "a or b", "a, b or c".
std::string JoinWithOr(const std::vector<std::string>& items) {
  std::string joined;
  for (size_t i = 0; i < items.size(); ++i) {
    if (i > 0) {
      joined += i + 1 == items.size() ? " or " : ", ";
    }
    joined += items[i];
  }
  return joined;
}

// Without a space, find() gives npos and the whole name is the first word.
std::string FirstWord(std::string_view name) {
  return std::string(name.substr(0, name.find(' ')));
}

// The verb of a group's entry: its name after the group's word.
std::string VerbOf(const CommandEntry& entry) {
  const size_t space = entry.name.find(' ');
  // The one-word case needs its own answer: npos + 1 wraps to 0, and the substring would be the
  // whole name instead of an empty verb.
  return space == std::string::npos ? std::string()
                                    : entry.name.substr(space + 1);
}

// How one argument looks in a usage: a required word is FILE, an optional one [FILE], a list of
// them FILE [FILE ...], and a repeated option [name=URL]... with the dots outside the brackets.
std::string ArgUsage(const ArgSpec& spec) {
  using Kind = ArgSpec::Kind;
  std::string usage;
  switch (spec.kind) {
    case Kind::kWord:
    case Kind::kInteger:
    case Kind::kUrl:
      usage = spec.metavar;
      break;
    case Kind::kWords:
    case Kind::kJsonPairs:
      usage = spec.metavar + " [" + spec.metavar + " ...]";
      break;
    case Kind::kFlag:
      usage = spec.name;
      break;
    case Kind::kChoice:
    case Kind::kUrlOption:
    case Kind::kOriginOption:
      usage = spec.name + "=" + spec.metavar;
      break;
  }
  // Options are bracketed whatever their `optional` says, because a line may leave out each of
  // them.
  if (!spec.is_positional()) {
    return "[" + usage + "]" + (spec.repeated ? "..." : "");
  }
  return spec.optional ? "[" + usage + "]" : usage;
}

// A URL a tab can load: valid and canonical; the error says why otherwise.
std::optional<std::string> CanonicalUrl(std::string_view text,
                                        std::string* error) {
  // The result is the parsed URL's own spelling, not the user's: for a web address the scheme and
  // host come out in lower case and an empty path becomes "/".
  const GURL url(text);
  if (!url.is_valid()) {
    *error = "invalid URL \"" + std::string(text) + "\"";
    return std::nullopt;
  }
  return url.spec();
}

// Reads the arguments of one entry from the rest of its line.
class EntryParser {
 public:
  // Holds references to both; `reader` must already be past the command's name, since the first
  // word it gives is taken as the first argument.
  EntryParser(const CommandEntry& entry, LineReader& reader)
      : entry_(entry), reader_(reader) {}

  // Good for one call, as the arguments are moved into the result at the end.
  ParseResult Parse() {
    bool has_named = false;
    for (const ArgSpec& spec : entry_.args) {
      if (!spec.is_positional()) {
        has_named = true;
        if (spec.kind == ArgSpec::Kind::kChoice) {
          // A choice that the line leaves out is its first one, index 0. The default is set before
          // the options are read so that a given value overwrites it; as a result Has() is true
          // for a choice either way.
          args_.SetInt(spec.name, 0);
          args_.SetText(spec.name, spec.choices.front());
        }
        // Options are only noted here. CommandTable::Add() lets no positional argument follow one,
        // so by the time the loop ends every positional argument has been read.
        continue;
      }
      if (std::optional<ParseResult> error = ReadPositional(spec)) {
        return std::move(*error);
      }
    }
    // Names of the single-value options read so far, to refuse a second one.
    std::set<std::string, std::less<>> given;
    while (!reader_.AtEnd()) {
      if (!has_named) {
        // Commands that take no arguments refuse extra words rather than
        // ignoring what the user meant.
        return Error(entry_.name,
                     entry_.args.empty()
                         ? "\"" + entry_.name + "\" takes no arguments"
                         : Usage());
      }
      if (std::optional<ParseResult> error = ReadNamed(given)) {
        return std::move(*error);
      }
    }
    // Runs last, so it sees the defaults and can judge arguments against each other; an empty
    // string means they are accepted.
    if (entry_.validate) {
      std::string error = entry_.validate(args_);
      if (!error.empty()) {
        return Error(entry_.name, std::move(error));
      }
    }
    ParseResult result;
    result.name = entry_.name;
    result.command.emplace();
    result.command->name = entry_.name;
    result.command->args = std::move(args_);
    result.command->handler = entry_.handler;
    return result;
  }

 private:
  std::string Usage() const {
    return "usage: " + CommandTable::UsageOf(entry_) + entry_.usage_note;
  }
  // An error about one value, followed by the usage it broke.
  ParseResult WithUsage(const std::string& error) const {
    return Error(entry_.name,
                 error + " (usage: " + CommandTable::UsageOf(entry_) + ")");
  }

  // Returns an error, or nothing when the argument was read or left out.
  std::optional<ParseResult> ReadPositional(const ArgSpec& spec) {
    using Kind = ArgSpec::Kind;
    // An optional argument is left out only when the line ends here; otherwise it takes the next
    // word, whatever that looks like. Left out, it is not stored, and Has() tells the handler so.
    if (reader_.AtEnd() && spec.optional) {
      return std::nullopt;
    }
    switch (spec.kind) {
      case Kind::kWord:
        if (reader_.AtEnd()) {
          return Error(entry_.name, Usage());
        }
        args_.SetText(spec.name, std::string(reader_.NextWord()));
        return std::nullopt;
      case Kind::kWords:
        // Takes everything to the end of the line, which is why Add() allows nothing after a list.
        while (!reader_.AtEnd()) {
          args_.AppendToList(spec.name, std::string(reader_.NextWord()));
        }
        break;
      case Kind::kJsonPairs:
        while (!reader_.AtEnd()) {
          std::string key(reader_.NextWord());
          // The key is a plain word, the value may hold spaces: `a {"x": 1} b 2` gives two pairs,
          // a with an object and b with 2.
          const std::string_view json = reader_.NextJsonText();
          if (json.empty()) {
            return WithUsage("missing JSON value for key \"" + key + "\"");
          }
          auto parsed = base::JSONReader::ReadAndReturnValueWithError(json);
          if (!parsed.has_value()) {
            return Error(entry_.name, "bad JSON for key \"" + key +
                                          "\": " + parsed.error().ToString());
          }
          args_.AppendPair(spec.name, std::move(key),
                           std::move(parsed).value());
        }
        break;
      case Kind::kInteger: {
        const std::string_view text = reader_.NextWord();
        // Read as 64 bits and checked against the range before the cast to int, so 4294967297 is
        // refused instead of being cut down to 1. At the end of the line the word is empty, which
        // fails to convert and gives the usage too.
        int64_t value = 0;
        if (!base::StringToInt64(text, &value) || value < spec.min ||
            value > spec.max) {
          return Error(entry_.name, Usage());
        }
        args_.SetInt(spec.name, static_cast<int>(value));
        return std::nullopt;
      }
      case Kind::kUrl: {
        if (reader_.AtEnd()) {
          return WithUsage("missing URL");
        }
        std::string error;
        std::optional<std::string> url =
            CanonicalUrl(reader_.NextWord(), &error);
        if (!url) {
          return WithUsage(error);
        }
        args_.SetText(spec.name, std::move(*url));
        return std::nullopt;
      }
      case Kind::kFlag:
      case Kind::kChoice:
      case Kind::kUrlOption:
      case Kind::kOriginOption:
        NOTREACHED();
    }
    // The lists: one item at least, unless optional.
    if (!args_.Has(spec.name) && !spec.optional) {
      return Error(entry_.name, Usage());
    }
    return std::nullopt;
  }

  // One option or flag; `given` holds the options seen so far.
  std::optional<ParseResult> ReadNamed(
      std::set<std::string, std::less<>>& given) {
    using Kind = ArgSpec::Kind;
    const std::string_view word = reader_.NextWord();
    // Split at the first "=" only, so a value may hold more of them: "u=a?b=c" is option "u" with
    // value "a?b=c".
    const size_t equals = word.find('=');
    const std::string_view option = word.substr(0, equals);
    const std::string_view value = equals == std::string_view::npos
                                       ? std::string_view()
                                       : word.substr(equals + 1);
    const ArgSpec* spec = nullptr;
    for (const ArgSpec& candidate : entry_.args) {
      if (candidate.is_positional()) {
        continue;
      }
      const bool is_flag = candidate.kind == Kind::kFlag;
      // A flag must be the whole word and an option needs its "=", so "flag=1" and a bare option
      // name are both unknown arguments. "name=" does match, with an empty value for the kind's
      // own check to judge.
      if (is_flag
              ? word == candidate.name
              : option == candidate.name && equals != std::string_view::npos) {
        spec = &candidate;
        break;
      }
    }
    if (!spec) {
      return WithUsage("unknown argument \"" + std::string(word) + "\"");
    }
    // Returns before the check for duplicates: giving a flag twice is the same as giving it once.
    if (spec->kind == Kind::kFlag) {
      args_.SetFlag(spec->name);
      return std::nullopt;
    }
    // insert() reports whether the name was new, which marks the option as seen and detects the
    // second one in a single step.
    if (!spec->repeated && !given.insert(spec->name).second) {
      return WithUsage(spec->name + " given twice");
    }
    std::string text(value);
    switch (spec->kind) {
      case Kind::kChoice: {
        auto it = std::find(spec->choices.begin(), spec->choices.end(), text);
        if (it == spec->choices.end()) {
          return Error(entry_.name, "unknown " + spec->name + " \"" + text +
                                        "\" (expected one of " +
                                        base::JoinString(spec->choices, ", ") +
                                        ")");
        }
        // The index goes in beside the text that is stored below, so a handler can use either; the
        // order of `choices` is therefore part of what handlers see.
        args_.SetInt(spec->name, static_cast<int>(it - spec->choices.begin()));
        break;
      }
      case Kind::kUrlOption: {
        std::string error;
        std::optional<std::string> url = CanonicalUrl(value, &error);
        if (!url) {
          return WithUsage(spec->name + ": " + error);
        }
        text = std::move(*url);
        break;
      }
      case Kind::kOriginOption: {
        // Parsed only to check it: the user's own text is what gets stored. The host is asked for
        // separately because a URL such as about:blank is valid without one.
        const GURL origin(value);
        if (!origin.is_valid() || !origin.has_host()) {
          return WithUsage("invalid " + spec->name + " origin \"" + text +
                           "\"");
        }
        break;
      }
      // Positional kinds were passed over in the search and flags have returned already.
      default:
        NOTREACHED();
    }
    // Where the value goes depends on `repeated`: a handler reads a repeated option with
    // GetList(), even when it was given once, and a single one with GetText().
    if (spec->repeated) {
      args_.AppendToList(spec->name, std::move(text));
    } else {
      args_.SetText(spec->name, std::move(text));
    }
    return std::nullopt;
  }

  // Both are references to the caller's objects, so the parser must not outlive the call that made
  // it.
  const CommandEntry& entry_;
  LineReader& reader_;
  CommandArgs args_;
};

}  // namespace

CommandArgs::CommandArgs() = default;
CommandArgs::CommandArgs(CommandArgs&&) = default;
CommandArgs& CommandArgs::operator=(CommandArgs&&) = default;
CommandArgs::~CommandArgs() = default;

// Looks through the storage of every kind of value, so a handler can ask without knowing the
// argument's kind.
bool CommandArgs::Has(std::string_view name) const {
  return texts_.contains(name) || ints_.contains(name) ||
         flags_.contains(name) || lists_.contains(name) ||
         pairs_.contains(name);
}

// A missing argument reads as an empty string; use Has() where the difference matters. The static
// value keeps the returned reference good.
const std::string& CommandArgs::GetText(std::string_view name) const {
  static const std::string kNone;
  return FindOr(texts_, name, kNone);
}

// A missing number reads as 0, the same as a given 0 or a first choice.
int CommandArgs::GetInt(std::string_view name) const {
  auto it = ints_.find(name);
  return it == ints_.end() ? 0 : it->second;
}

bool CommandArgs::GetFlag(std::string_view name) const {
  return flags_.contains(name);
}

const std::vector<std::string>& CommandArgs::GetList(
    std::string_view name) const {
  static const std::vector<std::string> kNone;
  return FindOr(lists_, name, kNone);
}

const CommandArgs::KeyValues& CommandArgs::GetPairs(
    std::string_view name) const {
  static const KeyValues kNone;
  return FindOr(pairs_, name, kNone);
}

// Replaces an earlier value, which a given choice relies on to override the default that
// EntryParser stored first.
void CommandArgs::SetText(std::string_view name, std::string value) {
  texts_.insert_or_assign(std::string(name), std::move(value));
}

void CommandArgs::SetInt(std::string_view name, int value) {
  ints_.insert_or_assign(std::string(name), value);
}

void CommandArgs::SetFlag(std::string_view name) {
  flags_.emplace(name);
}

// The first item creates the list, so an argument with no items is absent rather than present and
// empty.
void CommandArgs::AppendToList(std::string_view name, std::string value) {
  lists_[std::string(name)].push_back(std::move(value));
}

// Pairs keep the order of the line, and a key given twice is kept twice.
void CommandArgs::AppendPair(std::string_view name,
                             std::string key,
                             base::Value value) {
  pairs_[std::string(name)].emplace_back(std::move(key), std::move(value));
}

// Decides whether an argument is found by its place or by its name. A new kind that is left out
// here counts as an option, so it must be sorted here as well as in the switches over kinds.
bool ArgSpec::is_positional() const {
  return kind == Kind::kWord || kind == Kind::kWords ||
         kind == Kind::kJsonPairs || kind == Kind::kInteger ||
         kind == Kind::kUrl;
}

namespace {

ArgSpec MakeSpec(ArgSpec::Kind kind, std::string name, std::string metavar) {
  ArgSpec spec;
  spec.kind = kind;
  spec.name = std::move(name);
  spec.metavar = std::move(metavar);
  return spec;
}

}  // namespace

ArgSpec WordArg(std::string name, std::string metavar) {
  return MakeSpec(ArgSpec::Kind::kWord, std::move(name), std::move(metavar));
}

ArgSpec WordsArg(std::string name, std::string metavar) {
  return MakeSpec(ArgSpec::Kind::kWords, std::move(name), std::move(metavar));
}

// The two words of the metavar stand for one item, which makes the usage "KEY JSON [KEY JSON
// ...]".
ArgSpec JsonPairsArg(std::string name) {
  return MakeSpec(ArgSpec::Kind::kJsonPairs, std::move(name), "KEY JSON");
}

// Both bounds are allowed values; being ints, they also guarantee that the value read fits one.
ArgSpec IntegerArg(std::string name, std::string metavar, int min, int max) {
  ArgSpec spec =
      MakeSpec(ArgSpec::Kind::kInteger, std::move(name), std::move(metavar));
  spec.min = min;
  spec.max = max;
  return spec;
}

ArgSpec UrlArg(std::string name) {
  return MakeSpec(ArgSpec::Kind::kUrl, std::move(name), "URL");
}

ArgSpec FlagArg(std::string name) {
  return MakeSpec(ArgSpec::Kind::kFlag, std::move(name), std::string());
}

// The first of `choices` is the default, and the list must not be empty.
ArgSpec ChoiceOption(std::string name,
                     std::string metavar,
                     std::vector<std::string> choices) {
  ArgSpec spec =
      MakeSpec(ArgSpec::Kind::kChoice, std::move(name), std::move(metavar));
  spec.choices = std::move(choices);
  return spec;
}

ArgSpec UrlOption(std::string name) {
  return MakeSpec(ArgSpec::Kind::kUrlOption, std::move(name), "URL");
}

ArgSpec OriginOption(std::string name) {
  return MakeSpec(ArgSpec::Kind::kOriginOption, std::move(name), "ORIGIN");
}

// Wraps a spec as it is built, as in Optional(WordArg(...)). It matters for positional arguments;
// options can be left out without it.
ArgSpec Optional(ArgSpec spec) {
  spec.optional = true;
  return spec;
}

// Lets an option be given many times and moves its values from the text to a list.
ArgSpec Repeated(ArgSpec spec) {
  spec.repeated = true;
  return spec;
}

Command::Command() = default;
Command::Command(Command&&) = default;
Command& Command::operator=(Command&&) = default;
Command::~Command() = default;

ParseResult::ParseResult() = default;
ParseResult::ParseResult(ParseResult&&) = default;
ParseResult& ParseResult::operator=(ParseResult&&) = default;
ParseResult::~ParseResult() = default;

CommandTable::CommandTable() = default;
CommandTable::~CommandTable() = default;

// Needed only for a group that wants other usage or error styles than the defaults, and must come
// before the group's first command.
void CommandTable::AddGroup(CommandGroup group) {
  CHECK(!group.word.empty() && group.word.find(' ') == std::string::npos)
      << "bad group word \"" << group.word << "\"";
  // Its first entry makes a group of the defaults.
  CHECK(!FindGroup(group.word))
      << "group \"" << group.word << "\" twice or after its commands";
  // Parse() looks for groups first, so a command of the same name could not be reached.
  CHECK(!Find(group.word)) << "\"" << group.word << "\" is a command";
  groups_.push_back(std::move(group));
}

// Takes a one-word command or a word and a verb, and stops the process on a grammar that the
// parser could not honour. The order of the calls is the order of the help and of the verbs in
// usages.
void CommandTable::Add(CommandEntry entry) {
  const std::string word = FirstWord(entry.name);
  const std::string verb = VerbOf(entry);
  // The last condition catches a trailing space: "quit " has the word "quit" and an empty verb,
  // but 4 characters are not the name's 5. "a b c" fails because its verb, "b c", holds a space.
  CHECK(!word.empty() && verb.find(' ') == std::string::npos &&
        (verb.empty() == (word.size() == entry.name.size())))
      << "a command is one word or a word and a verb: \"" << entry.name << "\"";
  CHECK(!Find(entry.name)) << "command \"" << entry.name << "\" twice";
  CHECK(entry.handler) << "command \"" << entry.name << "\" has no handler";
  if (verb.empty()) {
    CHECK(!FindGroup(word)) << "\"" << word << "\" is a group's word";
  } else {
    CHECK(!Find(word)) << "\"" << word << "\" is a command";
    // A group comes into being with its first verb, so plain groups need no AddGroup().
    if (!FindGroup(word)) {
      CommandGroup group;
      group.word = word;
      groups_.push_back(std::move(group));
    }
  }
  bool named_seen = false;
  bool rest_of_line_seen = false;
  bool optional_seen = false;
  for (const ArgSpec& spec : entry.args) {
    CHECK(!spec.name.empty()) << "\"" << entry.name << "\": unnamed argument";
    if (!spec.is_positional()) {
      named_seen = true;
      // The parser takes the first choice as the default, so there must be one, and it keeps one
      // index for each name, so the option cannot repeat.
      CHECK(spec.kind != ArgSpec::Kind::kChoice ||
            (!spec.choices.empty() && !spec.repeated))
          << "\"" << entry.name << "\": " << spec.name << " has no one value";
      continue;
    }
    // A positional element after the options, or after one that takes the
    // rest of the line, could never be reached; a required one after an
    // optional one would take the optional one's word.
    CHECK(!named_seen && !rest_of_line_seen)
        << "\"" << entry.name << "\": " << spec.name << " is unreachable";
    CHECK(spec.optional || !optional_seen)
        << "\"" << entry.name << "\": " << spec.name
        << " after an optional one";
    // Plain assignment is enough: a required argument after an optional one has just been refused,
    // so once true this stays true.
    optional_seen = spec.optional;
    CHECK(spec.kind != ArgSpec::Kind::kInteger || spec.min <= spec.max);
    rest_of_line_seen = spec.kind == ArgSpec::Kind::kWords ||
                        spec.kind == ArgSpec::Kind::kJsonPairs;
  }
  // The check in the loop sees only positional arguments; this one catches an option declared
  // after a list, which would take the option's words as its own items.
  CHECK(!rest_of_line_seen || !named_seen)
      << "\"" << entry.name << "\": options after the rest of the line";
  entries_.push_back(std::move(entry));
}

// A blank line or a comment gives `empty`, which is neither a command nor an error. The result
// holds copies, so it may outlive `line`.
ParseResult CommandTable::Parse(std::string_view line) const {
  const std::string_view trimmed =
      base::TrimWhitespaceASCII(line, base::TRIM_ALL);
  if (trimmed.empty() || trimmed.front() == '#') {
    ParseResult result;
    result.empty = true;
    return result;
  }
  LineReader reader(trimmed);
  const std::string_view word = reader.NextWord();
  // "cert verify h a.pem" finds the group "cert", takes "verify" as the verb, and leaves "h" and
  // "a.pem" for the entry's two arguments.
  if (const CommandGroup* group = FindGroup(word)) {
    return ParseVerb(*group, reader.NextWord(), reader);
  }
  // `word` holds no space, so this can match only one-word commands.
  if (const CommandEntry* entry = Find(word)) {
    return EntryParser(*entry, reader).Parse();
  }
  return Error(std::string(word), "unknown command \"" + std::string(word) +
                                      "\" (\"help\" lists the commands)");
}

ParseResult CommandTable::ParseVerb(const CommandGroup& group,
                                    std::string_view verb,
                                    LineReader& reader) const {
  // Collected while searching, for the error that lists what was expected; used only when no entry
  // matched.
  std::vector<std::string> verbs;
  for (const CommandEntry* entry : EntriesOf(group)) {
    if (VerbOf(*entry) == verb) {
      return EntryParser(*entry, reader).Parse();
    }
    verbs.push_back(VerbOf(*entry));
  }
  const std::string usage = "usage: " + GroupUsage(group);
  // The line was the group's word alone, so there is no wrong verb to quote and the plain usage is
  // the answer.
  if (verb.empty()) {
    return Error(group.word, usage);
  }
  const std::string unknown =
      "unknown " + group.word + " command \"" + std::string(verb) + "\" (";
  switch (group.unknown_verb) {
    case CommandGroup::UnknownVerb::kExpectedVerbs:
      return Error(group.word, unknown + "expected " + JoinWithOr(verbs) + ")");
    case CommandGroup::UnknownVerb::kUsage:
      return Error(group.word, unknown + usage + ")");
    case CommandGroup::UnknownVerb::kUsageOnly:
      return Error(group.word, usage);
  }
  NOTREACHED();
}

std::string CommandTable::GetHelpText() const {
  std::string help =
      "Commands, one a line (blank lines and lines starting with # are "
      "skipped):\n";
  for (const CommandEntry& entry : entries_) {
    // A command without help text still runs; it is just not listed.
    if (entry.help.empty()) {
      continue;
    }
    // An entry's own usage is used here only; error messages keep the one built from its
    // arguments.
    const std::string usage =
        entry.help_usage.empty() ? UsageOf(entry) : entry.help_usage;
    help += "  " + usage;
    if (usage.size() > kInlineUsageWidth) {
      // 41 spaces, the indent of 2 and the column of 39, put the text under that of the short
      // usages.
      help += "\n" + std::string(2 + kHelpTextColumn, ' ');
    } else {
      // A usage of 10 characters gets 29 spaces, so its text starts at column 41. From 38 to 40
      // characters it gets 2 and the text starts slightly further right; without this test a usage
      // of 40 would make the unsigned difference wrap to a huge count.
      help += std::string(usage.size() + 2 > kHelpTextColumn
                              ? 2
                              : kHelpTextColumn - usage.size(),
                          ' ');
    }
    help += entry.help + "\n";
  }
  return help;
}

// Matches the full name, so a grouped command is found by "word verb" and not by its verb. The
// result points at the table's own entry.
const CommandEntry* CommandTable::Find(std::string_view name) const {
  for (const CommandEntry& entry : entries_) {
    if (entry.name == name) {
      return &entry;
    }
  }
  return nullptr;
}

// static
std::string CommandTable::UsageOf(const CommandEntry& entry) {
  std::string usage = entry.name;
  for (const ArgSpec& spec : entry.args) {
    usage += ' ';
    usage += ArgUsage(spec);
  }
  return usage;
}

const CommandGroup* CommandTable::FindGroup(std::string_view word) const {
  for (const CommandGroup& group : groups_) {
    if (group.word == word) {
      return &group;
    }
  }
  return nullptr;
}

std::vector<const CommandEntry*> CommandTable::EntriesOf(
    const CommandGroup& group) const {
  std::vector<const CommandEntry*> entries;
  for (const CommandEntry& entry : entries_) {
    if (!VerbOf(entry).empty() && FirstWord(entry.name) == group.word) {
      entries.push_back(&entry);
    }
  }
  return entries;
}

// For commands "x a N" and "x b" the three styles give "x a N | b", "x a N | x b" and "x a|b ...".
std::string CommandTable::GroupUsage(const CommandGroup& group) const {
  std::vector<std::string> parts;
  for (const CommandEntry* entry : EntriesOf(group)) {
    switch (group.usage) {
      case CommandGroup::Usage::kVerbs:
        // Cuts off the group's word and the space after it, as the word is put once in front of
        // the joined list.
        parts.push_back(UsageOf(*entry).substr(group.word.size() + 1));
        break;
      case CommandGroup::Usage::kCommands:
        parts.push_back(UsageOf(*entry));
        break;
      case CommandGroup::Usage::kVerbList:
        parts.push_back(VerbOf(*entry));
        break;
    }
  }
  switch (group.usage) {
    case CommandGroup::Usage::kVerbs:
      return group.word + " " + base::JoinString(parts, " | ");
    case CommandGroup::Usage::kCommands:
      return base::JoinString(parts, " | ");
    case CommandGroup::Usage::kVerbList:
      return group.word + " " + base::JoinString(parts, "|") + " ...";
  }
  NOTREACHED();
}

}  // namespace zelk::shell
