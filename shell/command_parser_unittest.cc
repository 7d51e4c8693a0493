/*
 * Checks how typed lines become commands, errors and help text, without running a handler. The
 * first half parses lines through the session's real table, so a change to a shipped command's
 * words, limits or messages shows up here. The second half builds small tables of its own to pin
 * down what the table derives from its entries: group usages, error texts, help columns and the
 * entries it refuses. Most cases are rows of a line and its expected outcome, run in a loop that
 * names the row on failure.
 */
#include "shell/command_parser.h"

#include <string>

#include "base/json/json_reader.h"
#include "base/values.h"
#include "gmock/gmock.h"
#include "gtest/gtest.h"
#include "shell/browser_session.h"
#include "shell/command_areas.h"

namespace zelk::shell {
namespace {

using ::testing::HasSubstr;

// For literals known to be valid JSON: the result is dereferenced without a check, so a typing
// mistake in a test's JSON does not show up as an ordinary failed expectation.
base::Value Json(std::string_view text) {
  return *base::JSONReader::Read(text);
}

// The session's own table, so each case checks a real command.
ParseResult ParseCommand(std::string_view line) {
  return BrowserSession::Commands().Parse(line);
}

std::string GetHelpText() {
  return BrowserSession::Commands().GetHelpText();
}

TEST(CommandParserTest, SkipsBlankLinesAndComments) {
  // Tabs and a carriage return count as blank, so a line that still carries the CR of a CR LF
  // ending is skipped too. A comment may be indented.
  for (const char* line : {"", "   ", "\t\r", "# a comment", "   # indented"}) {
    SCOPED_TRACE(line);
    const ParseResult result = ParseCommand(line);
    // The three outcomes exclude each other: a skipped line sets empty and leaves both the command
    // and the error unset, so a caller can tell it from a refused line.
    EXPECT_TRUE(result.empty);
    EXPECT_FALSE(result.command);
    EXPECT_TRUE(result.error.empty());
  }
}

TEST(CommandParserTest, ParsesCommandsWithoutArguments) {
  // Spaces before, between and after the words carry no meaning: "  profile   incognito " yields
  // the name "profile incognito", with single spaces. "extension get" and "tab new" are here
  // because their one argument is optional.
  const struct {
    const char* line;
    const char* name;
  } kCases[] = {
      {"config", "config"},
      {"newtab", "newtab"},
      {"pinned", "pinned"},
      {"run", "run"},
      {"quit", "quit"},
      {"help", "help"},
      {"  profile   incognito ", "profile incognito"},
      {"accessor data", "accessor data"},
      {"extension get", "extension get"},
      {"tabs", "tabs"},
      {"tab new", "tab new"},
      {"page connect", "page connect"},
      {"page state", "page state"},
      {"network offline", "network offline"},
      {"network  online", "network online"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.line);
    const ParseResult result = ParseCommand(c.line);
    // This has to be an ASSERT, since the next lines dereference the command. Streaming the error
    // shows why the line was refused.
    ASSERT_TRUE(result.command) << result.error;
    EXPECT_EQ(result.command->name, c.name);
    EXPECT_EQ(result.name, c.name);
    // The command runs the handler of its own entry.
    const CommandEntry* entry = BrowserSession::Commands().Find(c.name);
    ASSERT_TRUE(entry);
    EXPECT_EQ(result.command->handler, entry->handler);
  }
}

// The two raw strings join into one line with four pairs. The first value runs to the brace that
// closes the outer object: the "}" inside the inner string must not count as a closing bracket,
// and the spaces in "a b@c" must not end the value. A scan that ignored strings would cut the
// value short and take the rest for the next key.
TEST(CommandParserTest, ExtensionSetTakesJsonValuesWithSpaces) {
  const ParseResult result = ParseCommand(
      R"(extension set loginDetails {"email": "a b@c", "n": [1, {"x": "}"}]})"
      R"(  connected true homePageUrl "https://intra.example/ a"  n -1.5)");
  ASSERT_TRUE(result.command) << result.error;
  EXPECT_EQ(result.command->name, "extension set");
  const CommandArgs::KeyValues& values =
      result.command->args.GetPairs("values");
  // Stops before the indexing below, which would read past the end if a value had been split or
  // swallowed.
  ASSERT_EQ(values.size(), 4u);
  EXPECT_EQ(values[0].first, "loginDetails");
  EXPECT_EQ(values[0].second,
            Json(R"({"email": "a b@c", "n": [1, {"x": "}"}]})"));
  EXPECT_EQ(values[1].first, "connected");
  EXPECT_EQ(values[1].second, base::Value(true));
  EXPECT_EQ(values[2].first, "homePageUrl");
  EXPECT_EQ(values[2].second, base::Value("https://intra.example/ a"));
  // A bare number ends at the end of the line as well as at a space, and the minus sign and
  // fraction are kept.
  EXPECT_EQ(values[3].second, base::Value(-1.5));
}

// In the raw string the backslashes reach the parser as typed, so the value holds escaped quotes
// that must not end it. The "[" inside the string must not open an array either, or "other null"
// would be swallowed by the first value.
TEST(CommandParserTest, ExtensionSetKeepsEscapedQuotesInsideStrings) {
  const ParseResult result =
      ParseCommand(R"(extension set user "say \"hi\" [" other null)");
  ASSERT_TRUE(result.command) << result.error;
  const CommandArgs::KeyValues& values =
      result.command->args.GetPairs("values");
  ASSERT_EQ(values.size(), 2u);
  EXPECT_EQ(values[0].second, base::Value("say \"hi\" ["));
  EXPECT_EQ(values[1].first, "other");
  // A JSON null is a value like the others: the pair is present and holds a none value, and is not
  // reported as a missing value.
  EXPECT_TRUE(values[1].second.is_none());
}

TEST(CommandParserTest, KeysOfRemoveGetAndAccessor) {
  // "remove" takes one or more keys and stores them as a list under "keys", while "get" and
  // "accessor value" take a single word stored as text under "key". A handler must use the
  // matching getter and name.
  ParseResult result = ParseCommand("extension remove connected homePageUrl");
  ASSERT_TRUE(result.command) << result.error;
  EXPECT_THAT(result.command->args.GetList("keys"),
              ::testing::ElementsAre("connected", "homePageUrl"));

  result = ParseCommand("extension get homePageUrl");
  ASSERT_TRUE(result.command) << result.error;
  EXPECT_EQ(result.command->args.GetText("key"), "homePageUrl");
  result = ParseCommand("extension get");
  ASSERT_TRUE(result.command) << result.error;
  // GetText would return an empty string here, so Has is the way to tell that no key was given.
  EXPECT_FALSE(result.command->args.Has("key"));

  result = ParseCommand("accessor value connected");
  ASSERT_TRUE(result.command) << result.error;
  EXPECT_EQ(result.command->name, "accessor value");
  EXPECT_EQ(result.command->args.GetText("key"), "connected");
}

TEST(CommandParserTest, ProfileNamesAndWaits) {
  // Letters of both cases, digits, "-", "." and "_" are accepted in a profile name, and the name
  // is kept as typed.
  ParseResult result = ParseCommand("profile new Work-2.b_c");
  ASSERT_TRUE(result.command) << result.error;
  EXPECT_EQ(result.command->name, "profile new");
  EXPECT_EQ(result.command->args.GetText("name"), "Work-2.b_c");

  result = ParseCommand("profile use Default");
  ASSERT_TRUE(result.command) << result.error;
  EXPECT_EQ(result.command->name, "profile use");
  EXPECT_EQ(result.command->args.GetText("name"), "Default");

  result = ParseCommand("wait 250");
  ASSERT_TRUE(result.command) << result.error;
  EXPECT_EQ(result.command->args.GetInt("ms"), 250);
  // The upper bound is inclusive: 600000 parses, while 600001 is refused among the bad lines
  // below.
  result = ParseCommand("wait 600000");
  ASSERT_TRUE(result.command) << result.error;
  EXPECT_EQ(result.command->args.GetInt("ms"), 600000);
  result = ParseCommand("wait 0");
  ASSERT_TRUE(result.command) << result.error;
  // GetInt also returns 0 for an argument that was not given, so Has proves that this 0 came from
  // the line.
  EXPECT_TRUE(result.command->args.Has("ms"));
  EXPECT_EQ(result.command->args.GetInt("ms"), 0);
}

// Each bad line names what is wrong and, where it could tell, the command.
TEST(CommandParserTest, RefusesBadLinesWithAClearError) {
  // The name shows how far the line was recognised. In "extension put a 1" the verb is unknown, so
  // the name stays "extension"; in "extension set" both words are known, so it is the full name
  // although the pairs are missing. Among the edge cases, "Config" fails because words are
  // case-sensitive, "{}x" because text clings to the JSON value, "\xff" because it is not valid
  // UTF-8, and the twenty-digit wait because it does not fit an int and must be refused instead of
  // wrapping round.
  const struct {
    const char* line;
    const char* name;
    const char* error_part;
  } kCases[] = {
      {"frobnicate", "frobnicate", "unknown command \"frobnicate\""},
      {"Config", "Config", "unknown command"},
      {"config now", "config", "takes no arguments"},
      {"quit please", "quit", "takes no arguments"},
      {"extension", "extension", "usage: extension set|remove|get"},
      {"extension put a 1", "extension", "unknown extension command \"put\""},
      {"extension set", "extension set", "usage: extension set KEY JSON"},
      {"extension set connected", "extension set",
       "missing JSON value for key \"connected\""},
      {"extension set connected tru", "extension set",
       "bad JSON for key \"connected\""},
      {"extension set a {\"b\": 1", "extension set", "bad JSON for key \"a\""},
      {"extension set a {}x", "extension set", "bad JSON for key \"a\""},
      {"extension set a 1 b", "extension set",
       "missing JSON value for key \"b\""},
      {"extension set a 'single'", "extension set", "bad JSON"},
      {"extension set a \"\xff\"", "extension set", "bad JSON"},
      {"extension remove", "extension remove", "usage: extension remove KEY"},
      {"extension get a b", "extension get", "usage: extension get [KEY]"},
      {"profile", "profile", "usage: profile new NAME"},
      {"profile delete x", "profile", "unknown profile command \"delete\""},
      {"profile new", "profile new", "usage: profile new NAME"},
      {"profile new a b", "profile new", "usage: profile new NAME"},
      {"profile new ../escape", "profile new", "invalid profile name"},
      {"profile use ..", "profile use", "invalid profile name"},
      {"profile use a/b", "profile use", "invalid profile name"},
      {"profile new /tmp", "profile new", "invalid profile name"},
      {"profile incognito now", "profile incognito", "takes no arguments"},
      {"accessor", "accessor", "usage: accessor value KEY"},
      {"accessor value", "accessor value", "usage: accessor value KEY"},
      {"accessor data x", "accessor data", "takes no arguments"},
      {"wait", "wait", "usage: wait MS"},
      {"wait -1", "wait", "usage: wait MS"},
      {"wait 1.5", "wait", "usage: wait MS"},
      {"wait 600001", "wait", "usage: wait MS"},
      {"wait 99999999999999999999", "wait", "usage: wait MS"},
      {"wait 5 6", "wait", "usage: wait MS"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.line);
    const ParseResult result = ParseCommand(c.line);
    // A skipped line has no command either, so this check keeps a bad line from passing as a blank
    // one.
    EXPECT_FALSE(result.empty);
    EXPECT_FALSE(result.command);
    EXPECT_EQ(result.name, c.name);
    // Only a part of each message is compared, so its wording may grow around that part. The exact
    // texts are pinned on the small table further down.
    EXPECT_THAT(result.error, HasSubstr(c.error_part));
  }
}

TEST(CommandParserTest, ProfileNameRules) {
  for (const char* name : {"Default", "Profile 1", "", ".", "..", "a/b", "a\\b",
                           "x\ny", ".hidden"}) {
    SCOPED_TRACE(name);
    const std::string text(name);
    // The comparison goes through std::string because name is a char pointer, and == on two
    // pointers would compare addresses. A leading dot alone is allowed, as in ".hidden"; "." and
    // ".." are not, nor are names with a space, a slash, a backslash or a newline.
    const bool expected = text == "Default" || text == ".hidden";
    EXPECT_EQ(IsValidProfileName(text), expected);
  }
  // The length limit is 64 characters, inclusive.
  EXPECT_TRUE(IsValidProfileName(std::string(64, 'a')));
  EXPECT_FALSE(IsValidProfileName(std::string(65, 'a')));
}

TEST(CommandParserTest, TabCommandsTakeAUrlOrAnIndex) {
  ParseResult result = ParseCommand("tab new HTTPS://Example.COM");
  ASSERT_TRUE(result.command) << result.error;
  EXPECT_EQ(result.command->args.GetText("url"), "https://example.com/");

  const struct {
    const char* line;
    const char* name;
    int index;
  } kCases[] = {
      {"tab select 0", "tab select", 0},
      {"tab hide 3", "tab hide", 3},
      {"tab show 12", "tab show", 12},
      {"tab close 999", "tab close", 999},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.line);
    result = ParseCommand(c.line);
    ASSERT_TRUE(result.command) << result.error;
    EXPECT_EQ(result.command->name, c.name);
    // The four verbs store their index under the same name, "tab". 999 is the highest index the
    // grammar takes; 1000 is refused in a later test.
    EXPECT_EQ(result.command->args.GetInt("tab"), c.index);
  }
}

