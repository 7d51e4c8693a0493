// Runs the built zelk_browser as a real process on scripted sessions, each in
// a user data directory of its own, and checks its JSON lines and the files it
// leaves.

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "base/command_line.h"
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
#include "zelk/buildflags/product_settings.h"

namespace {

using zelk::test::ReadText;
using zelk::test::ShellRun;

using ::testing::HasSubstr;



class ShellE2ETest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(temp_dir_.CreateUniqueTempDir());
    user_data_dir_ = temp_dir_.GetPath().Append("user data");
  }

  // Runs the browser on `script` with `args` (when empty: --json and
  // --user-data-dir of this test) and `environment` on top of this process's.
  ShellRun RunShell(const std::string& script,
                    std::vector<std::string> args = {},
                    const base::EnvironmentMap& environment = {}) {
    const base::FilePath script_path =
        temp_dir_.GetPath().Append("session" + std::to_string(runs_) + ".txt");
    const base::FilePath output =
        temp_dir_.GetPath().Append("run" + std::to_string(runs_));
    ++runs_;
    EXPECT_TRUE(base::WriteFile(script_path, script));
    if (args.empty()) {
      args = {"--json", "--user-data-dir=" + user_data_dir_.value(),
              "--script=" + script_path.value()};
    }
    return zelk::test::RunZelkBrowser(ZELK_BROWSER_PATH, args, output,
                                      environment);
  }

  base::ScopedTempDir temp_dir_;
  base::FilePath user_data_dir_;
  int runs_ = 0;
};

TEST_F(ShellE2ETest, BadLinesGetAnErrorLineAndTheSessionGoesOn) {
  const ShellRun run = RunShell(
      "frobnicate\n"
      "extension set connected tru\n"
      "extension set\n"
      "profile use Nowhere\n"
      "profile new ../outside\n"
      "wait forever\n"
      "   \n"
      "# a comment\n"
      "profile new Work\n"
      "quit\n"
      "profile new NeverReached\n");
  EXPECT_EQ(run.exit_code, 0) << run.err;

  const struct {
    const char* command;
    const char* error_part;
  } kErrors[] = {
      {"frobnicate", "unknown command"},
      {"extension set", "bad JSON for key \"connected\""},
      {"profile use", "unknown profile \"Nowhere\""},
      {"profile new", "invalid profile name"},
      {"wait", "usage: wait MS"},
  };
  for (const auto& e : kErrors) {
    SCOPED_TRACE(e.command);
    const base::Value::Dict* result = run.Result(e.command);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->FindBool("ok"), false);
    ASSERT_TRUE(result->FindString("error"));
    EXPECT_THAT(*result->FindString("error"), HasSubstr(e.error_part));
  }
  // The second "extension set" line is the one without arguments.
  const base::Value::Dict* usage = run.Result("extension set", 1);
  ASSERT_TRUE(usage);
  EXPECT_THAT(*usage->FindString("error"), HasSubstr("usage"));

  const base::Value::Dict* work = run.Result("profile new", 1);
  ASSERT_TRUE(work);
  EXPECT_EQ(work->FindBool("ok"), true);
  EXPECT_EQ(*work->FindString("profile"), "Work");
  EXPECT_TRUE(base::PathExists(user_data_dir_.Append("Work")));
  EXPECT_FALSE(base::PathExists(temp_dir_.GetPath().Append("outside")));

  // Nothing after "quit" runs, and the browser stops normally.
  EXPECT_FALSE(base::PathExists(user_data_dir_.Append("NeverReached")));
  ASSERT_FALSE(run.Events("browser_stopped").empty());
  EXPECT_EQ(run.Events("browser_stopped").back()->FindInt("exit_code"), 0);
}

TEST_F(ShellE2ETest, BadCommandLinesAreRefusedBeforeTheBrowserStarts) {
  const struct {
    std::vector<std::string> args;
    const char* error_part;
  } kCases[] = {
      {{"--json", "--script=/nonexistent/session.txt"},
       "cannot read the script"},
      {{"--json", "--script="}, "--script needs a file"},
      {{"--json", "stray-argument"}, "unexpected argument \"stray-argument\""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.error_part);
    std::vector<std::string> args = c.args;
    args.push_back("--user-data-dir=" + user_data_dir_.value());
    const ShellRun run = RunShell("", args);
    EXPECT_EQ(run.exit_code, 2);
    ASSERT_EQ(run.lines.size(), 1u) << run.out;
    EXPECT_EQ(run.lines[0].FindBool("ok"), false);
    EXPECT_THAT(*run.lines[0].FindString("error"), HasSubstr(c.error_part));
    EXPECT_FALSE(base::PathExists(user_data_dir_));
  }

  const ShellRun help = RunShell("", {"--help"});
  EXPECT_EQ(help.exit_code, 0);
  for (const char* command :
       {"extension set KEY JSON", "extension remove KEY", "extension get [KEY]",
        "config", "newtab", "pinned", "profile new NAME", "profile use NAME",
        "profile incognito", "run", "wait MS", "quit"}) {
    EXPECT_THAT(help.out, HasSubstr(command));
  }
}

// A corrupt "Local State" or "Preferences" is kept aside as "<name>.bad" with
// its bytes unchanged, and the browser starts with defaults.
TEST_F(ShellE2ETest, CorruptPreferenceFilesAreKeptAsideAndDefaultsUsed) {
  const base::FilePath profile_dir = user_data_dir_.Append("Default");
  ASSERT_TRUE(base::CreateDirectory(profile_dir));
  const std::string bad_local_state = "{\"profile\": {\"last_used\": ";
  const std::string bad_preferences = "\xff\xfe not json at all";
  ASSERT_TRUE(
      base::WriteFile(user_data_dir_.Append("Local State"), bad_local_state));
  ASSERT_TRUE(
      base::WriteFile(profile_dir.Append("Preferences"), bad_preferences));

  const ShellRun run = RunShell("profile use Default\nquit\n");
  EXPECT_EQ(run.exit_code, 0) << run.err;
  const std::vector<const base::Value::Dict*> started =
      run.Events("browser_started");
  ASSERT_EQ(started.size(), 1u);
  EXPECT_EQ(*started[0]->FindString("profile"), "Default");
  EXPECT_EQ(run.Result("quit")->FindBool("ok"), true);

  EXPECT_EQ(ReadText(user_data_dir_.Append("Local State.bad")),
            bad_local_state);
  EXPECT_EQ(ReadText(profile_dir.Append("Preferences.bad")), bad_preferences);
  // Whatever the browser wrote in their place reads as JSON.
  for (const base::FilePath& path : {user_data_dir_.Append("Local State"),
                                     profile_dir.Append("Preferences")}) {
    if (base::PathExists(path)) {
      EXPECT_TRUE(base::JSONReader::ReadDict(ReadText(path))) << path.value();
    }
  }
  EXPECT_THAT(run.err, HasSubstr("kept aside"));
}

