// Runs the built zelk_browser as a real process on scripted sessions and
// checks the control thread as a session sees it: started with its client and
// both timers, guest browsing switched off at every start, the About page's
// install request turned into a confirmation, the timers' tasks run on
// request, and bad control commands refused. The launcher runs from a folder
// of its own, so no companion is launched.

#include <string>
#include <vector>

#include "base/files/file_path.h"
#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/values.h"
#include "gtest/gtest.h"
#include "test/support/zelk_browser_run.h"

namespace {

using zelk::test::ShellRun;

class ControlCommandsE2ETest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dir_.CreateUniqueTempDir()); }

  base::FilePath user_data_dir() { return dir_.GetPath().Append("user data"); }

  ShellRun Run(const std::string& script, const std::string& name) {
    const base::FilePath script_path = dir_.GetPath().Append(name + ".txt");
    EXPECT_TRUE(base::WriteFile(script_path, script));
    ShellRun run = zelk::test::RunZelkBrowser(
        ZELK_BROWSER_PATH,
        {"--json", "--user-data-dir=" + user_data_dir().value(),
         "--script=" + script_path.value()},
        dir_.GetPath().Append(name));
    run.log = zelk::test::ReadText(
        user_data_dir().Append("logs").Append("zelk_browser.log"));
    return run;
  }

  base::ScopedTempDir dir_;
};

TEST_F(ControlCommandsE2ETest, ControlThreadRunsAndTakesTheInstallRequest) {
  // A guest switch left on by an earlier run is off again at start.
  ASSERT_TRUE(base::CreateDirectory(user_data_dir()));
  ASSERT_TRUE(
      base::WriteFile(user_data_dir().Append("Local State"),
                      R"({"profile": {"browser_guest_enabled": true}})"));
  const ShellRun run =
      Run("control state\n"
          "control tick watchdog\n"
          "control tick report\n"
          "settings open help\n"
          "settings send installZelkUpdate []\n"
          "localstate\n"
          "control state\n"
          "pref get profile.browser_guest_enabled\n",
          "session");
  ASSERT_EQ(run.exit_code, 0) << run.err;

  const base::Value::Dict* state = run.Result("control state");
  ASSERT_TRUE(state);
  EXPECT_EQ(state->FindBool("started"), true);
  EXPECT_EQ(state->FindBool("client"), true);
  EXPECT_EQ(state->FindBool("report_timer"), true);
  EXPECT_EQ(state->FindBool("watchdog_timer"), true);
  EXPECT_EQ(state->FindBool("bubble_showing"), false);
  EXPECT_EQ(state->FindInt("announcements"), 0);
  const base::Value::Dict* tick = run.Result("control tick", 1);
  ASSERT_TRUE(tick);
  EXPECT_EQ(*tick->FindString("timer"), "report");
  // The observer resets the request at once.
  const base::Value::Dict* install = run.Result("settings send");
  ASSERT_TRUE(install);
  EXPECT_EQ(install->FindBool("ok"), true);
  const base::Value::Dict* local_state = run.Result("localstate");
  ASSERT_TRUE(local_state);
  EXPECT_EQ(local_state->FindBool("zelk.confirm_update"), false);
  const base::Value::Dict* guest = run.Result("pref get");
  ASSERT_TRUE(guest);
  EXPECT_EQ(guest->FindBool("value"), false);

  EXPECT_EQ(
      run.LogCount("ZELK", "Zelk auto-update thread started successfully"), 1u);
  EXPECT_EQ(run.LogCount("ZELK",
                         "Browser control watchdog started (checking "
                         "every 5 minutes)"),
            1u);
  // The start's check and the requested one; either finds a companion of this
  // user somewhere on the machine or none in the run's own folder.
  EXPECT_EQ(run.LogCount("ZELK", "browser_control process is already running") +
                run.LogCount("ERROR",
                             "browser_control executable not found "
                             "at: " +
                                 dir_.GetPath()
                                     .Append("session.launcher")
                                     .Append("browser-control")
                                     .value()),
            2u);
  EXPECT_EQ(run.LogCount("ERROR", "No accountName found in extension data"),
            1u);
  EXPECT_EQ(run.LogCount("ZELK", "Sent upgrade confirmation: true"), 1u);
  EXPECT_EQ(run.LogCount("ZELK", "Successfully launched browser_control"), 0u);
}

TEST_F(ControlCommandsE2ETest, BadControlCommandsAreRefused) {
  const ShellRun run =
      Run("control tick bogus\n"
          "control wait 1 0\n"
          "control\n",
          "bad");
  ASSERT_EQ(run.exit_code, 0) << run.err;
  const struct {
    const char* command;
    const char* error;
  } kCases[] = {
      {"control tick", "unknown timer \"bogus\" (expected report or watchdog)"},
      {"control wait", "saw 0 of 1 announcements within 0 ms"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.command);
    const base::Value::Dict* result = run.Result(c.command);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->FindBool("ok"), false);
    EXPECT_EQ(*result->FindString("error"), c.error);
  }
  // The group's word alone gets its usage, and the session goes on.
  for (const char* word : {"control"}) {
    const base::Value::Dict* result = run.Result(word);
    ASSERT_TRUE(result) << word;
    EXPECT_EQ(result->FindBool("ok"), false);
    EXPECT_NE(result->FindString("error")->find("usage: "), std::string::npos);
  }
  EXPECT_TRUE(run.Event("browser_stopped"));
}

}  // namespace