TEST(CommandParserTest, BubbleActionsWindowCloseAndLocalState) {
  // The -1 can stand for "none given" because the grammar itself refuses negative numbers, as
  // "window close -1" shows below.
  const struct {
    const char* line;
    const char* name;
    const char* action;  // Null: none given.
    int window;          // -1: none given.
  } kAccepted[] = {
      {"bubble", "bubble", nullptr, -1},
      {"bubble ok", "bubble", "ok", -1},
      {"bubble  cancel ", "bubble", "cancel", -1},
      {"bubble deactivate", "bubble", "deactivate", -1},
      {"window close 0", "window close", nullptr, 0},
      {"window close 999", "window close", nullptr, 999},
      {"localstate", "localstate", nullptr, -1},
  };
  for (const auto& c : kAccepted) {
    SCOPED_TRACE(c.line);
    const ParseResult result = ParseCommand(c.line);
    ASSERT_TRUE(result.command) << result.error;
    EXPECT_EQ(result.command->name, c.name);
    EXPECT_EQ(result.command->args.Has("action"), c.action != nullptr);
    // The guard is needed because GetText returns a std::string, which must not be compared with a
    // null pointer.
    if (c.action) {
      EXPECT_EQ(result.command->args.GetText("action"), c.action);
    }
    EXPECT_EQ(result.command->args.Has("window"), c.window >= 0);
    // Without the guard a row with no window would compare its -1 with the 0 that GetInt returns
    // for an argument not given.
    if (c.window >= 0) {
      EXPECT_EQ(result.command->args.GetInt("window"), c.window);
    }
  }

  // The rows fail at different stages. "bubble OK" has the right shape but names no known action,
  // as actions are case-sensitive; "bubble ok now" has a word too many and gets the usage; "window
  // shut 0" fails at the verb, so its name is just "window".
  const struct {
    const char* line;
    const char* name;
    const char* error_part;
  } kRefused[] = {
      {"bubble OK", "bubble", "unknown bubble action \"OK\""},
      {"bubble close", "bubble", "expected ok, cancel or deactivate"},
      {"bubble ok now", "bubble", "usage: bubble [ACTION]"},
      {"window close", "window close", "usage: window close N"},
      {"window close x", "window close", "usage: window close N"},
      {"window close -1", "window close", "usage: window close N"},
      {"window close 1000", "window close", "usage: window close N"},
      {"window shut 0", "window", "unknown window command \"shut\""},
      {"localstate zelk.update_version", "localstate", "takes no arguments"},
  };
  for (const auto& c : kRefused) {
    SCOPED_TRACE(c.line);
    const ParseResult result = ParseCommand(c.line);
    EXPECT_FALSE(result.command);
    EXPECT_EQ(result.name, c.name);
    EXPECT_THAT(result.error, HasSubstr(c.error_part));
  }

  // The help spells out the three bubble actions, while the error above says "bubble [ACTION]".
  // The two texts differ on purpose in the table, so a new action has to be added to the help text
  // as well.
  const std::string help = GetHelpText();
  for (const char* usage :
       {"bubble [ok | cancel | deactivate]", "window close N", "localstate"}) {
    EXPECT_THAT(help, HasSubstr(usage));
  }
}