// Without --user-data-dir the browser uses its default folder, which follows
// XDG_CONFIG_HOME; the product log lands in its "logs" folder.
TEST_F(ShellE2ETest, DefaultUserDataDirectoryFollowsXdgConfigHome) {
  const base::FilePath config_home = temp_dir_.GetPath().Append("config home");
  const base::FilePath script = temp_dir_.GetPath().Append("default.txt");
  ASSERT_TRUE(base::WriteFile(script, "profile new Second\nquit\n"));
  const ShellRun run = RunShell("", {"--json", "--script=" + script.value()},
                                {{"XDG_CONFIG_HOME", config_home.value()}});
  EXPECT_EQ(run.exit_code, 0) << run.err;

  const base::FilePath expected = config_home.Append("zelk-browser");
  const std::vector<const base::Value::Dict*> started =
      run.Events("browser_started");
  ASSERT_EQ(started.size(), 1u);
  EXPECT_EQ(*started[0]->FindString("user_data_dir"), expected.value());
  EXPECT_TRUE(base::PathExists(expected.Append("Default")));
  EXPECT_TRUE(base::PathExists(expected.Append("Second")));
  EXPECT_TRUE(base::PathExists(expected.Append("logs")));

  // "profile new" made Second the last used, so the next start opens it.
  const ShellRun again = RunShell("", {"--json", "--script=" + script.value()},
                                  {{"XDG_CONFIG_HOME", config_home.value()}});
  ASSERT_FALSE(again.Events("browser_started").empty());
  EXPECT_EQ(*again.Events("browser_started")[0]->FindString("profile"),
            "Second");
}

// Each profile the session opens gets its toolbar, built once its extension
// system is ready; the incognito profile's new tab is the platform's
// incognito page.
TEST_F(ShellE2ETest, ToolbarAndNewTabOfRegularAndIncognitoProfiles) {
  const ShellRun run = RunShell(
      "run\n"
      "pinned\n"
      "newtab\n"
      "profile incognito\n"
      "run\n"
      "newtab\n"
      "quit\n");
  ASSERT_EQ(run.exit_code, 0) << run.err;
  const base::Value::Dict* pinned = run.Result("pinned");
  EXPECT_EQ(pinned->FindBool("ok"), true);
  EXPECT_EQ(pinned->FindBool("actions_initialized"), true);
  EXPECT_TRUE(pinned->FindList("stored"));
  EXPECT_EQ(*run.Result("newtab", 0)->FindString("state"), "NEW_TAB_URL_VALID");
  const base::Value::Dict* incognito = run.Result("newtab", 1);
  EXPECT_EQ(incognito->FindBool("incognito"), true);
  EXPECT_EQ(*incognito->FindString("state"), "NEW_TAB_URL_INCOGNITO");
}

// A regular profile has a configuration, with every policy boolean false;
// its incognito profile has none. Before the extension's storage is read the
// configuration holds no data.
TEST_F(ShellE2ETest, ConfigurationOfRegularAndIncognitoProfiles) {
  const ShellRun run = RunShell(
      "config\n"
      "profile incognito\n"
      "config\n"
      "quit\n");
  ASSERT_EQ(run.exit_code, 0) << run.err;
  const base::Value::Dict* regular = run.Result("config", 0);
  EXPECT_EQ(regular->FindBool("config"), true);
  EXPECT_EQ(regular->FindBool("loaded"), false);
  EXPECT_EQ(regular->FindBool("listening"), false);
  EXPECT_TRUE(regular->Find("data")->is_none());
  const base::Value::Dict* policy = regular->FindDict("policy");
  ASSERT_TRUE(policy);
  EXPECT_EQ(policy->size(), 9u);
  for (const auto [name, value] : *policy) {
    EXPECT_EQ(value, base::Value(false)) << name;
  }

  const base::Value::Dict* incognito = run.Result("config", 1);
  EXPECT_EQ(incognito->FindBool("incognito"), true);
  EXPECT_EQ(incognito->FindBool("config"), false);
  EXPECT_FALSE(incognito->Find("policy"));

  const std::vector<const base::Value::Dict*> states =
      run.Events("config_state");
  ASSERT_FALSE(states.empty());
  EXPECT_EQ(states[0]->FindBool("config"), true);
  EXPECT_EQ(states[0]->FindBool("loaded"), false);
}

// The built-in extension's local storage, written and read as the extension
// does, belongs to its profile and outlives a restart.
TEST_F(ShellE2ETest, BuiltInExtensionStorageBelongsToItsProfileAndPersists) {
  const ShellRun first = RunShell(
      "extension get\n"
      "extension set user \"carol\" homePageUrl \"https://intra.example/\" "
      "loginDetails {\"email\": \"c@example.com\"}\n"
      "extension get user\n"
      "extension remove user\n"
      "extension get user\n"
      "profile new Work\n"
      "extension get\n"
      "profile use Default\n"
      "quit\n");
  ASSERT_EQ(first.exit_code, 0) << first.err;
  const std::vector<const base::Value::Dict*> started =
      first.Events("browser_started");
  ASSERT_EQ(started.size(), 1u);
  EXPECT_EQ(started[0]->FindBool("extension_loaded"), true);
  const base::Value::List* enabled = started[0]->FindList("enabled_extensions");
  ASSERT_TRUE(enabled);
  EXPECT_NE(std::ranges::find(*enabled,
                              base::Value("hcnmodlpagfkbejihmocnpadlgfkebjo")),
            enabled->end());

  EXPECT_EQ(*first.Result("extension get", 0)->FindDict("data"),
            base::Value::Dict());
  EXPECT_EQ(first.Result("extension set")->FindBool("ok"), true);
  const base::Value::Dict* user = first.Result("extension get", 1);
  EXPECT_EQ(user->FindBool("found"), true);
  EXPECT_EQ(*user->Find("value"), base::Value("carol"));
  EXPECT_EQ(first.Result("extension remove")->FindBool("ok"), true);
  EXPECT_EQ(first.Result("extension get", 2)->FindBool("found"), false);
  // Work has a storage of its own.
  EXPECT_EQ(*first.Result("extension get", 3)->FindDict("data"),
            base::Value::Dict());

  const ShellRun second = RunShell("extension get\nquit\n");
  ASSERT_EQ(second.exit_code, 0) << second.err;
  base::Value::Dict expected;
  expected.Set("homePageUrl", "https://intra.example/");
  expected.Set("loginDetails",
               base::Value::Dict().Set("email", "c@example.com"));
  EXPECT_EQ(*second.Result("extension get")->FindDict("data"), expected);
}

// Asserts `line` is a storage change of `key` that carries exactly the given
// sides, and returns the data it saw.
const base::Value::Dict* ExpectChange(const base::Value::Dict* line,
                                      const std::string& key,
                                      const base::Value* old_value,
                                      const base::Value* new_value) {
  EXPECT_TRUE(line);
  if (!line) {
    return nullptr;
  }
  EXPECT_EQ(*line->FindString("key"), key);
  const base::Value* old_seen = line->Find("oldValue");
  const base::Value* new_seen = line->Find("newValue");
  EXPECT_EQ(old_seen != nullptr, old_value != nullptr) << key;
  EXPECT_EQ(new_seen != nullptr, new_value != nullptr) << key;
  if (old_seen && old_value) {
    EXPECT_EQ(*old_seen, *old_value) << key;
  }
  if (new_seen && new_value) {
    EXPECT_EQ(*new_seen, *new_value) << key;
  }
  return line->FindDict("data");
}

