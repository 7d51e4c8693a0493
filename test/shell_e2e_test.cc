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

namespace {

using ::testing::HasSubstr;

// Generous: a loaded CI machine under a sanitizer starts slowly.
constexpr base::TimeDelta kSessionTimeout = base::Seconds(120);

struct ShellRun {
  int exit_code = -1;
  std::string out;
  std::string err;
  // With --json, every line of standard output, parsed; a line that is not a
  // JSON object fails the test that ran it.
  std::vector<base::Value::Dict> lines;

  // The result line of the `n`th command named `command` (0-based).
  const base::Value::Dict* Result(const std::string& command,
                                  size_t n = 0) const {
    for (const base::Value::Dict& line : lines) {
      const std::string* name = line.FindString("command");
      if (name && *name == command && n-- == 0) {
        return &line;
      }
    }
    return nullptr;
  }

  std::vector<const base::Value::Dict*> Events(const std::string& event) const {
    std::vector<const base::Value::Dict*> found;
    for (const base::Value::Dict& line : lines) {
      const std::string* name = line.FindString("event");
      if (name && *name == event) {
        found.push_back(&line);
      }
    }
    return found;
  }
};

std::string ReadText(const base::FilePath& path) {
  std::string text;
  base::ReadFileToString(path, &text);
  return text;
}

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
    const base::FilePath out_path =
        temp_dir_.GetPath().Append("out" + std::to_string(runs_) + ".txt");
    const base::FilePath err_path =
        temp_dir_.GetPath().Append("err" + std::to_string(runs_) + ".txt");
    ++runs_;
    EXPECT_TRUE(base::WriteFile(script_path, script));
    if (args.empty()) {
      args = {"--json", "--user-data-dir=" + user_data_dir_.value(),
              "--script=" + script_path.value()};
    }
    std::vector<std::string> argv = {ZELK_BROWSER_PATH};
    argv.insert(argv.end(), args.begin(), args.end());

    const int null_in = open("/dev/null", O_RDONLY | O_CLOEXEC);
    const int out = open(out_path.value().c_str(),
                         O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    const int err = open(err_path.value().c_str(),
                         O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    base::LaunchOptions options;
    options.fds_to_remap = {
        {null_in, STDIN_FILENO}, {out, STDOUT_FILENO}, {err, STDERR_FILENO}};
    options.environment = environment;
    base::Process process = base::LaunchProcess(argv, options);
    close(null_in);
    close(out);
    close(err);

    ShellRun run;
    EXPECT_TRUE(process.IsValid());
    if (process.IsValid() &&
        !process.WaitForExitWithTimeout(kSessionTimeout, &run.exit_code)) {
      process.Terminate(1, /*wait=*/true);
      ADD_FAILURE() << "zelk_browser did not end within the time-out";
    }
    run.out = ReadText(out_path);
    run.err = ReadText(err_path);
    if (std::find(args.begin(), args.end(), "--json") == args.end()) {
      return run;
    }
    for (const std::string& line : base::SplitString(
             run.out, "\n", base::KEEP_WHITESPACE, base::SPLIT_WANT_NONEMPTY)) {
      std::optional<base::Value::Dict> parsed =
          base::JSONReader::ReadDict(line);
      EXPECT_TRUE(parsed) << "not a JSON object: " << line;
      if (parsed) {
        run.lines.push_back(std::move(*parsed));
      }
    }
    return run;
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
// configuration holds no data, and the waiting accessors, asked from a thread
// of their own, answer nothing.
TEST_F(ShellE2ETest, ConfigurationOfRegularAndIncognitoProfiles) {
  const ShellRun run = RunShell(
      "config\n"
      "accessor value connected\n"
      "accessor data\n"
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

  for (const char* accessor : {"accessor value", "accessor data"}) {
    SCOPED_TRACE(accessor);
    const base::Value::Dict* line = run.Result(accessor);
    EXPECT_EQ(line->FindBool("ok"), true);
    EXPECT_EQ(line->FindBool("found"), false);
    EXPECT_EQ(line->FindBool("answered_on_ui_thread"), false);
    EXPECT_EQ(*line->FindString("thread"), "ZelkShellAccessor");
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

}  // namespace
