#include "shell/command_parser.h"

#include <cstddef>

#include "base/json/json_reader.h"
#include "base/strings/string_number_conversions.h"
#include "base/strings/string_util.h"
#include "url/gurl.h"

namespace zelk::shell {
namespace {

constexpr size_t kMaxProfileNameLength = 64;

// Walks a line word by word; a JSON value counts as one word even when it
// holds spaces.
class LineReader {
 public:
  explicit LineReader(std::string_view line) : line_(line) {}

  bool AtEnd() {
    SkipSpaces();
    return pos_ >= line_.size();
  }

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
    if (first != '{' && first != '[' && first != '"') {
      return NextWord();
    }
    int depth = 0;
    bool in_string = false;
    bool escaped = false;
    for (; pos_ < line_.size(); ++pos_) {
      const char c = line_[pos_];
      if (in_string) {
        if (escaped) {
          escaped = false;
        } else if (c == '\\') {
          escaped = true;
        } else if (c == '"') {
          in_string = false;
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
  size_t pos_ = 0;
};

ParseResult Error(std::string name, std::string error) {
  ParseResult result;
  result.name = std::move(name);
  result.error = std::move(error);
  return result;
}

ParseResult Ok(Command command) {
  ParseResult result;
  result.name = command.name;
  result.command = std::move(command);
  return result;
}

Command MakeCommand(CommandType type, std::string name) {
  Command command;
  command.type = type;
  command.name = std::move(name);
  return command;
}

// Commands that take no arguments refuse extra words rather than ignoring
// what the user meant.
ParseResult NoArguments(LineReader& reader, Command command) {
  if (!reader.AtEnd()) {
    return Error(command.name, "\"" + command.name + "\" takes no arguments");
  }
  return Ok(std::move(command));
}

ParseResult ParseExtension(LineReader& reader) {
  const std::string_view verb = reader.NextWord();
  if (verb == "set") {
    Command command = MakeCommand(CommandType::kExtensionSet, "extension set");
    while (!reader.AtEnd()) {
      const std::string key(reader.NextWord());
      const std::string_view json = reader.NextJsonText();
      if (json.empty()) {
        return Error(command.name, "missing JSON value for key \"" + key +
                                       "\" (usage: extension set KEY JSON "
                                       "[KEY JSON ...])");
      }
      auto parsed = base::JSONReader::ReadAndReturnValueWithError(json);
      if (!parsed.has_value()) {
        return Error(command.name, "bad JSON for key \"" + key +
                                       "\": " + parsed.error().ToString());
      }
      command.values.emplace_back(key, std::move(parsed).value());
    }
    if (command.values.empty()) {
      return Error(command.name,
                   "usage: extension set KEY JSON [KEY JSON ...]");
    }
    return Ok(std::move(command));
  }
  if (verb == "remove") {
    Command command =
        MakeCommand(CommandType::kExtensionRemove, "extension remove");
    while (!reader.AtEnd()) {
      command.keys.emplace_back(reader.NextWord());
    }
    if (command.keys.empty()) {
      return Error(command.name, "usage: extension remove KEY [KEY ...]");
    }
    return Ok(std::move(command));
  }
  if (verb == "get") {
    Command command = MakeCommand(CommandType::kExtensionGet, "extension get");
    if (!reader.AtEnd()) {
      command.keys.emplace_back(reader.NextWord());
    }
    if (!reader.AtEnd()) {
      return Error(command.name, "usage: extension get [KEY]");
    }
    return Ok(std::move(command));
  }
  if (verb.empty()) {
    return Error("extension", "usage: extension set|remove|get ...");
  }
  return Error("extension", "unknown extension command \"" + std::string(verb) +
                                "\" (expected set, remove or get)");
}

ParseResult ParseProfile(LineReader& reader) {
  const std::string_view verb = reader.NextWord();
  if (verb == "incognito") {
    return NoArguments(reader, MakeCommand(CommandType::kProfileIncognito,
                                           "profile incognito"));
  }
  if (verb == "new" || verb == "use") {
    Command command = MakeCommand(
        verb == "new" ? CommandType::kProfileNew : CommandType::kProfileUse,
        "profile " + std::string(verb));
    const std::string_view name = reader.NextWord();
    if (name.empty() || !reader.AtEnd()) {
      return Error(command.name, "usage: " + command.name + " NAME");
    }
    if (!IsValidProfileName(name)) {
      return Error(command.name,
                   "invalid profile name \"" + std::string(name) +
                       "\" (letters, digits, '.', '_' and '-'; not \".\" or "
                       "\"..\"; at most 64 characters)");
    }
    command.profile_name = std::string(name);
    return Ok(std::move(command));
  }
  if (verb.empty()) {
    return Error("profile", "usage: profile new NAME | use NAME | incognito");
  }
  return Error("profile", "unknown profile command \"" + std::string(verb) +
                              "\" (expected new, use or incognito)");
}

ParseResult ParseAccessor(LineReader& reader) {
  const std::string_view verb = reader.NextWord();
  if (verb == "data") {
    return NoArguments(
        reader, MakeCommand(CommandType::kAccessorData, "accessor data"));
  }
  if (verb == "value") {
    Command command =
        MakeCommand(CommandType::kAccessorValue, "accessor value");
    const std::string_view key = reader.NextWord();
    if (key.empty() || !reader.AtEnd()) {
      return Error(command.name, "usage: accessor value KEY");
    }
    command.keys.emplace_back(key);
    return Ok(std::move(command));
  }
  return Error("accessor", "usage: accessor value KEY | accessor data");
}

ParseResult ParseWait(LineReader& reader) {
  Command command = MakeCommand(CommandType::kWait, "wait");
  const std::string_view text = reader.NextWord();
  int64_t ms = 0;
  if (text.empty() || !reader.AtEnd() || !base::StringToInt64(text, &ms) ||
      ms < 0 || ms > kMaxWaitMs) {
    return Error(command.name, "usage: wait MS (0 to " +
                                   base::NumberToString(kMaxWaitMs) +
                                   " milliseconds)");
  }
  command.wait_ms = ms;
  return Ok(std::move(command));
}

// A URL a tab can load: valid, canonical and of a scheme the browser knows
// how to show; the error says why otherwise.
std::optional<std::string> CanonicalUrl(std::string_view text,
                                        std::string* error) {
  const GURL url(text);
  if (!url.is_valid()) {
    *error = "invalid URL \"" + std::string(text) + "\"";
    return std::nullopt;
  }
  return url.spec();
}

ParseResult ParseTab(LineReader& reader) {
  const std::string verb(reader.NextWord());
  if (verb == "new") {
    Command command = MakeCommand(CommandType::kTabNew, "tab new");
    if (!reader.AtEnd()) {
      const std::string_view text = reader.NextWord();
      std::string error;
      std::optional<std::string> url = CanonicalUrl(text, &error);
      if (!url) {
        return Error(command.name, error + " (usage: tab new [URL])");
      }
      command.url = *url;
    }
    if (!reader.AtEnd()) {
      return Error(command.name, "usage: tab new [URL]");
    }
    return Ok(std::move(command));
  }
  const struct {
    const char* verb;
    CommandType type;
  } kIndexed[] = {
      {"select", CommandType::kTabSelect},
      {"hide", CommandType::kTabHide},
      {"show", CommandType::kTabShow},
      {"close", CommandType::kTabClose},
  };
  for (const auto& indexed : kIndexed) {
    if (verb != indexed.verb) {
      continue;
    }
    Command command = MakeCommand(indexed.type, "tab " + verb);
    const std::string_view text = reader.NextWord();
    int index = 0;
    if (text.empty() || !reader.AtEnd() || !base::StringToInt(text, &index) ||
        index < 0 || index > kMaxTabIndex) {
      return Error(command.name, "usage: " + command.name +
                                     " N (the tab's index as \"tabs\" "
                                     "lists it, from 0)");
    }
    command.tab_index = index;
    return Ok(std::move(command));
  }
  if (verb.empty()) {
    return Error("tab", "usage: tab new [URL] | select N | hide N | show N | "
                        "close N");
  }
  return Error("tab", "unknown tab command \"" + verb +
                          "\" (expected new, select, hide, show or close)");
}

ParseResult ParseNavigate(LineReader& reader) {
  Command command = MakeCommand(CommandType::kNavigate, "navigate");
  const std::string usage =
      " (usage: navigate URL [transition=NAME] [gesture] "
      "[initiator=ORIGIN] [redirect=URL]...)";
  const std::string_view url_text = reader.NextWord();
  if (url_text.empty()) {
    return Error(command.name, "missing URL" + usage);
  }
  std::string error;
  std::optional<std::string> url = CanonicalUrl(url_text, &error);
  if (!url) {
    return Error(command.name, error + usage);
  }
  command.url = *url;
  bool transition_given = false;
  while (!reader.AtEnd()) {
    const std::string_view word = reader.NextWord();
    if (word == "gesture") {
      command.has_user_gesture = true;
      continue;
    }
    const size_t equals = word.find('=');
    const std::string_view option = word.substr(0, equals);
    const std::string_view value =
        equals == std::string_view::npos ? std::string_view()
                                         : word.substr(equals + 1);
    if (option == "transition" && equals != std::string_view::npos) {
      if (transition_given) {
        return Error(command.name, "transition given twice" + usage);
      }
      transition_given = true;
      bool known = false;
      for (size_t i = 0; i < std::size(kTransitionNames); ++i) {
        if (value == kTransitionNames[i]) {
          command.transition = static_cast<int>(i);
          command.transition_name = kTransitionNames[i];
          known = true;
        }
      }
      if (!known) {
        std::string names;
        for (const char* name : kTransitionNames) {
          names += names.empty() ? name : std::string(", ") + name;
        }
        return Error(command.name, "unknown transition \"" +
                                       std::string(value) +
                                       "\" (expected one of " + names + ")");
      }
    } else if (option == "initiator" && equals != std::string_view::npos) {
      if (!command.initiator.empty()) {
        return Error(command.name, "initiator given twice" + usage);
      }
      const GURL origin(value);
      if (!origin.is_valid() || !origin.has_host()) {
        return Error(command.name, "invalid initiator origin \"" +
                                       std::string(value) + "\"" + usage);
      }
      command.initiator = std::string(value);
    } else if (option == "redirect" && equals != std::string_view::npos) {
      std::optional<std::string> redirect = CanonicalUrl(value, &error);
      if (!redirect) {
        return Error(command.name, "redirect: " + error + usage);
      }
      command.redirects.push_back(*redirect);
    } else {
      return Error(command.name,
                   "unknown argument \"" + std::string(word) + "\"" + usage);
    }
  }
  return Ok(std::move(command));
}

// "page connect", "network offline" and the like: a verb out of two.
ParseResult ParsePair(LineReader& reader,
                      const std::string& word,
                      const char* first,
                      CommandType first_type,
                      const char* second,
                      CommandType second_type) {
  const std::string verb(reader.NextWord());
  const std::string usage =
      "usage: " + word + " " + first + " | " + word + " " + second;
  if (verb == first || verb == second) {
    return NoArguments(
        reader, MakeCommand(verb == first ? first_type : second_type,
                            word + " " + verb));
  }
  if (verb.empty()) {
    return Error(word, usage);
  }
  return Error(word, "unknown " + word + " command \"" + verb + "\" (" +
                         usage + ")");
}

}  // namespace

Command::Command() = default;
Command::Command(Command&&) = default;
Command& Command::operator=(Command&&) = default;
Command::~Command() = default;

ParseResult::ParseResult() = default;
ParseResult::ParseResult(ParseResult&&) = default;
ParseResult& ParseResult::operator=(ParseResult&&) = default;
ParseResult::~ParseResult() = default;

ParseResult ParseCommand(std::string_view line) {
  const std::string_view trimmed =
      base::TrimWhitespaceASCII(line, base::TRIM_ALL);
  if (trimmed.empty() || trimmed.front() == '#') {
    ParseResult result;
    result.empty = true;
    return result;
  }
  LineReader reader(trimmed);
  const std::string_view word = reader.NextWord();
  if (word == "extension") {
    return ParseExtension(reader);
  }
  if (word == "profile") {
    return ParseProfile(reader);
  }
  if (word == "accessor") {
    return ParseAccessor(reader);
  }
  if (word == "wait") {
    return ParseWait(reader);
  }
  if (word == "tab") {
    return ParseTab(reader);
  }
  if (word == "tabs") {
    return NoArguments(reader, MakeCommand(CommandType::kTabs, "tabs"));
  }
  if (word == "navigate") {
    return ParseNavigate(reader);
  }
  if (word == "page") {
    if (LineReader rest = reader; rest.NextWord() == "source") {
      Command command = MakeCommand(CommandType::kPageSource, "page source");
      command.page_path = std::string(rest.NextWord());
      if (!rest.AtEnd()) {
        return Error(command.name, "usage: page source [PATH] (one path)");
      }
      return Ok(std::move(command));
    }
    return ParsePair(reader, "page", "connect", CommandType::kPageConnect,
                     "state", CommandType::kPageState);
  }
  if (word == "network") {
    return ParsePair(reader, "network", "offline",
                     CommandType::kNetworkOffline, "online",
                     CommandType::kNetworkOnline);
  }
  if (word == "config") {
    return NoArguments(reader, MakeCommand(CommandType::kConfig, "config"));
  }
  if (word == "newtab") {
    return NoArguments(reader, MakeCommand(CommandType::kNewTab, "newtab"));
  }
  if (word == "pinned") {
    return NoArguments(reader, MakeCommand(CommandType::kPinned, "pinned"));
  }
  if (word == "run") {
    return NoArguments(reader, MakeCommand(CommandType::kRun, "run"));
  }
  if (word == "quit") {
    return NoArguments(reader, MakeCommand(CommandType::kQuit, "quit"));
  }
  if (word == "help") {
    return NoArguments(reader, MakeCommand(CommandType::kHelp, "help"));
  }
  return Error(std::string(word), "unknown command \"" + std::string(word) +
                                      "\" (\"help\" lists the commands)");
}

bool IsValidProfileName(std::string_view name) {
  if (name.empty() || name.size() > kMaxProfileNameLength || name == "." ||
      name == "..") {
    return false;
  }
  for (const char c : name) {
    if (!base::IsAsciiAlpha(c) && !base::IsAsciiDigit(c) && c != '.' &&
        c != '_' && c != '-') {
      return false;
    }
  }
  return true;
}

std::string GetHelpText() {
  return "Commands, one a line (blank lines and lines starting with # are "
         "skipped):\n"
         "  extension set KEY JSON [KEY JSON ...]  the built-in extension "
         "writes the values into its local storage, in one change\n"
         "  extension remove KEY [KEY ...]         the built-in extension "
         "removes the keys from its local storage, in one change\n"
         "  extension get [KEY]                    the built-in extension "
         "reads its local storage (all of it, or one key)\n"
         "  config                                 the current profile's "
         "configuration: loaded, listening, extension data, policy booleans\n"
         "  newtab                                 the URL a new tab of the "
         "current profile resolves to\n"
         "  pinned                                 the stored pinned list, "
         "the pinned and force-pinned actions, the pin toggle\n"
         "  profile new NAME                       opens (creating if needed) "
         "the profile NAME and makes it the last used\n"
         "  profile use NAME                       switches to the existing "
         "profile NAME and makes it the last used\n"
         "  profile incognito                      opens the incognito profile "
         "of the current profile\n"
         "  accessor value KEY                     asks for the last-used "
         "profile's value of KEY from another thread\n"
         "  accessor data                          asks for the last-used "
         "profile's extension data from another thread\n"
         "  tab new [URL]                          opens a tab of the current "
         "profile (loading URL, typed) and selects it\n"
         "  tab select N | hide N | show N | close N  selects, hides, shows "
         "or closes the tab N (from 0)\n"
         "  tabs                                   each tab: URL, visibility, "
         "loading, blocked and its reloader's fields\n"
         "  navigate URL [transition=NAME] [gesture] [initiator=ORIGIN] "
         "[redirect=URL]...\n"
         "                                         loads URL in the selected "
         "tab (transition link by default; the server answers with the "
         "redirects in order), printing each throttle decision and the "
         "commit\n"
         "  page connect                           presses the blocked page's "
         "connect button in the selected tab\n"
         "  page state                             the selected tab's blocked "
         "page: its blocked URL and connection state\n"
         "  page source [PATH]                     what the blocked page's "
         "data source serves at PATH (the page itself without PATH): MIME "
         "type and Base64 bytes\n"
         "  network offline | network online       the device loses or gets "
         "back its network connection\n"
         "  run                                    runs the browser until it "
         "is idle\n"
         "  wait MS                                runs the browser for MS "
         "milliseconds\n"
         "  help                                   lists the commands\n"
         "  quit                                   shuts the browser down (as "
         "does the end of input)\n";
}

}  // namespace zelk::shell