TEST(CommandParserTest, NavigateTakesItsOptionsInAnyOrder) {
  ParseResult result = ParseCommand("navigate https://example.com/a");
  ASSERT_TRUE(result.command) << result.error;
  // A pointer, not a reference, so that it can be aimed at the next command once result is
  // assigned again.
  const CommandArgs* args = &result.command->args;
  EXPECT_EQ(args->GetText("url"), "https://example.com/a");
  // A choice is stored twice, as its index and as its word. The index 0 would also come back for
  // an argument that is not there; the text "link" proves that the default, the first choice, was
  // really filled in.
  EXPECT_EQ(args->GetInt("transition"), 0);
  EXPECT_EQ(args->GetText("transition"), "link");
  EXPECT_FALSE(args->GetFlag("gesture"));
  EXPECT_FALSE(args->Has("initiator"));
  EXPECT_TRUE(args->GetList("redirect").empty());

  // The two redirects stand apart with other options between them, yet must come out in the order
  // given. The initiator keeps its spelling, with no "/" added, whereas a URL would be made
  // canonical.
  result = ParseCommand(
      "navigate http://a.example/ redirect=https://b.example/x gesture "
      "transition=auto_toplevel initiator=chrome://zelk-internet-blocked "
      "redirect=https://c.example/");
  ASSERT_TRUE(result.command) << result.error;
  args = &result.command->args;
  // The number is the position of the word in the entry's choices, counted from 0.
  EXPECT_EQ(args->GetInt("transition"), 6);
  EXPECT_EQ(args->GetText("transition"), "auto_toplevel");
  EXPECT_TRUE(args->GetFlag("gesture"));
  EXPECT_EQ(args->GetText("initiator"), "chrome://zelk-internet-blocked");
  EXPECT_THAT(
      args->GetList("redirect"),
      ::testing::ElementsAre("https://b.example/x", "https://c.example/"));

  // Each name stands for the platform's value of that core transition.
  for (const auto& [name, value] :
       std::vector<std::pair<std::string, int>>{{"typed", 1},
                                                {"auto_bookmark", 2},
                                                {"generated", 5},
                                                {"form_submit", 7},
                                                {"reload", 8},
                                                {"keyword_generated", 10}}) {
    // As the value is an index, inserting, removing or moving a choice renumbers those after it.
    // With "typed" at 1 and "keyword_generated" at 10, these rows fail when the list no longer
    // lines up with the platform's numbers.
    result = ParseCommand("navigate https://e.example/ transition=" + name);
    ASSERT_TRUE(result.command) << result.error;
    EXPECT_EQ(result.command->args.GetInt("transition"), value) << name;
  }
}