// The lines between the result of the `after`th command and the result of the
// next command (events only).
std::vector<const base::Value::Dict*> EventsAfterResult(const ShellRun& run,
                                                        size_t after) {
  std::vector<const base::Value::Dict*> events;
  size_t results = 0;
  for (const base::Value::Dict& line : run.lines) {
    if (line.FindString("command")) {
      if (results++ > after) {
        break;
      }
      continue;
    }
    if (results == after + 1) {
      events.push_back(&line);
    }
  }
  return events;
}

std::vector<const base::Value::Dict*> OnlyStorageChanges(
    std::vector<const base::Value::Dict*> events) {
  std::erase_if(events, [](const base::Value::Dict* line) {
    return *line->FindString("event") != "storage_change";
  });
  return events;
}

// One change of several keys reaches each subscriber after the whole change
// is applied: the first key's subscriber already sees every other key's new
// value. Subscribers run in ascending key order, before the write's answer.
TEST_F(ShellE2ETest, StorageChangesReachSubscribersAfterTheWholeBatch) {
  const ShellRun run = RunShell(
      "run\n"
      "extension set username \"alice\" connected true homePageUrl "
      "\"https://intra.example/\"\n"
      "extension remove username connected\n"
      "quit\n");
  EXPECT_EQ(run.exit_code, 0) << run.err;
  ASSERT_EQ(run.Result("extension set")->FindBool("ok"), true);
  ASSERT_EQ(run.Result("extension remove")->FindBool("ok"), true);

  const base::Value yes(true);
  const base::Value alice("alice");
  const base::Value home("https://intra.example/");
  base::Value::Dict all;
  all.Set("connected", true);
  all.Set("homePageUrl", "https://intra.example/");
  all.Set("username", "alice");

  // The events printed between the "run" result and the "extension set"
  // result belong to the write.
  std::vector<const base::Value::Dict*> set_changes =
      OnlyStorageChanges(EventsAfterResult(run, 0));
  ASSERT_EQ(set_changes.size(), 3u);
  EXPECT_EQ(*ExpectChange(set_changes[0], "connected", nullptr, &yes), all);
  EXPECT_EQ(*ExpectChange(set_changes[1], "homePageUrl", nullptr, &home), all);
  EXPECT_EQ(*ExpectChange(set_changes[2], "username", nullptr, &alice), all);

  std::vector<const base::Value::Dict*> remove_changes =
      OnlyStorageChanges(EventsAfterResult(run, 1));
  ASSERT_EQ(remove_changes.size(), 2u);
  base::Value::Dict rest;
  rest.Set("homePageUrl", "https://intra.example/");
  EXPECT_EQ(*ExpectChange(remove_changes[0], "connected", &yes, nullptr), rest);
  EXPECT_EQ(*ExpectChange(remove_changes[1], "username", &alice, nullptr),
            rest);
}

// After a restart the first read publishes every key as new ("newValue"
// only); the read that follows the switch to listening finds the data
// unmodified and publishes nothing.
TEST_F(ShellE2ETest, FirstReadPublishesEveryKeyAndTheSecondFindsNoChange) {
  const ShellRun first = RunShell(
      "run\n"
      "extension set connected true accountName \"Example Corp\" "
      "loginDetails {\"email\": \"a@example.com\", \"lastSync\": \"today\"} "
      "logs [\"ignored\"]\n"
      "quit\n");
  ASSERT_EQ(first.exit_code, 0) << first.err;
  const base::FilePath log_path =
      user_data_dir_.Append("logs").Append("zelk_browser.log");
  const size_t first_log_size = ReadText(log_path).size();

  const ShellRun second =
      RunShell("config\nrun\nconfig\nextension get\nquit\n");
  ASSERT_EQ(second.exit_code, 0) << second.err;
  const base::Value::Dict* before = second.Result("config", 0);
  EXPECT_EQ(before->FindBool("loaded"), false);
  EXPECT_TRUE(before->Find("data")->is_none());

  base::Value::Dict data;
  data.Set("accountName", "Example Corp");
  data.Set("connected", true);
  data.Set("loginDetails", base::Value::Dict()
                               .Set("email", "a@example.com")
                               .Set("lastSync", "today"));
  const std::vector<const base::Value::Dict*> published =
      OnlyStorageChanges(EventsAfterResult(second, 0));
  ASSERT_EQ(published.size(), 3u);
  const char* kKeys[] = {"accountName", "connected", "loginDetails"};
  for (size_t i = 0; i < published.size(); ++i) {
    const base::Value* value = data.Find(kKeys[i]);
    EXPECT_EQ(*ExpectChange(published[i], kKeys[i], nullptr, value), data);
  }

  const base::Value::Dict* after = second.Result("config", 1);
  EXPECT_EQ(after->FindBool("loaded"), true);
  EXPECT_EQ(after->FindBool("listening"), true);
  // The configuration leaves "logs" out; the storage keeps it.
  EXPECT_EQ(*after->FindDict("data"), data);
  EXPECT_TRUE(second.Result("extension get")->FindDict("data")->Find("logs"));

  const std::string log = ReadText(log_path).substr(first_log_size);
  const size_t published_at =
      log.find("New extension data detected. publishing...");
  const size_t listening_at = log.find("Switched to storage listener mode");
  const size_t unmodified_at =
      log.find("Extension data unmodified. nothing to update.");
  ASSERT_NE(published_at, std::string::npos) << log;
  ASSERT_NE(listening_at, std::string::npos) << log;
  ASSERT_NE(unmodified_at, std::string::npos) << log;
  EXPECT_LT(published_at, listening_at);
  EXPECT_LT(listening_at, unmodified_at);
  EXPECT_EQ(log.find("New extension data detected", published_at + 1),
            std::string::npos);
}

// A profile's new tab follows "homePageUrl"; after a restart it does so at
// once, from the cached preference, before the extension's storage is read.
TEST_F(ShellE2ETest, RestartReadsTheCachedNewTabUrlBeforeTheExtensionData) {
  const ShellRun first = RunShell(
      "newtab\n"
      "run\n"
      "extension set homePageUrl \"https://intra.example/home\"\n"
      "newtab\n"
      "quit\n");
  ASSERT_EQ(first.exit_code, 0) << first.err;
  EXPECT_EQ(*first.Result("newtab", 0)->FindString("url"),
            "chrome://new-tab-page/");
  EXPECT_EQ(*first.Result("newtab", 1)->FindString("url"),
            "https://intra.example/home");
  std::optional<base::Value::Dict> preferences = base::JSONReader::ReadDict(
      ReadText(user_data_dir_.Append("Default").Append("Preferences")));
  ASSERT_TRUE(preferences);
  const std::string* cached =
      preferences->FindStringByDottedPath("zelk.cached_new_tab_page_url");
  ASSERT_TRUE(cached);
  EXPECT_EQ(*cached, "https://intra.example/home");

  const ShellRun second =
      RunShell("newtab\nconfig\nrun\nconfig\nnewtab\nquit\n");
  ASSERT_EQ(second.exit_code, 0) << second.err;
  const base::Value::Dict* early = second.Result("newtab", 0);
  EXPECT_EQ(*early->FindString("url"), "https://intra.example/home");
  EXPECT_EQ(*early->FindString("state"), "NEW_TAB_URL_VALID");
  // That answer came before the data: the configuration was not loaded yet.
  const base::Value::Dict* config = second.Result("config", 0);
  EXPECT_EQ(config->FindBool("loaded"), false);
  EXPECT_EQ(*config->FindString("cached_new_tab_page_url"),
            "https://intra.example/home");
  EXPECT_EQ(second.Result("config", 1)->FindBool("loaded"), true);
  EXPECT_EQ(*second.Result("newtab", 1)->FindString("url"),
            "https://intra.example/home");
}

