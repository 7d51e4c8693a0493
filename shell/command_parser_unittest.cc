#include "shell/command_parser.h"

#include <string>

#include "base/json/json_reader.h"
#include "base/values.h"
#include "gmock/gmock.h"
#include "gtest/gtest.h"

namespace zelk::shell {
namespace {

using ::testing::HasSubstr;

base::Value Json(std::string_view text) {
  return *base::JSONReader::Read(text);
}

TEST(CommandParserTest, SkipsBlankLinesAndComments) {
  for (const char* line : {"", "   ", "\t\r", "# a comment", "   # indented"}) {
    SCOPED_TRACE(line);
    const ParseResult result = ParseCommand(line);
    EXPECT_TRUE(result.empty);
    EXPECT_FALSE(result.command);
    EXPECT_TRUE(result.error.empty());
  }
}

TEST(CommandParserTest, ParsesCommandsWithoutArguments) {
  const struct {
    const char* line;
    CommandType type;
    const char* name;
  } kCases[] = {
      {"config", CommandType::kConfig, "config"},
      {"newtab", CommandType::kNewTab, "newtab"},
      {"pinned", CommandType::kPinned, "pinned"},
      {"run", CommandType::kRun, "run"},
      {"quit", CommandType::kQuit, "quit"},
      {"help", CommandType::kHelp, "help"},
      {"  profile   incognito ", CommandType::kProfileIncognito,
       "profile incognito"},
      {"accessor data", CommandType::kAccessorData, "accessor data"},
      {"extension get", CommandType::kExtensionGet, "extension get"},
      {"tabs", CommandType::kTabs, "tabs"},
      {"tab new", CommandType::kTabNew, "tab new"},
      {"page connect", CommandType::kPageConnect, "page connect"},
      {"page state", CommandType::kPageState, "page state"},
      {"network offline", CommandType::kNetworkOffline, "network offline"},
      {"network  online", CommandType::kNetworkOnline, "network online"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.line);
    const ParseResult result = ParseCommand(c.line);
    ASSERT_TRUE(result.command) << result.error;
    EXPECT_EQ(result.command->type, c.type);
    EXPECT_EQ(result.command->name, c.name);
    EXPECT_EQ(result.name, c.name);
  }
}

TEST(CommandParserTest, ExtensionSetTakesJsonValuesWithSpaces) {
  const ParseResult result = ParseCommand(
      R"(extension set loginDetails {"email": "a b@c", "n": [1, {"x": "}"}]})"
      R"(  connected true homePageUrl "https://intra.example/ a"  n -1.5)");
  ASSERT_TRUE(result.command) << result.error;
  const Command& command = *result.command;
  EXPECT_EQ(command.type, CommandType::kExtensionSet);
  ASSERT_EQ(command.values.size(), 4u);
  EXPECT_EQ(command.values[0].first, "loginDetails");
  EXPECT_EQ(command.values[0].second,
            Json(R"({"email": "a b@c", "n": [1, {"x": "}"}]})"));
  EXPECT_EQ(command.values[1].first, "connected");
  EXPECT_EQ(command.values[1].second, base::Value(true));
  EXPECT_EQ(command.values[2].first, "homePageUrl");
  EXPECT_EQ(command.values[2].second, base::Value("https://intra.example/ a"));
  EXPECT_EQ(command.values[3].second, base::Value(-1.5));
}

TEST(CommandParserTest, ExtensionSetKeepsEscapedQuotesInsideStrings) {
  const ParseResult result =
      ParseCommand(R"(extension set user "say \"hi\" [" other null)");
  ASSERT_TRUE(result.command) << result.error;
  ASSERT_EQ(result.command->values.size(), 2u);
  EXPECT_EQ(result.command->values[0].second, base::Value("say \"hi\" ["));
  EXPECT_EQ(result.command->values[1].first, "other");
  EXPECT_TRUE(result.command->values[1].second.is_none());
}

TEST(CommandParserTest, KeysOfRemoveGetAndAccessor) {
  ParseResult result = ParseCommand("extension remove connected homePageUrl");
  ASSERT_TRUE(result.command) << result.error;
  EXPECT_THAT(result.command->keys,
              ::testing::ElementsAre("connected", "homePageUrl"));

  result = ParseCommand("extension get homePageUrl");
  ASSERT_TRUE(result.command) << result.error;
  EXPECT_THAT(result.command->keys, ::testing::ElementsAre("homePageUrl"));

  result = ParseCommand("accessor value connected");
  ASSERT_TRUE(result.command) << result.error;
  EXPECT_EQ(result.command->type, CommandType::kAccessorValue);
  EXPECT_THAT(result.command->keys, ::testing::ElementsAre("connected"));
}

TEST(CommandParserTest, ProfileNamesAndWaits) {
  ParseResult result = ParseCommand("profile new Work-2.b_c");
  ASSERT_TRUE(result.command) << result.error;
  EXPECT_EQ(result.command->type, CommandType::kProfileNew);
  EXPECT_EQ(result.command->profile_name, "Work-2.b_c");

  result = ParseCommand("profile use Default");
  ASSERT_TRUE(result.command) << result.error;
  EXPECT_EQ(result.command->type, CommandType::kProfileUse);
  EXPECT_EQ(result.command->profile_name, "Default");

  result = ParseCommand("wait 250");
  ASSERT_TRUE(result.command) << result.error;
  EXPECT_EQ(result.command->wait_ms, 250);
  result = ParseCommand("wait 0");
  ASSERT_TRUE(result.command) << result.error;
  EXPECT_EQ(result.command->wait_ms, 0);
}

// Each bad line names what is wrong and, where it could tell, the command.
TEST(CommandParserTest, RefusesBadLinesWithAClearError) {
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
    EXPECT_FALSE(result.empty);
    EXPECT_FALSE(result.command);
    EXPECT_EQ(result.name, c.name);
    EXPECT_THAT(result.error, HasSubstr(c.error_part));
  }
}