TEST(CommandParserTest, RefusesBadTabNavigateAndPageArguments) {
  // Options are matched strictly. "gestures" is not the flag "gesture", "transition" without "="
  // is an unknown argument, and "transition=" is an option with an unknown value. A second
  // transition is refused because, unlike redirect, it is not repeatable. "data:text/plain,x" is a
  // valid URL but has no host, so it cannot be an origin. A missing URL has its own message, where
  // a missing index just gets the usage.
  const struct {
    const char* line;
    const char* name;
    const char* error;
  } kCases[] = {
      {"tab", "tab", "usage: tab new"},
      {"tab open", "tab", "unknown tab command \"open\""},
      {"tab new not-a-url", "tab new", "invalid URL \"not-a-url\""},
      {"tab new https://a.example/ more", "tab new", "usage: tab new [URL]"},
      {"tab select", "tab select", "usage: tab select N"},
      {"tab select -1", "tab select", "usage: tab select N"},
      {"tab close 1000", "tab close", "usage: tab close N"},
      {"tab hide x", "tab hide", "usage: tab hide N"},
      {"tab show 1 2", "tab show", "usage: tab show N"},
      {"tabs 1", "tabs", "takes no arguments"},
      {"navigate", "navigate", "missing URL"},
      {"navigate example", "navigate", "invalid URL \"example\""},
      {"navigate https://a.example/ transition=typo", "navigate",
       "unknown transition \"typo\""},
      {"navigate https://a.example/ transition=", "navigate",
       "unknown transition \"\""},
      {"navigate https://a.example/ transition=link transition=typed",
       "navigate", "transition given twice"},
      {"navigate https://a.example/ redirect=::", "navigate",
       "redirect: invalid URL"},
      {"navigate https://a.example/ initiator=nohost", "navigate",
       "invalid initiator origin"},
      {"navigate https://a.example/ initiator=data:text/plain,x", "navigate",
       "invalid initiator origin"},
      {"navigate https://a.example/ gestures", "navigate",
       "unknown argument \"gestures\""},
      {"navigate https://a.example/ transition", "navigate",
       "unknown argument \"transition\""},
      {"page", "page", "usage: page connect | page state"},
      {"page click", "page", "unknown page command \"click\""},
      {"page connect now", "page connect", "takes no arguments"},
      {"page source a.js b.js", "page source", "one path"},
      {"network down", "network", "unknown network command \"down\""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.line);
    const ParseResult result = ParseCommand(c.line);
    EXPECT_FALSE(result.empty);
    // The name and error below mean something only for a refused line, so a line that parses ends
    // the test here.
    ASSERT_FALSE(result.command);
    EXPECT_EQ(result.name, c.name);
    EXPECT_THAT(result.error, HasSubstr(c.error));
  }
}