// The built-in extension is in the stored pinned list of every profile; it is
// pinned and force-pinned (its pin toggle locked) where there is a
// configuration, and only pinned in the incognito profile, which has none.
TEST_F(ShellE2ETest, BuiltInExtensionIsForcePinnedOnlyWithAConfiguration) {
  const ShellRun run = RunShell(
      "run\n"
      "pinned\n"
      "profile incognito\n"
      "run\n"
      "config\n"
      "pinned\n"
      "quit\n");
  ASSERT_EQ(run.exit_code, 0) << run.err;
  const std::string id = "hcnmodlpagfkbejihmocnpadlgfkebjo";

  const base::Value::Dict* regular = run.Result("pinned", 0);
  ASSERT_TRUE(regular);
  EXPECT_EQ(regular->FindBool("actions_initialized"), true);
  const base::Value::List* stored = regular->FindList("stored");
  ASSERT_TRUE(stored);
  EXPECT_NE(std::ranges::find(*stored, base::Value(id)), stored->end());
  const base::Value::Dict* zelk = regular->FindDict("zelk_extension");
  EXPECT_EQ(zelk->FindBool("pinned"), true);
  EXPECT_EQ(zelk->FindBool("force_pinned"), true);
  EXPECT_EQ(*zelk->FindString("pin_toggle_label"),
            "Pinned by your administrator");
  EXPECT_EQ(zelk->FindBool("pin_toggle_enabled"), false);

  EXPECT_EQ(run.Result("config")->FindBool("config"), false);
  const base::Value::Dict* incognito = run.Result("pinned", 1);
  ASSERT_TRUE(incognito);
  EXPECT_EQ(incognito->FindBool("incognito"), true);
  const base::Value::Dict* otr = incognito->FindDict("zelk_extension");
  EXPECT_EQ(otr->FindBool("has_action"), true);
  EXPECT_EQ(otr->FindBool("pinned"), true);
  EXPECT_EQ(otr->FindBool("force_pinned"), false);
  EXPECT_EQ(otr->FindBool("pin_toggle_enabled"), true);
}

// The waiting accessors, called from a thread of their own while the UI loop
// runs, answer with the last-used profile's extension data.
TEST_F(ShellE2ETest, WaitingAccessorsAnswerAnotherThread) {
  const ShellRun run = RunShell(
      "accessor value connected\n"
      "run\n"
      "extension set connected true username \"bob\"\n"
      "accessor value connected\n"
      "accessor value missingKey\n"
      "accessor data\n"
      "profile new Second\n"
      "run\n"
      "accessor data\n"
      "profile use Default\n"
      "accessor value username\n"
      "quit\n");
  ASSERT_EQ(run.exit_code, 0) << run.err;

  const base::Value::Dict* before = run.Result("accessor value", 0);
  EXPECT_EQ(before->FindBool("ok"), true);
  EXPECT_EQ(before->FindBool("found"), false);
  for (size_t i = 0; i < 3; ++i) {
    const base::Value::Dict* line = run.Result("accessor value", i);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->FindBool("answered_on_ui_thread"), false);
    EXPECT_EQ(*line->FindString("thread"), "ZelkShellAccessor");
  }

  const base::Value::Dict* connected = run.Result("accessor value", 1);
  EXPECT_EQ(connected->FindBool("found"), true);
  EXPECT_EQ(*connected->Find("value"), base::Value(true));
  EXPECT_EQ(run.Result("accessor value", 2)->FindBool("found"), false);

  base::Value::Dict data;
  data.Set("connected", true);
  data.Set("username", "bob");
  EXPECT_EQ(*run.Result("accessor data", 0)->FindDict("data"), data);
  // "profile new" made Second the last used: its data is empty.
  EXPECT_EQ(*run.Result("accessor data", 1)->FindDict("data"),
            base::Value::Dict());
  EXPECT_EQ(*run.Result("accessor value", 3)->Find("value"),
            base::Value("bob"));
}

// The demonstration that scripts/run-demo shows runs cleanly: every command of
// both sessions succeeds, and the restart opens the cached new-tab page first.
TEST_F(ShellE2ETest, DemonstrationSessionsSucceed) {
  const base::FilePath shell_dir(ZELK_SHELL_SOURCE_DIR);
  for (const char* script : {"demo_session.txt", "demo_restart.txt"}) {
    SCOPED_TRACE(script);
    const ShellRun run =
        RunShell("", {"--json", "--user-data-dir=" + user_data_dir_.value(),
                      "--script=" + shell_dir.Append(script).value()});
    EXPECT_EQ(run.exit_code, 0) << run.err;
    size_t results = 0;
    for (const base::Value::Dict& line : run.lines) {
      if (const std::string* command = line.FindString("command")) {
        ++results;
        EXPECT_EQ(line.FindBool("ok"), true) << *command;
      }
    }
    EXPECT_GT(results, 5u);
    ASSERT_TRUE(run.Result("quit"));
  }
  const ShellRun again = RunShell("newtab\nquit\n");
  EXPECT_EQ(*again.Result("newtab")->FindString("url"),
            "https://intranet.example.com/");
}

}  // namespace

