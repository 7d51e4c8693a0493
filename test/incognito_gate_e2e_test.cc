// Runs the built zelk_browser on scripted sessions and follows the incognito
// gate the way a user meets it: the new-incognito-window command refused, the
// "incognito" switch at start-up opening a normal window, the policy that
// forces incognito opening normal windows, and the session's window and
// preference commands refusing bad input.

#include <fcntl.h>
#include <unistd.h>

#include <string>
#include <utility>
#include <vector>

#include "base/files/file_path.h"
#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/json/json_reader.h"
#include "base/process/launch.h"
#include "base/process/process.h"
#include "base/strings/string_split.h"
#include "base/time/time.h"
#include "base/values.h"
#include "gmock/gmock.h"
#include "gtest/gtest.h"
#include "test/support/zelk_browser_run.h"

namespace {

using zelk::test::ShellRun;

using ::testing::HasSubstr;

constexpr char kWindowRefused[] =
    "Attempt to open incognito window blocked by zelk configuration";
constexpr char kProfileRefused[] =
    "Attempt to create primary incognito profile blocked by zelk "
    "configuration";
constexpr char kLaunchRefused[] =
    "Incognito mode disabled by policy, launching a normal browser session.";


// The enabled state `commands` printed for `id`.
std::optional<bool> CommandEnabled(const base::Value::Dict* result, int id) {
  if (!result || !result->FindList("commands")) {
    return std::nullopt;
  }
  for (const base::Value& entry : *result->FindList("commands")) {
    if (entry.GetDict().FindInt("id") == id) {
      return entry.GetDict().FindBool("enabled");
    }
  }
  return std::nullopt;
}

class IncognitoGateE2ETest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(temp_dir_.CreateUniqueTempDir());
    user_data_dir_ = temp_dir_.GetPath().Append("user data");
  }

  ShellRun RunShell(const std::string& script,
                    const std::vector<std::string>& extra_args = {}) {
    const std::string n = std::to_string(runs_++);
    const base::FilePath script_path =
        temp_dir_.GetPath().Append("session" + n + ".txt");
    EXPECT_TRUE(base::WriteFile(script_path, script));
    std::vector<std::string> args = {
        "--json", "--user-data-dir=" + user_data_dir_.value(),
        "--script=" + script_path.value()};
    args.insert(args.end(), extra_args.begin(), extra_args.end());
    ShellRun run = zelk::test::RunZelkBrowser(
        ZELK_BROWSER_PATH, args, temp_dir_.GetPath().Append("run" + n));
    run.log = zelk::test::ReadText(
        user_data_dir_.Append("logs").Append("zelk_browser.log"));
    return run;
  }

  base::ScopedTempDir temp_dir_;
  base::FilePath user_data_dir_;
  int runs_ = 0;
};

// With the profile's configuration, the window offers no incognito command
// and the command itself opens nothing, one WARNING each time; the link route
// and the incognito profile are refused too.
TEST_F(IncognitoGateE2ETest, NewIncognitoWindowIsRefusedWithAConfiguration) {
  const ShellRun run = RunShell(
      "commands\n"
      "window incognito\n"
      "window incognito\n"
      "windows\n"
      "profile incognito\n"
      "quit\n");
  ASSERT_EQ(run.exit_code, 0);
  EXPECT_EQ(CommandEnabled(run.Result("commands"), 34001), false);
  EXPECT_EQ(CommandEnabled(run.Result("commands"), 34000), true);
  for (size_t i = 0; i < 2; ++i) {
    const base::Value::Dict* refused = run.Result("window incognito", i);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->FindBool("ok"), true);
    EXPECT_EQ(refused->FindBool("opened"), false);
    EXPECT_EQ(refused->FindBool("command_enabled"), false);
    EXPECT_EQ(refused->FindInt("windows"), 1);
  }
  const base::Value::List* windows = run.Result("windows")->FindList("windows");
  ASSERT_EQ(windows->size(), 1u);
  EXPECT_EQ((*windows)[0].GetDict().FindBool("incognito"), false);
  EXPECT_EQ(run.LogCount("WARNING", kWindowRefused), 2u);

  // The session still inspects a profile off the record, but not the
  // incognito one, which the gate refused.
  const base::Value::Dict* inspected = run.Result("profile incognito");
  EXPECT_EQ(inspected->FindBool("incognito"), true);
  EXPECT_THAT(*inspected->FindString("otr_profile_id"),
              ::testing::Not(HasSubstr("profile::primary_otr")));
  EXPECT_EQ(run.LogCount("WARNING", kProfileRefused), 1u);
}