TEST(CommandParserTest, HelpListsEveryCommand) {
  // Entries such as "select N" stand without "tab" because one help line may cover several
  // commands and give their shared word once.
  const std::string help = GetHelpText();
  for (const char* command : {"extension set KEY JSON",
                              "extension remove KEY",
                              "extension get [KEY]",
                              "config",
                              "newtab",
                              "pinned",
                              "profile new NAME",
                              "profile use NAME",
                              "profile incognito",
                              "accessor value KEY",
                              "accessor data",
                              "run",
                              "wait MS",
                              "tab new [URL]",
                              "select N",
                              "hide N",
                              "show N",
                              "close N",
                              "tabs",
                              "navigate URL",
                              "page connect",
                              "page state",
                              "page source [PATH]",
                              "network offline",
                              "network online",
                              "settings open [SUBPAGE]",
                              "settings send MESSAGE JSON_ARGS",
                              "settings source [PATH]",
                              "settings close",
                              "version",
                              "command N",
                              "quit"}) {
    EXPECT_THAT(help, HasSubstr(command));
  }
  // Every line the help names parses (with sample arguments).
  for (const char* line :
       {"extension set k 1",
        "extension remove k",
        "extension get",
        "profile new P",
        "profile use P",
        "accessor value k",
        "wait 1",
        "tab new",
        "tab select 0",
        "tab hide 0",
        "tab show 0",
        "tab close 0",
        "page source strings.js",
        "settings open",
        "settings open support",
        "settings send getZelkSupportInfo [\"cb\"]",
        "settings send validateDevToolsPassword [\"cb\", \"a b\"]",
        "settings close",
        "version",
        "command 56000",
        "navigate https://a.example/ transition=typed gesture "
        "initiator=https://b.example redirect=https://c.example/"}) {
    // The samples cover JSON arguments that hold a space, as in ["cb", "a b"], and a navigate line
    // with each of its options. When a command's grammar changes, its sample here has to change
    // with it.
    EXPECT_TRUE(ParseCommand(line).command) << line;
  }
}