TEST_F(ShellE2ETest, StandInExtensionAnswersAConnectRequestAsTheClientWould) {
  const ShellRun run = RunShell(
      "run\n"
      "extension set connected false\n"
      "extension set startConnect {\"openInSameTab\": true, \"blockedUrl\": "
      "\"https://example.com/\"}\n"
      "run\n"
      "extension get\n"
      // A second request while connecting starts nothing new.
      "extension set startConnect {\"openInSameTab\": true}\n"
      "wait 1500\n"
      "extension get\n"
      // The request was taken out, so the same request later is heard again.
      "extension set connected false\n"
      "extension set startConnect {\"openInSameTab\": true}\n"
      "run\n"
      "extension get userIsConnecting\n"
      "quit\n");
  ASSERT_EQ(run.exit_code, 0) << run.err;

  const base::Value::Dict* connecting = run.Result("extension get", 0);
  ASSERT_TRUE(connecting);
  EXPECT_EQ(*connecting->FindDict("data"),
            base::JSONReader::ReadDict(
                R"({"connected": false, "userIsConnecting": true})"));
  const base::Value::Dict* connected = run.Result("extension get", 1);
  ASSERT_TRUE(connected);
  EXPECT_EQ(*connected->FindDict("data"),
            base::JSONReader::ReadDict(
                R"({"connected": true, "userIsConnecting": false})"));
  const base::Value::Dict* again = run.Result("extension get", 2);
  ASSERT_TRUE(again);
  EXPECT_EQ(again->FindBool("value"), true);

  std::vector<std::string> actions;
  for (const base::Value::Dict* event : run.Events("stand_in_extension")) {
    actions.push_back(*event->FindString("action"));
  }
  EXPECT_THAT(actions,
              ::testing::ElementsAre("connecting", "ignored_while_connecting",
                                     "connected", "connecting"));
  const base::Value::Dict* first = run.Events("stand_in_extension").front();
  EXPECT_EQ(*first->FindStringByDottedPath("request.blockedUrl"),
            "https://example.com/");

  // "connected" and "userIsConnecting" change together in the second write,
  // so the configuration's subscribers see both applied.
  bool saw_connected_write = false;
  for (const base::Value::Dict* event : run.Events("storage_change")) {
    if (*event->FindString("key") == "connected" &&
        event->FindBool("newValue") == true) {
      saw_connected_write = true;
      EXPECT_EQ(event->FindBoolByDottedPath("data.userIsConnecting"), false);
    }
  }
  EXPECT_TRUE(saw_connected_write);
}

TEST_F(ShellE2ETest, NetworkCommandsSetTheBrowsersConnectionType) {
  const ShellRun run = RunShell(
      "network offline\n"
      "network online\n"
      "network sideways\n"
      "quit\n");
  ASSERT_EQ(run.exit_code, 0) << run.err;
  const base::Value::Dict* offline = run.Result("network offline");
  ASSERT_TRUE(offline);
  EXPECT_EQ(*offline->FindString("connection_type"), "CONNECTION_NONE");
  const base::Value::Dict* online = run.Result("network online");
  ASSERT_TRUE(online);
  EXPECT_EQ(*online->FindString("connection_type"), "CONNECTION_UNKNOWN");
  const base::Value::Dict* bad = run.Result("network");
  ASSERT_TRUE(bad);
  EXPECT_EQ(bad->FindBool("ok"), false);
  EXPECT_THAT(*bad->FindString("error"), HasSubstr("unknown network command"));
}

TEST_F(ShellE2ETest, TabsOpenSelectHideAndCloseAsInOneWindow) {
  // Connected, so the secure-access gate lets the tabs browse.
  const ShellRun run = RunShell(
      "extension set connected true\n"
      "tab new https://a.example/\n"
      "tab new\n"
      "navigate https://b.example/start redirect=https://b.example/end\n"
      "navigate https://b.example/end#part\n"
      "tabs\n"
      "tab select 0\n"
      "tab hide 1\n"
      "tab show 1\n"
      "tab close 0\n"
      "tabs\n"
      "quit\n");
  ASSERT_EQ(run.exit_code, 0) << run.err;

  const base::Value::Dict* redirected = run.Result("navigate", 0);
  ASSERT_TRUE(redirected);
  EXPECT_EQ(*redirected->FindStringByDottedPath("navigation.url"),
            "https://b.example/end");
  EXPECT_EQ(redirected->FindBoolByDottedPath("navigation.committed"), true);
  EXPECT_EQ(redirected->FindBoolByDottedPath("navigation.error_page"), false);
  const base::Value::Dict* fragment = run.Result("navigate", 1);
  ASSERT_TRUE(fragment);
  EXPECT_EQ(fragment->FindBoolByDottedPath("navigation.same_document"), true);

  // The new tab is selected and shown; the one it replaces is hidden.
  const base::Value::Dict* tabs = run.Result("tabs", 0);
  ASSERT_TRUE(tabs);
  const base::Value::List& list = *tabs->FindList("tabs");
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(*list[0].GetDict().FindString("url"), "https://a.example/");
  EXPECT_EQ(*list[0].GetDict().FindString("visibility"), "hidden");
  EXPECT_EQ(list[0].GetDict().FindBool("selected"), false);
  EXPECT_EQ(*list[1].GetDict().FindString("url"), "https://b.example/end#part");
  EXPECT_EQ(*list[1].GetDict().FindString("visibility"), "visible");
  EXPECT_EQ(list[1].GetDict().FindBool("loading"), false);

  const base::Value::Dict* select = run.Result("tab select");
  ASSERT_TRUE(select);
  EXPECT_EQ(*select->FindString("visibility"), "visible");
  EXPECT_EQ(*run.Result("tab hide")->FindString("visibility"), "hidden");
  EXPECT_EQ(*run.Result("tab show")->FindString("visibility"), "visible");

  // Closing the selected first tab selects the one left.
  EXPECT_EQ(run.Result("tab close")->FindInt("tabs_left"), 1);
  const base::Value::List& left = *run.Result("tabs", 1)->FindList("tabs");
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(*left[0].GetDict().FindString("url"), "https://b.example/end#part");
  EXPECT_EQ(left[0].GetDict().FindBool("selected"), true);
}

TEST_F(ShellE2ETest, ClosingATabKeepsOrMovesTheSelectionAsATabStripDoes) {
  const ShellRun run = RunShell(
      "extension set connected true\n"
      "tab new https://a.example/\n"
      "tab new https://b.example/\n"
      "tab new https://c.example/\n"
      "tab new https://d.example/\n"
      "tab select 1\n"
      // A tab before the selected one: the selection stays on its tab.
      "tab close 0\n"
      "tabs\n"
      // The selected tab: the one before takes its place and is shown.
      "tab select 2\n"
      "tab close 2\n"
      "tabs\n"
      "quit\n");
  ASSERT_EQ(run.exit_code, 0) << run.err;

  const struct {
    size_t tabs_result;
    std::vector<std::string> urls;
    size_t selected;
  } kCases[] = {
      {0,
       {"https://b.example/", "https://c.example/", "https://d.example/"},
       0},
      {1, {"https://b.example/", "https://c.example/"}, 1},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.tabs_result);
    const base::Value::Dict* tabs = run.Result("tabs", c.tabs_result);
    ASSERT_TRUE(tabs);
    const base::Value::List& list = *tabs->FindList("tabs");
    ASSERT_EQ(list.size(), c.urls.size());
    for (size_t i = 0; i < list.size(); ++i) {
      EXPECT_EQ(*list[i].GetDict().FindString("url"), c.urls[i]);
      EXPECT_EQ(list[i].GetDict().FindBool("selected"), i == c.selected);
      EXPECT_EQ(*list[i].GetDict().FindString("visibility"),
                i == c.selected ? "visible" : "hidden");
    }
  }
}