TEST(CommandParserTest, ProfileNameRules) {
  for (const char* name : {"Default", "Profile 1", "", ".", "..", "a/b", "a\\b",
                           "x\ny", ".hidden"}) {
    SCOPED_TRACE(name);
    const std::string text(name);
    const bool expected = text == "Default" || text == ".hidden";
    EXPECT_EQ(IsValidProfileName(text), expected);
  }
  EXPECT_TRUE(IsValidProfileName(std::string(64, 'a')));
  EXPECT_FALSE(IsValidProfileName(std::string(65, 'a')));
}

TEST(CommandParserTest, TabCommandsTakeAUrlOrAnIndex) {
  ParseResult result = ParseCommand("tab new HTTPS://Example.COM");
  ASSERT_TRUE(result.command) << result.error;
  EXPECT_EQ(result.command->url, "https://example.com/");

  const struct {
    const char* line;
    CommandType type;
    int index;
  } kCases[] = {
      {"tab select 0", CommandType::kTabSelect, 0},
      {"tab hide 3", CommandType::kTabHide, 3},
      {"tab show 12", CommandType::kTabShow, 12},
      {"tab close 999", CommandType::kTabClose, 999},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.line);
    result = ParseCommand(c.line);
    ASSERT_TRUE(result.command) << result.error;
    EXPECT_EQ(result.command->type, c.type);
    EXPECT_EQ(result.command->tab_index, c.index);
  }
}

TEST(CommandParserTest, NavigateTakesItsOptionsInAnyOrder) {
  ParseResult result = ParseCommand("navigate https://example.com/a");
  ASSERT_TRUE(result.command) << result.error;
  EXPECT_EQ(result.command->url, "https://example.com/a");
  EXPECT_EQ(result.command->transition, 0);
  EXPECT_EQ(result.command->transition_name, "link");
  EXPECT_FALSE(result.command->has_user_gesture);
  EXPECT_TRUE(result.command->initiator.empty());
  EXPECT_TRUE(result.command->redirects.empty());

  result = ParseCommand(
      "navigate http://a.example/ redirect=https://b.example/x gesture "
      "transition=auto_toplevel initiator=chrome://zelk-internet-blocked "
      "redirect=https://c.example/");
  ASSERT_TRUE(result.command) << result.error;
  EXPECT_EQ(result.command->transition, 6);
  EXPECT_EQ(result.command->transition_name, "auto_toplevel");
  EXPECT_TRUE(result.command->has_user_gesture);
  EXPECT_EQ(result.command->initiator, "chrome://zelk-internet-blocked");
  EXPECT_THAT(result.command->redirects,
              ::testing::ElementsAre("https://b.example/x",
                                     "https://c.example/"));

  // Each name stands for the platform's value of that core transition.
  for (const auto& [name, value] :
       std::vector<std::pair<std::string, int>>{{"typed", 1},
                                                {"auto_bookmark", 2},
                                                {"generated", 5},
                                                {"form_submit", 7},
                                                {"reload", 8},
                                                {"keyword_generated", 10}}) {
    result = ParseCommand("navigate https://e.example/ transition=" + name);
    ASSERT_TRUE(result.command) << result.error;
    EXPECT_EQ(result.command->transition, value) << name;
  }
}

TEST(CommandParserTest, RefusesBadTabNavigateAndPageArguments) {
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
    ASSERT_FALSE(result.command);
    EXPECT_EQ(result.name, c.name);
    EXPECT_THAT(result.error, HasSubstr(c.error));
  }
}

TEST(CommandParserTest, HelpListsEveryCommand) {
  const std::string help = GetHelpText();
  for (const char* command :
       {"extension set KEY JSON", "extension remove KEY", "extension get [KEY]",
        "config", "newtab", "pinned", "profile new NAME", "profile use NAME",
        "profile incognito", "accessor value KEY", "accessor data", "run",
        "wait MS", "tab new [URL]", "select N", "hide N", "show N", "close N",
        "tabs", "navigate URL", "page connect", "page state",
        "page source [PATH]", "network offline", "network online", "quit"}) {
    EXPECT_THAT(help, HasSubstr(command));
  }
  // Every line the help names parses (with sample arguments).
  for (const char* line :
       {"extension set k 1", "extension remove k", "extension get",
        "profile new P", "profile use P", "accessor value k", "wait 1",
        "tab new", "tab select 0", "tab hide 0", "tab show 0", "tab close 0",
        "page source strings.js",
        "navigate https://a.example/ transition=typed gesture "
        "initiator=https://b.example redirect=https://c.example/"}) {
    EXPECT_TRUE(ParseCommand(line).command) << line;
  }
}

}  // namespace
}  // namespace zelk::shell