// Fills the handler field, since the table stops the program on an entry without one. These tests
// parse lines but never call the handler.
void DoNothing(BrowserSession&, const Command&) {}

// A small table of each group style and argument kind, apart from the
// session's commands.
class CommandTableTest : public ::testing::Test {
 protected:
  // The order of the calls matters twice. A group must be added before the first entry of its
  // word, and entries appear in usages, errors and help in the order they are added.
  CommandTableTest() {
    // No group is added for "menu", so it gets the default styles: its usage lists the verbs after
    // a single "menu", and an unknown verb is answered with the expected ones.
    table_.Add({.name = "menu open",
                .args = {IntegerArg("item", "N", 1, 9)},
                .usage_note = " (1 to 9)",
                .help = "opens the item N",
                .handler = &DoNothing});
    // This entry and the next have no help text, so they get no help line, but they still count as
    // verbs in the group's usage and errors.
    table_.Add({.name = "menu close", .handler = &DoNothing});
    table_.Add({.name = "menu list", .handler = &DoNothing});
    // With these styles the usage repeats the word for each command ("log show ... | log clear"),
    // and an unknown verb is quoted together with that usage.
    table_.AddGroup({.word = "log",
                     .usage = CommandGroup::Usage::kCommands,
                     .unknown_verb = CommandGroup::UnknownVerb::kUsage});
    // The help_usage text replaces the left column of the help only. Errors keep the usage derived
    // from the grammar, "log show [FILE [FILE ...]]".
    table_.Add({.name = "log show",
                .args = {Optional(WordsArg("files", "FILE"))},
                .help_usage = "log show [FILE ...] | log clear",
                .help = "shows or clears the log",
                .handler = &DoNothing});
    table_.Add({.name = "log clear", .handler = &DoNothing});
    // Here the usage is just the verbs joined by "|", and an unknown verb gets the same answer as
    // no verb at all: "usage: cert add|drop ...".
    table_.AddGroup({.word = "cert",
                     .usage = CommandGroup::Usage::kVerbList,
                     .unknown_verb = CommandGroup::UnknownVerb::kUsageOnly});
    // The URL is positional and has to come before the flag and the option. Repeated is what adds
    // the "..." after "[for=ORIGIN]" in the usage and makes the values a list.
    table_.Add({.name = "cert add",
                .args = {UrlArg("url"), FlagArg("trusted"),
                         Repeated(OriginOption("for"))},
                .help = "adds the certificate at URL",
                .handler = &DoNothing});
    // Designated initializers must follow the order in which CommandEntry declares its fields, so
    // validate has to stand before help and handler. The lambda captures nothing, which lets it
    // convert to the plain function pointer the field holds.
    table_.Add({.name = "cert drop",
                .args = {WordArg("id", "ID")},
                .validate =
                    [](const CommandArgs& args) {
                      // An empty string accepts the arguments; other text becomes the error as it
                      // stands, with no usage added. "cert drop a b" never gets this far, as the
                      // grammar has already refused it.
                      return args.GetText("id") == "root"
                                 ? std::string("the root stays")
                                 : std::string();
                    },
                .help = "drops the certificate ID",
                .handler = &DoNothing});
    // An empty help text is the same as none, so "status" parses but is missing from the help.
    table_.Add({.name = "status", .help = "", .handler = &DoNothing});
  }