TEST_F(ShellE2ETest, ConfigurationStateIsPrintedAfterTheCommandThatChangedIt) {
  const ShellRun run = RunShell(
      "config\n"
      "extension set connected true\n"
      "config\n"
      "quit\n");
  ASSERT_EQ(run.exit_code, 0) << run.err;

  // Unchanged by the first command: nothing is printed after it.
  for (const base::Value::Dict* event : EventsAfterResult(run, 0)) {
    EXPECT_NE(*event->FindString("event"), "config_state");
  }
  // The write loads the configuration; its new state follows the write's
  // result, once.
  std::vector<const base::Value::Dict*> states;
  for (const base::Value::Dict* event : EventsAfterResult(run, 1)) {
    if (*event->FindString("event") == "config_state") {
      states.push_back(event);
    }
  }
  ASSERT_EQ(states.size(), 1u);
  EXPECT_EQ(states[0]->FindBool("loaded"), true);
  EXPECT_EQ(states[0]->FindBool("listening"), true);
  EXPECT_EQ(run.Events("config_state").size(), 2u);
}

TEST_F(ShellE2ETest, TabAndPageCommandsWithoutTheirTabGiveClearErrors) {
  // Connected, so the new tab shows its page and not the blocked page.
  const ShellRun run = RunShell(
      "extension set connected true\n"
      "navigate https://a.example/\n"
      "page state\n"
      "tab select 0\n"
      "tab new https://a.example/\n"
      "tab close 3\n"
      "page connect\n"
      "navigate https://a.example/ transition=sideways\n"
      "tabs\n"
      "quit\n");
  ASSERT_EQ(run.exit_code, 0) << run.err;
  const struct {
    const char* command;
    const char* error_part;
  } kErrors[] = {
      {"navigate", "there are no tabs"},
      {"page state", "there are no tabs"},
      {"tab select", "there are no tabs"},
      {"tab close", "no tab 3 (tabs 0 to 0)"},
      {"page connect", "shows no blocked page"},
  };
  for (const auto& e : kErrors) {
    SCOPED_TRACE(e.command);
    const base::Value::Dict* result = run.Result(e.command);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->FindBool("ok"), false);
    EXPECT_THAT(*result->FindString("error"), HasSubstr(e.error_part));
  }
  const base::Value::Dict* bad_transition = run.Result("navigate", 1);
  ASSERT_TRUE(bad_transition);
  EXPECT_THAT(*bad_transition->FindString("error"),
              HasSubstr("unknown transition \"sideways\""));
  // The refused lines changed nothing.
  EXPECT_EQ(run.Result("tabs")->FindList("tabs")->size(), 1u);
}

// The states the blocked page of tab `tab` went through, in order.
std::vector<std::string> BlockedPageStates(const ShellRun& run, int tab) {
  std::vector<std::string> states;
  for (const base::Value::Dict* event : run.Events("blocked_page")) {
    const std::string* what = event->FindString("what");
    if (event->FindInt("tab") == tab && what && *what == "state_changed") {
      states.push_back(*event->FindString("state"));
    }
  }
  return states;
}

// How often the blocked page of tab `tab` asked to go back to its URL.
int RedirectsSent(const ShellRun& run, int tab) {
  int sent = 0;
  for (const base::Value::Dict* event : run.Events("blocked_page")) {
    const std::string* message = event->FindString("message");
    if (event->FindInt("tab") == tab && message &&
        *message == "zelkRedirectToOrigin") {
      ++sent;
    }
  }
  return sent;
}

// A tab's reloader holds nothing: no block, no pending reload, no URL, no
// sign-in hosts.
void ExpectReloaderCleared(const base::Value::Dict& tab) {
  EXPECT_EQ(tab.FindBool("blocked"), false);
  const base::Value::Dict* reloader = tab.FindDict("reloader");
  ASSERT_TRUE(reloader) << "the tab was never blocked";
  EXPECT_EQ(reloader->FindBool("is_blocked"), false);
  EXPECT_EQ(reloader->FindBool("reload_pending"), false);
  EXPECT_EQ(*reloader->FindString("blocked_url"), "");
  EXPECT_TRUE(reloader->FindList("auth_flow_idp_hosts")->empty());
}

TEST_F(ShellE2ETest, ABlockedNavigationReturnsToItsUrlOnceConnected) {
  const ShellRun run = RunShell(
      "run\n"
      "extension set connected false\n"
      "tab new\n"
      "navigate https://example.com/a?q=1 transition=typed\n"
      "page state\n"
      "page connect\n"
      "page state\n"
      "wait 1000\n"
      "tabs\n"
      "quit\n");
  ASSERT_EQ(run.exit_code, 0) << run.err;

  // Cancelled at request start with the administrator's error and committed
  // as an error page; then the blocked page loads as a reload.
  const base::Value::Dict* blocked = run.Result("navigate");
  ASSERT_TRUE(blocked);
  ASSERT_EQ(blocked->FindBool("ok"), true) << *blocked;
  const base::Value::List* decisions =
      blocked->FindListByDottedPath("navigation.decisions");
  ASSERT_TRUE(decisions);
  ASSERT_EQ(decisions->size(), 1u);
  const base::Value::Dict& decision = decisions->front().GetDict();
  EXPECT_EQ(*decision.FindString("check"), "WillStartRequest");
  EXPECT_EQ(*decision.FindString("throttle"),
            "ZelkInternetBrowsingNavigationThrottle");
  EXPECT_EQ(*decision.FindString("action"), "cancel");
  EXPECT_EQ(decision.FindInt("net_error"), -22);
  EXPECT_EQ(blocked->FindIntByDottedPath("navigation.net_error"), -22);
  EXPECT_EQ(blocked->FindBoolByDottedPath("navigation.error_page"), true);
  const base::Value::List* then = blocked->FindList("then");
  ASSERT_TRUE(then);
  ASSERT_EQ(then->size(), 1u);
  const base::Value::Dict& page_load = then->front().GetDict();
  EXPECT_EQ(*page_load.FindString("url"),
            "chrome://zelk-internet-blocked/"
            "?blockedUrl=https%3A%2F%2Fexample.com%2Fa%3Fq%3D1");
  EXPECT_EQ(*page_load.FindString("transition"), "reload");
  EXPECT_EQ(page_load.FindBool("committed"), true);
  EXPECT_EQ(blocked->FindBoolByDottedPath("tab_state.blocked"), true);
  EXPECT_EQ(*blocked->FindStringByDottedPath("tab_state.reloader.blocked_url"),
            "https://example.com/a?q=1");
  EXPECT_EQ(blocked->FindBoolByDottedPath("tab_state.reloader.reload_pending"),
            false);

  const base::Value::Dict* idle = run.Result("page state", 0);
  ASSERT_TRUE(idle);
  EXPECT_EQ(*idle->FindString("blocked_url"), "https://example.com/a?q=1");
  EXPECT_EQ(*idle->FindString("state"), "idle");
  EXPECT_EQ(idle->FindBool("connect_enabled"), true);
  const base::Value::Dict* connecting = run.Result("page state", 1);
  ASSERT_TRUE(connecting);
  EXPECT_EQ(*connecting->FindString("state"), "connecting");
  EXPECT_EQ(connecting->FindBool("connect_enabled"), false);

  // Connected: the blocked page loaded again as "redirecting" and sent the
  // tab back once.
  EXPECT_THAT(BlockedPageStates(run, 0),
              ::testing::ElementsAre("idle", "connecting", "redirecting"));
  EXPECT_EQ(RedirectsSent(run, 0), 1);
  // What the wait (after the seventh result) set off: the blocked page again,
  // then the blocked URL.
  std::vector<const base::Value::Dict*> finished = EventsAfterResult(run, 6);
  std::erase_if(finished, [](const base::Value::Dict* line) {
    return *line->FindString("event") != "navigation_finished";
  });
  ASSERT_EQ(finished.size(), 2u);
  EXPECT_EQ(*finished.front()->FindString("url"),
            *page_load.FindString("url"));
  const base::Value::Dict& back = *finished.back();
  EXPECT_EQ(*back.FindString("url"), "https://example.com/a?q=1");
  EXPECT_EQ(back.FindBool("committed"), true);
  EXPECT_EQ(back.FindBool("error_page"), false);
  EXPECT_EQ(back.FindInt("net_error"), 0);

  const base::Value::Dict* tabs = run.Result("tabs");
  ASSERT_TRUE(tabs);
  const base::Value::List& list = *tabs->FindList("tabs");
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(*list[0].GetDict().FindString("url"), "https://example.com/a?q=1");
  EXPECT_EQ(list[0].GetDict().FindDict("blocked_page"), nullptr);
  ExpectReloaderCleared(list[0].GetDict());
}