// "--incognito" at start-up, refused by the configuration: a normal first
// window and the platform's WARNING about the policy.
TEST_F(IncognitoGateE2ETest, IncognitoSwitchAtStartUpOpensANormalWindow) {
  const ShellRun run = RunShell("windows\nquit\n", {"--incognito"});
  ASSERT_EQ(run.exit_code, 0);
  const base::Value::Dict* started = run.Event("browser_started");
  ASSERT_TRUE(started);
  EXPECT_EQ(started->FindBool("incognito"), false);
  EXPECT_EQ(started->FindByDottedPath("window.incognito")->GetBool(), false);
  EXPECT_EQ(run.Result("windows")->FindList("windows")->size(), 1u);
  EXPECT_EQ(run.LogCount("WARNING", kLaunchRefused), 1u);

  // Without the switch, no such WARNING.
  const ShellRun plain = RunShell("quit\n");
  EXPECT_EQ(plain.LogCount("WARNING", kLaunchRefused), 1u);
}

// Incognito forced by policy while a configuration exists: later windows and,
// after a restart, the first window open as normal windows; the new-window
// command follows the platform's rule for forced incognito.
TEST_F(IncognitoGateE2ETest, ForcedIncognitoStillOpensNormalWindows) {
  const ShellRun run = RunShell(
      "pref set incognito.mode_availability 2 managed\n"
      "window new\n"
      "tab new\n"
      "commands\n"
      "window select 0\n"
      "tabs\n"
      "windows\n"
      "pref set incognito.mode_availability 2\n"
      "quit\n");
  ASSERT_EQ(run.exit_code, 0);
  const base::Value::Dict* forced = run.Result("pref set");
  EXPECT_EQ(forced->FindBool("managed"), true);
  EXPECT_EQ(forced->FindInt("value"), 2);
  const base::Value::Dict* later = run.Result("window new");
  EXPECT_EQ(later->FindBool("opened"), true);
  EXPECT_EQ(later->FindBool("incognito"), false);
  EXPECT_EQ(later->FindInt("window"), 1);
  // The new tab is a tab of the new window.
  EXPECT_EQ(run.Result("tab new")->FindInt("tab"), 0);
  EXPECT_EQ(run.Result("commands")->FindInt("tabs"), 1);
  EXPECT_EQ(CommandEnabled(run.Result("commands"), 34000), false);
  EXPECT_EQ(CommandEnabled(run.Result("commands"), 34001), false);
  // The first window is current again: its tabs, not the second's.
  EXPECT_EQ(run.Result("window select")->FindInt("window"), 0);
  EXPECT_TRUE(run.Result("tabs")->FindList("tabs")->empty());
  const base::Value::List* windows = run.Result("windows")->FindList("windows");
  ASSERT_EQ(windows->size(), 2u);
  EXPECT_EQ((*windows)[0].GetDict().FindBool("current"), true);
  EXPECT_EQ((*windows)[0].GetDict().FindBool("active"), true);
  EXPECT_EQ((*windows)[1].GetDict().FindInt("tabs"), 1);

  const ShellRun restart = RunShell("quit\n");
  const base::Value::Dict* started = restart.Event("browser_started");
  ASSERT_TRUE(started);
  EXPECT_EQ(started->FindByDottedPath("window.incognito")->GetBool(), false);
}

// Bad input gets a clear error and the session goes on.
TEST_F(IncognitoGateE2ETest, BadPreferencesAndWindowsGetErrors) {
  const ShellRun run = RunShell(
      "pref set incognito.mode_availability \"forced\"\n"
      "pref set incognito.mode_availability 2.5\n"
      "pref set incognito.mode_availability {nope\n"
      "pref set no.such.pref 1\n"
      "pref get no.such.pref\n"
      "pref set profile.last_used \"Default\" managed\n"
      "window select 7\n"
      "profile new Second\n"
      "commands\n"
      "pref get incognito.mode_availability\n"
      "quit\n");
  ASSERT_EQ(run.exit_code, 0);
  struct Case {
    const char* command;
    size_t n;
    const char* error_part;
  };
  const Case kCases[] = {
      {"pref set", 0, "takes an integer, not a string"},
      {"pref set", 1, "takes an integer, not a double"},
      {"pref set", 2, "not JSON"},
      {"pref set", 3, "unknown preference \"no.such.pref\""},
      {"pref get", 0, "unknown preference \"no.such.pref\""},
      {"pref set", 4, "only the profile's preferences can be managed"},
      {"window select", 0, "no window 7"},
      {"commands", 0, "has no window"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.error_part);
    const base::Value::Dict* result = run.Result(c.command, c.n);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->FindBool("ok"), false);
    EXPECT_THAT(*result->FindString("error"), HasSubstr(c.error_part));
  }
  // Nothing of that changed the preference.
  const base::Value::Dict* value = run.Result("pref get", 1);
  EXPECT_EQ(value->FindInt("value"), 0);
  EXPECT_EQ(value->FindBool("default"), true);
  EXPECT_EQ(*value->FindString("store"), "profile");
}

}  // namespace