  CommandTable table_;
};

TEST_F(CommandTableTest, DerivesErrorsFromTheEntries) {
  // The usage note belongs to a command's own errors: "menu open" is told "(1 to 9)", while the
  // usage for "menu" alone leaves it out. "trusted=1" is refused because a flag is a bare word,
  // and "stat" because a prefix of "status" is not enough.
  const struct {
    const char* line;
    const char* name;
    const char* error;
  } kCases[] = {
      {"menu", "menu", "usage: menu open N | close | list"},
      {"menu x", "menu",
       "unknown menu command \"x\" (expected open, close or list)"},
      {"log", "log", "usage: log show [FILE [FILE ...]] | log clear"},
      {"log x", "log",
       "unknown log command \"x\" (usage: log show [FILE [FILE ...]] | log "
       "clear)"},
      {"cert", "cert", "usage: cert add|drop ..."},
      {"cert x", "cert", "usage: cert add|drop ..."},
      {"menu open", "menu open", "usage: menu open N (1 to 9)"},
      {"menu open 10", "menu open", "usage: menu open N (1 to 9)"},
      {"menu close now", "menu close", "\"menu close\" takes no arguments"},
      {"cert add", "cert add",
       "missing URL (usage: cert add URL [trusted] [for=ORIGIN]...)"},
      {"cert add https://a.example/ trusted=1", "cert add",
       "unknown argument \"trusted=1\" (usage: cert add URL [trusted] "
       "[for=ORIGIN]...)"},
      {"cert add https://a.example/ for=x", "cert add",
       "invalid for origin \"x\" (usage: cert add URL [trusted] "
       "[for=ORIGIN]...)"},
      {"cert drop root", "cert drop", "the root stays"},
      {"cert drop a b", "cert drop", "usage: cert drop ID"},
      {"stat", "stat",
       "unknown command \"stat\" (\"help\" lists the commands)"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.line);
    const ParseResult result = table_.Parse(c.line);
    ASSERT_FALSE(result.command);
    EXPECT_EQ(result.name, c.name);
    // Compared in full, unlike the session's errors, so punctuation and spacing of the derived
    // texts are fixed here.
    EXPECT_EQ(result.error, c.error);
  }
}