// Both tabs of one profile are blocked; the first, hidden, has moved on to the
// service's sign-in page (exempt, so it stays blocked without a blocked page).
// When the user is connected the visible tab goes to its blocked page at once
// and back to its URL; the hidden one waits until it is shown, by either
// command.
TEST_F(ShellE2ETest, AHiddenBlockedTabGoesToItsBlockedPageWhenShown) {
  const std::string sign_in =
      std::string("https://login.") + zelk::kZelkServiceDomain1 + "/";
  for (const char* reveal : {"tab show 0", "tab select 0"}) {
    SCOPED_TRACE(reveal);
    const ShellRun run = RunShell(
        "run\n"
        "extension set connected false\n"
        "tab new\n"
        "navigate https://a.example/ transition=link\n"
        "navigate " + sign_in + " transition=link\n"
        "tab new\n"
        "navigate https://b.example/ transition=typed\n"
        "tabs\n"
        "extension set connected true\n"
        "run\n"
        "tabs\n" +
        reveal + "\ntabs\nquit\n");
    ASSERT_EQ(run.exit_code, 0) << run.err;

    const base::Value::List& blocked = *run.Result("tabs", 0)->FindList("tabs");
    ASSERT_EQ(blocked.size(), 2u);
    const base::Value::Dict& hidden = blocked[0].GetDict();
    EXPECT_EQ(*hidden.FindString("visibility"), "hidden");
    EXPECT_EQ(*hidden.FindString("url"), sign_in);
    EXPECT_EQ(hidden.FindBool("blocked"), true);
    EXPECT_EQ(*hidden.FindStringByDottedPath("reloader.blocked_url"),
              "https://a.example/");
    EXPECT_EQ(blocked[1].GetDict().FindBool("blocked"), true);

    // Connected: the visible tab went to its blocked page and is back at its
    // URL; the hidden one waits.
    const base::Value::List& connected =
        *run.Result("tabs", 1)->FindList("tabs");
    ASSERT_EQ(connected.size(), 2u);
    EXPECT_EQ(*connected[1].GetDict().FindString("url"), "https://b.example/");
    ExpectReloaderCleared(connected[1].GetDict());
    EXPECT_EQ(RedirectsSent(run, 1), 1);
    const base::Value::Dict& waiting = connected[0].GetDict();
    EXPECT_EQ(*waiting.FindString("url"), sign_in);
    EXPECT_EQ(waiting.FindBool("blocked"), true);
    EXPECT_EQ(waiting.FindBoolByDottedPath("reloader.reload_pending"), true);

    // Shown (after the eleventh result): the blocked page, then its URL;
    // the only time tab 0 asked to go back.
    std::vector<const base::Value::Dict*> finished = EventsAfterResult(run, 10);
    std::erase_if(finished, [](const base::Value::Dict* line) {
      return *line->FindString("event") != "navigation_finished" ||
             line->FindInt("tab") != 0;
    });
    ASSERT_EQ(finished.size(), 2u);
    EXPECT_EQ(*finished[0]->FindString("url"),
              "chrome://zelk-internet-blocked/"
              "?blockedUrl=https%3A%2F%2Fa.example%2F");
    EXPECT_EQ(*finished[1]->FindString("url"), "https://a.example/");
    EXPECT_EQ(finished[1]->FindBool("error_page"), false);
    EXPECT_EQ(RedirectsSent(run, 0), 1);
    const base::Value::List& shown = *run.Result("tabs", 2)->FindList("tabs");
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(*shown[0].GetDict().FindString("url"), "https://a.example/");
    ExpectReloaderCleared(shown[0].GetDict());
  }
}

// A hidden tab that still shows its blocked page is told the connection state
// like any other blocked page of the profile, so connecting from the visible
// tab sends both tabs back to their URLs without showing the hidden one.
TEST_F(ShellE2ETest, ConnectingSendsEveryLiveBlockedPageBack) {
  const ShellRun run = RunShell(
      "run\n"
      "extension set connected false\n"
      "tab new\n"
      "navigate https://a.example/ transition=link\n"
      "tab new\n"
      "navigate https://b.example/ transition=typed\n"
      "page connect\n"
      "wait 1000\n"
      "tabs\n"
      "quit\n");
  ASSERT_EQ(run.exit_code, 0) << run.err;
  for (int tab = 0; tab < 2; ++tab) {
    SCOPED_TRACE(tab);
    EXPECT_THAT(BlockedPageStates(run, tab),
                ::testing::IsSupersetOf({"idle", "connecting", "redirecting"}));
    EXPECT_EQ(RedirectsSent(run, tab), 1);
  }
  const base::Value::List& tabs = *run.Result("tabs")->FindList("tabs");
  ASSERT_EQ(tabs.size(), 2u);
  EXPECT_EQ(*tabs[0].GetDict().FindString("visibility"), "hidden");
  EXPECT_EQ(*tabs[0].GetDict().FindString("url"), "https://a.example/");
  EXPECT_EQ(*tabs[1].GetDict().FindString("url"), "https://b.example/");
  ExpectReloaderCleared(tabs[0].GetDict());
  ExpectReloaderCleared(tabs[1].GetDict());
}

