// The settings page, the version display and the Support command end to end:
// zelk_browser as a real process on one scripted session, through the shell's
// settings, version and command commands.

#include <string>
#include <utility>
#include <vector>

#include "base/files/file_path.h"
#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/no_destructor.h"
#include "base/values.h"
#include "gtest/gtest.h"
#include "test/support/zelk_browser_run.h"

namespace {

zelk::test::ShellRun RunSession(const base::ScopedTempDir& dir,
                                const std::string& script) {
  const base::FilePath script_path = dir.GetPath().Append("session.txt");
  EXPECT_TRUE(base::WriteFile(script_path, script));
  zelk::test::ShellRun run = zelk::test::RunZelkBrowser(
      ZELK_BROWSER_PATH,
      {"--json", "--user-data-dir=" + dir.GetPath().Append("user data").value(),
       "--script=" + script_path.value()},
      dir.GetPath().Append("run"));
  run.log = zelk::test::ReadText(
      dir.GetPath().Append("user data/logs/zelk_browser.log"));
  return run;
}

const base::Value::List& List(const base::Value::Dict* dict, const char* key) {
  static const base::NoDestructor<base::Value::List> empty;
  const base::Value::List* list = dict ? dict->FindList(key) : nullptr;
  return list ? *list : *empty;
}

TEST(SettingsE2ETest, SupportPageFollowsTheDataUntilItCloses) {
  base::ScopedTempDir dir;
  ASSERT_TRUE(dir.CreateUniqueTempDir());
  const zelk::test::ShellRun run = RunSession(dir, R"(
extension set connected false username "ann" accountName "Acme"
settings open support
settings send getZelkSupportInfo ["cb-1"]
settings send getZelkSupportInfo ["cb-2"]
extension set connected true loginDetails {"email":"ann@acme.example"}
extension set userIsConnecting true
settings send getZelkSupportInfo []
settings send getZelkSupportInfo [7]
settings send validateDevToolsPassword ["cb-3", "wrong"]
settings send getZelkSupportInfo [
settings close
extension set accountName "After"
settings send getZelkSupportInfo ["cb-4"]
quit
)");
  ASSERT_EQ(run.exit_code, 0) << run.err;

  const base::Value::Dict* opened = run.Result("settings open");
  ASSERT_TRUE(opened && *opened->FindBool("ok")) << run.out;
  const base::Value::Dict* data = opened->FindDict("load_time_data");
  ASSERT_TRUE(data);
  EXPECT_EQ(*data->FindString("zelkUserIdentity"), "ann");
  EXPECT_EQ(*data->FindString("zelkConnectivityStatus"), "Disconnected");
  EXPECT_EQ(*data->FindString("supportPageTitle"), "Support");

  // Each request is answered with the current dictionary.
  for (size_t n : {0u, 1u}) {
    const base::Value::List& replies =
        List(run.Result("settings send", n), "replies");
    ASSERT_EQ(replies.size(), 1u) << n;
    EXPECT_EQ(*replies[0].GetDict().FindString("callback_id"),
              n == 0 ? "cb-1" : "cb-2");
    EXPECT_EQ(
        *replies[0].GetDict().FindDict("result")->FindString("accountName"),
        "Acme");
  }
  // Requests of another shape are refused, unanswered.
  for (size_t n : {2u, 3u}) {
    const base::Value::Dict* refused = run.Result("settings send", n);
    ASSERT_TRUE(refused);
    EXPECT_TRUE(*refused->FindBool("ok"));
    EXPECT_TRUE(List(refused, "replies").empty());
  }
  EXPECT_EQ(run.LogCount("WARNING", "Refused \"getZelkSupportInfo\""), 2u);
  const base::Value::List& password =
      List(run.Result("settings send", 4), "replies");
  ASSERT_EQ(password.size(), 1u);
  EXPECT_EQ(*password[0].GetDict().Find("result"), base::Value(false));
  const base::Value::Dict* bad_json = run.Result("settings send", 5);
  ASSERT_TRUE(bad_json);
  EXPECT_FALSE(*bad_json->FindBool("ok"));

  // Two requests hold one set of subscriptions: the change of two followed
  // keys sends two events, a key that is not followed none, and nothing
  // reaches the page once it closed.
  const std::vector<const base::Value::Dict*> events =
      run.Events("settings_page");
  ASSERT_EQ(events.size(), 2u) << run.out;
  for (const base::Value::Dict* event : events) {
    EXPECT_EQ(*event->FindString("name"), "zelk-support-info-changed");
    EXPECT_EQ(*event->FindString("url"), "chrome://settings/support");
    const base::Value::Dict& info = List(event, "values")[0].GetDict();
    EXPECT_EQ(*info.FindString("userIdentity"), "ann@acme.example");
    EXPECT_EQ(*info.FindString("connectivityStatus"), "Connected");
  }
  const base::Value::Dict* closed = run.Result("settings close");
  ASSERT_TRUE(closed && *closed->FindBool("ok"));
  EXPECT_EQ(*closed->FindInt("script_disallowed_handlers"), 2);
  const base::Value::Dict* after_close = run.Result("settings send", 6);
  ASSERT_TRUE(after_close);
  EXPECT_FALSE(*after_close->FindBool("ok"));
}

TEST(SettingsE2ETest, VersionAndTheSupportCommand) {
  base::ScopedTempDir dir;
  ASSERT_TRUE(dir.CreateUniqueTempDir());
  const zelk::test::ShellRun run = RunSession(dir, R"(
version
command 56000
tabs
command 56000
command 12345
settings open bad.page
quit
)");
  ASSERT_EQ(run.exit_code, 0) << run.err;

  const base::Value::Dict* version = run.Result("version");
  ASSERT_TRUE(version && *version->FindBool("ok")) << run.out;
  EXPECT_EQ(*version->FindDict("version_page")->FindString("version"),
            "1.1.0.50 (148.0.7778.0)");
  EXPECT_EQ(*version->FindDict("version_page")->FindString("version_suffix"),
            "");
  EXPECT_NE(version->FindString("about_version")
                ->find("Version 1.1.0.50 (148.0.7778.0)"),
            std::string::npos);

  // The Support command opens the support sub-page in the start-up window.
  const base::Value::Dict* support = run.Result("command", 0);
  ASSERT_TRUE(support && *support->FindBool("ok")) << run.out;
  const base::Value::List& opened = List(support, "opened");
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(*opened[0].GetDict().FindString("url"),
            "chrome://settings/support");
  EXPECT_EQ(*opened[0].GetDict().FindInt("window"), 0);
  // Again: the settings tab is there already, nothing new opens.
  const base::Value::Dict* again = run.Result("command", 1);
  ASSERT_TRUE(again && *again->FindBool("ok"));
  EXPECT_TRUE(List(again, "opened").empty());
  const base::Value::Dict* unknown = run.Result("command", 2);
  ASSERT_TRUE(unknown);
  EXPECT_FALSE(*unknown->FindBool("ok"));
  EXPECT_FALSE(*unknown->FindBool("supported"));
  const base::Value::Dict* bad_page = run.Result("settings open");
  ASSERT_TRUE(bad_page);
  EXPECT_FALSE(*bad_page->FindBool("ok"));
}

}  // namespace