TEST_F(CommandTableTest, OptionalListsRepeatedOptionsAndFlags) {
  ParseResult result = table_.Parse("log show");
  ASSERT_TRUE(result.command) << result.error;
  // An optional list that was not given is absent, not present and empty.
  EXPECT_FALSE(result.command->args.Has("files"));
  result = table_.Parse("log show a b");
  ASSERT_TRUE(result.command) << result.error;
  EXPECT_THAT(result.command->args.GetList("files"),
              ::testing::ElementsAre("a", "b"));

  result = table_.Parse(
      "cert add HTTPS://A.example for=https://b.example trusted "
      "for=https://c.example:8443");
  ASSERT_TRUE(result.command) << result.error;
  // The reference points into result, so result must not be assigned again while it is in use.
  const CommandArgs& args = result.command->args;
  EXPECT_EQ(args.GetText("url"), "https://a.example/");
  EXPECT_TRUE(args.GetFlag("trusted"));
  // Origins stay as written.
  EXPECT_THAT(
      args.GetList("for"),
      ::testing::ElementsAre("https://b.example", "https://c.example:8443"));
}

TEST_F(CommandTableTest, HelpKeepsItsColumns) {
  // Usages up to 40 characters share their line; one line may stand for
  // several commands; a command without help text has no line of its own.
  table_.Add({.name = "forty",
              .args = {WordArg("a", "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA")},
              .help = "fits",
              .handler = &DoNothing});
  // One letter more in the name makes this usage 41 characters, the first length that pushes the
  // help text to the next line.
  table_.Add({.name = "longer",
              .args = {WordArg("a", "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA")},
              .help = "gets a line of its own",
              .handler = &DoNothing});
  // Help text normally starts 39 characters after the two-space indent: "menu open N" has 11
  // characters and 28 spaces follow. At least two spaces are kept, so the 38 characters of "cert
  // add" and the 40 of "forty" move their text to the right instead. Lines without help text, such
  // as "menu close" and "status", do not appear.
  EXPECT_EQ(
      table_.GetHelpText(),
      "Commands, one a line (blank lines and lines starting with # are "
      "skipped):\n"
      "  menu open N                            opens the item N\n"
      "  log show [FILE ...] | log clear        shows or clears the log\n"
      "  cert add URL [trusted] [for=ORIGIN]...  adds the certificate at "
      "URL\n"
      "  cert drop ID                           drops the certificate ID\n"
      "  forty AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA  fits\n"
      "  longer AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA\n"
      "                                         gets a line of its own\n");
}

TEST(CommandTableDeathTest, RefusesMalformedEntries) {
  // Each row breaks one rule. The names play against the table built below, where "taken" is a
  // command and "group" a group's word; "free" clashes with neither, so those rows fail for their
  // handler or arguments alone. A positional element is unreachable after a flag, or after a list
  // that takes the rest of the line, and a required one may not follow an optional one.
  const struct {
    CommandEntry entry;
    const char* message;
  } kCases[] = {
      {{.name = "taken", .handler = &DoNothing}, "\"taken\" twice"},
      {{.name = "group", .handler = &DoNothing}, "is a group's word"},
      {{.name = "taken x", .handler = &DoNothing}, "\"taken\" is a command"},
      {{.name = "group a b", .handler = &DoNothing}, "a word and a verb"},
      {{.name = "free"}, "has no handler"},
      {{.name = "free",
        .args = {FlagArg("f"), WordArg("w", "W")},
        .handler = &DoNothing},
       "w is unreachable"},
      {{.name = "free",
        .args = {WordsArg("all", "W"), WordArg("w", "W")},
        .handler = &DoNothing},
       "w is unreachable"},
      {{.name = "free",
        .args = {Optional(WordArg("a", "A")), WordArg("b", "B")},
        .handler = &DoNothing},
       "b after an optional one"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.entry.name);
    // The statement runs in a child process, so the test itself survives. The message has to match
    // what the child prints, so dying in one of the two preparing calls would not pass. As this is
    // a macro, commas in the statement must stay inside parentheses, as they do in the Add calls.
    EXPECT_DEATH(
        {
          CommandTable table;
          table.Add({.name = "taken", .handler = &DoNothing});
          table.Add({.name = "group verb", .handler = &DoNothing});
          table.Add(c.entry);
        },
        c.message);
  }
  // Adding the first "group verb" settles the group's styles, so a later AddGroup for the same
  // word is refused instead of changing them.
  EXPECT_DEATH(
      {
        CommandTable table;
        table.Add({.name = "group verb", .handler = &DoNothing});
        table.AddGroup({.word = "group"});
      },
      "twice or after its commands");
}

}  // namespace
}  // namespace zelk::shell