// Asserts a navigation's result: the secure-access throttle let it through,
// it committed its page, and the tab was not marked.
void ExpectProceeded(const base::Value::Dict* result, const std::string& url) {
  ASSERT_TRUE(result);
  ASSERT_EQ(result->FindBool("ok"), true) << *result;
  EXPECT_EQ(*result->FindStringByDottedPath("navigation.url"), url);
  EXPECT_EQ(result->FindBoolByDottedPath("navigation.committed"), true);
  EXPECT_EQ(result->FindBoolByDottedPath("navigation.error_page"), false);
  EXPECT_EQ(result->FindIntByDottedPath("navigation.net_error"), 0);
  const base::Value::List* decisions =
      result->FindListByDottedPath("navigation.decisions");
  ASSERT_TRUE(decisions);
  ASSERT_FALSE(decisions->empty());
  for (const base::Value& decision : *decisions) {
    EXPECT_EQ(*decision.GetDict().FindString("action"), "proceed");
  }
  EXPECT_TRUE(result->FindList("then")->empty());
  EXPECT_EQ(*result->FindStringByDottedPath("tab_state.url"), url);
  EXPECT_EQ(result->FindBoolByDottedPath("tab_state.blocked"), false);
  EXPECT_TRUE(result->FindByDottedPath("tab_state.reloader")->is_none());
}

// Offline, the platform shows its own network error: the navigation goes on
// and the tab is not marked. Back online, the same navigation is blocked.
TEST_F(ShellE2ETest, OfflineNavigationsProceedUnmarked) {
  const ShellRun run = RunShell(
      "run\n"
      "extension set connected false\n"
      "tab new\n"
      "network offline\n"
      "navigate https://example.com/ transition=typed\n"
      "network online\n"
      "navigate https://example.com/ transition=typed\n"
      "quit\n");
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(*run.Result("network offline")->FindString("connection_type"),
            "CONNECTION_NONE");
  ExpectProceeded(run.Result("navigate", 0), "https://example.com/");
  const base::Value::Dict* online = run.Result("navigate", 1);
  ASSERT_TRUE(online);
  EXPECT_EQ(online->FindIntByDottedPath("navigation.net_error"), -22);
  EXPECT_EQ(online->FindBoolByDottedPath("tab_state.blocked"), true);
}

// While disconnected, the service's own domains and navigations the user did
// not ask for proceed; a user gesture makes a generated navigation one the
// user asked for.
TEST_F(ShellE2ETest, ExemptNavigationsProceedWhileDisconnected) {
  const std::string domain1 = zelk::kZelkServiceDomain1;
  const std::string domain2 = zelk::kZelkServiceDomain2;
  const struct {
    std::string navigate;
    std::string url;
    bool proceeds;
  } kCases[] = {
      {"https://login." + domain1 + "/ transition=typed",
       "https://login." + domain1 + "/", true},
      {"https://" + domain2 + "/start transition=link",
       "https://" + domain2 + "/start", true},
      {"https://example.com/ transition=generated", "https://example.com/",
       true},
      {"https://example.com/ transition=generated gesture",
       "https://example.com/", false},
      {"https://login." + domain1 + ".example/ transition=typed",
       "https://login." + domain1 + ".example/", false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.navigate);
    const ShellRun run = RunShell(
        "run\n"
        "extension set connected false\n"
        "tab new\n"
        "navigate " + c.navigate + "\n"
        "quit\n");
    ASSERT_EQ(run.exit_code, 0) << run.err;
    const base::Value::Dict* result = run.Result("navigate");
    if (c.proceeds) {
      ExpectProceeded(result, c.url);
      continue;
    }
    ASSERT_TRUE(result);
    EXPECT_EQ(result->FindIntByDottedPath("navigation.net_error"), -22);
    EXPECT_EQ(*result->FindStringByDottedPath("tab_state.reloader.blocked_url"),
              c.url);
  }
}

TEST_F(ShellE2ETest, ClosingAWindowTakesItsTabsAndTheSessionGoesOn) {
  const ShellRun run = RunShell(
      "extension set connected true\n"
      "tab new https://a.example/\n"
      "window new\n"
      "tab new https://b.example/\n"
      "window close 0\n"
      "windows\n"
      "window new\n"
      "window close 1\n"
      "tabs\n"
      "window close 1\n"
      "bubble\n"
      "window close 0\n"
      "tab new https://c.example/\n"
      "windows\n"
      "localstate\n"
      "quit\n");
  ASSERT_EQ(run.exit_code, 0) << run.err;

  // Another window goes with its tab; the current one stays current.
  const base::Value::Dict* other = run.Result("window close", 0);
  ASSERT_TRUE(other);
  EXPECT_EQ(other->FindBool("closed"), true);
  EXPECT_EQ(other->FindInt("tabs"), 1);
  EXPECT_EQ(other->FindInt("bubbles_closed"), 0);
  EXPECT_EQ(other->FindInt("windows"), 1);
  EXPECT_EQ(other->FindIntByDottedPath("current.tabs"), 1);
  const base::Value::List& windows =
      *run.Result("windows", 0)->FindList("windows");
  ASSERT_EQ(windows.size(), 1u);
  EXPECT_EQ(windows[0].GetDict().FindBool("current"), true);

  // The current window goes: the profile's other window takes its place.
  const base::Value::Dict* current = run.Result("window close", 1);
  ASSERT_TRUE(current);
  EXPECT_EQ(current->FindInt("tabs"), 0);
  EXPECT_EQ(current->FindIntByDottedPath("current.window"), 0);
  const base::Value::List& tabs = *run.Result("tabs")->FindList("tabs");
  ASSERT_EQ(tabs.size(), 1u);
  EXPECT_EQ(*tabs[0].GetDict().FindString("url"), "https://b.example/");

  // A window that is not there is refused; no bubble is shown.
  const base::Value::Dict* missing = run.Result("window close", 2);
  ASSERT_TRUE(missing);
  EXPECT_EQ(missing->FindBool("ok"), false);
  EXPECT_THAT(*missing->FindString("error"), HasSubstr("no window 1"));
  EXPECT_EQ(run.Result("bubble")->FindBool("shown"), false);

  // Without a window left the session has no current one, and a new tab
  // opens a window again.
  const base::Value::Dict* last = run.Result("window close", 3);
  ASSERT_TRUE(last);
  EXPECT_EQ(last->FindInt("windows"), 0);
  ASSERT_TRUE(last->Find("current"));
  EXPECT_TRUE(last->Find("current")->is_none());
  EXPECT_EQ(*run.Result("tab new", 2)->FindString("url"), "https://c.example/");
  EXPECT_EQ(run.Result("windows", 1)->FindList("windows")->size(), 1u);

  // Each of local state's update and guest preferences has its value, or is
  // named as not registered.
  const base::Value::Dict* local_state = run.Result("localstate");
  ASSERT_TRUE(local_state);
  EXPECT_EQ(local_state->FindBool("ok"), true);
  const base::Value::List* not_registered =
      local_state->FindList("not_registered");
  for (const char* name :
       {"zelk.update_available", "zelk.update_version", "zelk.confirm_update",
        "profile.browser_guest_enabled"}) {
    SCOPED_TRACE(name);
    const base::Value* value = local_state->Find(name);
    ASSERT_TRUE(value);
    const bool unregistered =
        not_registered &&
        std::find(not_registered->begin(), not_registered->end(),
                  base::Value(name)) != not_registered->end();
    EXPECT_EQ(value->is_none(), unregistered);
  }
  EXPECT_TRUE(local_state->Find("profile.browser_guest_enabled")->is_bool());
}
