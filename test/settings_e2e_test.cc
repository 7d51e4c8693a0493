// The settings page, the version display and the Support command end to end:
// zelk_browser as a real process on one scripted session, through the shell's
// settings, version and command commands; the About section's update notice
// with the real companion announcing while the page is open.

#include <regex>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

#include "base/files/file_path.h"
#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/json/json_reader.h"
#include "base/no_destructor.h"
#include "base/values.h"
#include "gtest/gtest.h"
#include "test/support/zelk_browser_run.h"

namespace {

// Runs one whole session to its exit: writes the script to session.txt, hands it over by --script,
// and reads the product log from the same user data directory afterwards. Use one directory per
// session, since a second call would overwrite session.txt and start from the first call's data.
// The write is checked with EXPECT_TRUE because gtest's ASSERT macros need a function that returns
// void.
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

// Lets a check read a list without testing for null at each step: a null dictionary or an absent
// key gives the shared empty list. An absent list and an empty one therefore look alike, so
// callers that expect emptiness first assert that the result itself exists. The reference points
// into `dict`, which must outlive it.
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
  // The pointer is tested first, so a missing result fails the assertion before anything is
  // dereferenced.
  ASSERT_TRUE(opened && *opened->FindBool("ok")) << run.out;
  const base::Value::Dict* data = opened->FindDict("load_time_data");
  ASSERT_TRUE(data);
  EXPECT_EQ(*data->FindString("zelkUserIdentity"), "ann");
  EXPECT_EQ(*data->FindString("zelkConnectivityStatus"), "Disconnected");
  EXPECT_EQ(*data->FindString("supportPageTitle"), "Support");

  // Each request is answered with the current dictionary.
  for (size_t n : {0u, 1u}) {
    // The index counts "settings send" lines from 0 in script order: 0 and 1 are cb-1 and cb-2, 2
    // and 3 the malformed requests, 4 the password, 5 the broken JSON and 6 the request after
    // closing.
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
    // "ok" tells that the line could be delivered to the page, not that the handler accepted it.
    // The refusal shows in the absent reply and in the log warning counted below.
    EXPECT_TRUE(*refused->FindBool("ok"));
    EXPECT_TRUE(List(refused, "replies").empty());
  }
  // One warning each for [] and [7]. The line with the unfinished "[" fails as a command and adds
  // none.
  EXPECT_EQ(run.LogCount("WARNING", "Refused \"getZelkSupportInfo\""), 2u);
  const base::Value::List& password =
      List(run.Result("settings send", 4), "replies");
  ASSERT_EQ(password.size(), 1u);
  // A wrong password is still a well-formed request, so it is answered, with the boolean false as
  // its result.
  EXPECT_EQ(*password[0].GetDict().Find("result"), base::Value(false));
  const base::Value::Dict* bad_json = run.Result("settings send", 5);
  ASSERT_TRUE(bad_json);
  EXPECT_FALSE(*bad_json->FindBool("ok"));

  // Two requests hold one set of subscriptions: the change of two followed
  // keys sends two events, a key that is not followed none, and nothing
  // reaches the page once it closed.
  const std::vector<const base::Value::Dict*> events =
      run.Events("settings_page");
  // Both events come from the one line that sets "connected" and "loginDetails". Had the second
  // request subscribed again, that line would have given four.
  ASSERT_EQ(events.size(), 2u) << run.out;
  for (const base::Value::Dict* event : events) {
    EXPECT_EQ(*event->FindString("name"), "zelk-support-info-changed");
    EXPECT_EQ(*event->FindString("url"), "chrome://settings/support");
    // Each event carries the full, already updated dictionary, so the first one shows both new
    // values too. The identity moves from "ann" to the e-mail address although "username" is still
    // stored.
    const base::Value::Dict& info = List(event, "values")[0].GetDict();
    EXPECT_EQ(*info.FindString("userIdentity"), "ann@acme.example");
    EXPECT_EQ(*info.FindString("connectivityStatus"), "Connected");
  }
  const base::Value::Dict* closed = run.Result("settings close");
  ASSERT_TRUE(closed && *closed->FindBool("ok"));
  EXPECT_EQ(*closed->FindInt("script_disallowed_handlers"), 2);
  const base::Value::Dict* after_close = run.Result("settings send", 6);
  ASSERT_TRUE(after_close);
  // With the page closed there is nothing to deliver to, so even a well-formed request makes the
  // command fail.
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
  // Searched for as a part, so other text around the version does not matter here.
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
  // A refused command does not end the session: the lines after it still ran, and the exit code
  // checked above is 0.
  EXPECT_FALSE(*unknown->FindBool("ok"));
  EXPECT_FALSE(*unknown->FindBool("supported"));
  const base::Value::Dict* bad_page = run.Result("settings open");
  ASSERT_TRUE(bad_page);
  EXPECT_FALSE(*bad_page->FindBool("ok"));
}

TEST(SettingsE2ETest, CollectLogsRevealsTheArchive) {
  base::ScopedTempDir dir;
  ASSERT_TRUE(dir.CreateUniqueTempDir());
  const zelk::test::ShellRun run = RunSession(dir, R"(
settings open help
settings request collectLogs ["logs-1"]
settings send collectLogs []
settings send collectLogs ["logs-2", "extra"]
settings send collectLogs [3]
quit
)");
  ASSERT_EQ(run.exit_code, 0) << run.err;
  // "settings request" is counted apart from "settings send", so this is the one valid request and
  // the sends below start again at 0.
  const base::Value::Dict* collected = run.Result("settings request");
  ASSERT_TRUE(collected && *collected->FindBool("ok")) << run.out;
  const base::Value::List& replies = List(collected, "replies");
  ASSERT_EQ(replies.size(), 1u) << run.out;
  EXPECT_EQ(*replies[0].GetDict().FindString("callback_id"), "logs-1");
  const std::string* path = replies[0].GetDict().FindString("result");
  ASSERT_TRUE(path);
  const base::FilePath archive(*path);
  EXPECT_EQ(archive.DirName(), dir.GetPath().Append("user data"));
  // The browser has exited by now, but `dir` is still in scope, so the archive has not been
  // removed with it.
  EXPECT_TRUE(base::PathExists(archive));
  const base::Value::List& shown = List(collected, "shown_in_folder");
  ASSERT_EQ(shown.size(), 1u);
  // The path revealed in the folder must be the very one the page was given.
  EXPECT_EQ(shown[0].GetString(), *path);
  // Messages of another shape are refused: no reply, no archive.
  for (size_t n : {0u, 1u, 2u}) {
    const base::Value::Dict* refused = run.Result("settings send", n);
    ASSERT_TRUE(refused && *refused->FindBool("ok"));
    EXPECT_TRUE(List(refused, "replies").empty());
    EXPECT_TRUE(List(refused, "shown_in_folder").empty());
  }
  EXPECT_EQ(run.LogCount("WARNING", "Refused \"collectLogs\""), 3u);
}

// A zelk_browser driven line by line, its control thread on the test's own
// companion.
class LineSession {
 public:
  // Passes no --script, unlike RunSession, so that commands can be written one at a time while the
  // companion acts in between. `server_name` must be the name the companion listens on.
  LineSession(const base::FilePath& dir, const std::string& server_name)
      : process_(
            {zelk::test::IsolatedLauncher(ZELK_BROWSER_PATH,
                                          dir.Append("browser")),
             "--json", "--user-data-dir=" + dir.Append("user data").value(),
             "--control-server-name=" + server_name},
            dir.Append("browser")) {}

  // Sends one command and returns its answer. Answers are matched by position: with three already
  // printed it waits for a fourth and takes index 3. The count is taken before writing, or a quick
  // answer would be counted as an old one. On a timeout it records a failure and returns an empty
  // dictionary.
  base::Value::Dict Run(const std::string& line) {
    const size_t before = Lines("\"command\":").size();
    EXPECT_TRUE(process_.WriteLine(line));
    if (!process_.WaitForLines(std::regex("\\{\"command\":"), before + 1)) {
      ADD_FAILURE() << "no answer to " << line << "\n" << process_.Output();
      return base::Value::Dict();
    }
    // A Dict cannot be copied, so it is moved out of the temporary vector.
    return std::move(Lines("\"command\":")[before]);
  }

  // The settings_page events printed so far.
  std::vector<base::Value::Dict> PageEvents() {
    return Lines("\"event\":\"settings_page\"");
  }

  zelk::test::LiveProcess& process() { return process_; }

 private:
  // Parses the whole output again on each call and returns dictionaries of its own, so results
  // stay valid as more is printed. `marker` is matched as plain text against the serialized line,
  // so its quotes and spacing must match exactly.
  std::vector<base::Value::Dict> Lines(const std::string& marker) {
    std::vector<base::Value::Dict> lines;
    const std::string out = process_.Output();
    size_t start = 0;
    while (start < out.size()) {
      size_t end = out.find('\n', start);
      // Text without a newline may be a line still being written; it is left for a later call.
      if (end == std::string::npos) {
        break;
      }
      const std::string line = out.substr(start, end - start);
      start = end + 1;
      if (line.find(marker) == std::string::npos) {
        continue;
      }
      if (auto dict = base::JSONReader::ReadDict(line)) {
        lines.push_back(std::move(*dict));
      }
    }
    return lines;
  }

  zelk::test::LiveProcess process_;
};

TEST(SettingsE2ETest, UpdateNoticeFollowsTheCompanionWhileThePageIsOpen) {
  base::ScopedTempDir dir;
  ASSERT_TRUE(dir.CreateUniqueTempDir());
  // Declared before the browser, so it is destroyed after it.
  std::unique_ptr<zelk::test::LiveProcess> companion;
  std::string server_name;
  // Tries up to ten names until a companion listens. The process id keeps parallel runs apart and
  // the attempt number changes the name, as in "..._4711_0", then "..._4711_1".
  for (int attempt = 0; attempt < 10 && !companion; ++attempt) {
    server_name = "zelk_settings_e2e_" + std::to_string(getpid()) + "_" +
                  std::to_string(attempt);
    companion = std::make_unique<zelk::test::LiveProcess>(
        std::vector<std::string>{BROWSER_CONTROL_PATH,
                                 "--server-name=" + server_name},
        dir.GetPath().Append("companion" + std::to_string(attempt)));
    if (!companion->WaitForOutput(std::regex("listening on tcp://"))) {
      companion.reset();
    }
  }
  ASSERT_TRUE(companion);
  LineSession browser(dir.GetPath(), server_name);
  // Announcements are written to the companion below, so the browser has to be connected first.
  ASSERT_TRUE(companion->WaitForOutput(std::regex("\\(CONNECT\\)")))
      << companion->Output();

  const base::Value::Dict opened = browser.Run("settings open help");
  ASSERT_EQ(opened.FindBool("ok"), true) << opened;
  EXPECT_EQ(*opened.FindDict("load_time_data")->Find("zelkUpdateAvailable"),
            base::Value(false));
  const base::Value::Dict ready =
      browser.Run("settings send aboutPageReady []");
  // This first status is part of the command's own answer, not a separate settings_page line, so
  // PageEvents() does not count it later.
  const base::Value::List& first = List(&ready, "events");
  ASSERT_EQ(first.size(), 1u) << ready;
  EXPECT_EQ(*first[0].GetDict().FindString("name"),
            "zelk-update-status-changed");
  EXPECT_EQ(*first[0].GetDict().FindList("values"),
            base::Value::List().Append(false).Append(""));

  // Two announcements: the page hears the first only.
  for (const char* version : {"149.0.0.0", "149.0.0.1"}) {
    ASSERT_TRUE(companion->WriteLine(std::string("announce ") + version));
  }
  // Waits until both announcements have arrived. Without this, the count of one event could pass
  // before the second had a chance to cause another.
  EXPECT_EQ(browser.Run("control wait 2").FindInt("announcements"), 2);
  std::vector<base::Value::Dict> events = browser.PageEvents();
  ASSERT_EQ(events.size(), 1u) << browser.process().Output();
  EXPECT_EQ(*events[0].FindString("name"), "zelk-update-status-changed");
  EXPECT_EQ(*events[0].FindString("url"), "chrome://settings/help");
  EXPECT_EQ(*events[0].FindList("values"),
            base::Value::List().Append(true).Append("149.0.0.0"));

  // The page's install request reaches the companion as a confirmation.
  const base::Value::Dict install =
      browser.Run("settings send installZelkUpdate []");
  EXPECT_EQ(install.FindBool("ok"), true);
  EXPECT_TRUE(List(&install, "replies").empty());
  // The page gets no reply, so the effect is checked at the other process, whose output may come
  // later than the command's answer.
  EXPECT_TRUE(companion->WaitForOutput(
      std::regex("upgrade confirmation: confirmed=true")))
      << companion->Output();

  // Once the page closed it hears nothing more; a page opened now starts
  // from the stored announcement (its script not yet allowed: no event).
  EXPECT_EQ(browser.Run("settings close").FindBool("ok"), true);
  const base::Value::Dict later = browser.Run("settings open help");
  EXPECT_EQ(*later.FindDict("load_time_data")->Find("zelkUpdateAvailable"),
            base::Value(true));
  // The second version, which the earlier page was never told about, was stored all the same.
  EXPECT_EQ(*later.FindDict("load_time_data")->FindString("zelkUpdateVersion"),
            "149.0.0.1");
  ASSERT_TRUE(companion->WriteLine("announce 150.0"));
  EXPECT_EQ(browser.Run("control wait 3").FindInt("announcements"), 3);
  browser.Run("pref set zelk.update_available false");
  // The count covers the whole session, so 1 is still the first announcement: neither the third
  // one nor the preference change added an event.
  EXPECT_EQ(browser.PageEvents().size(), 1u);
  EXPECT_EQ(browser.Run("quit").FindBool("ok"), true);
  browser.process().CloseInput();
  EXPECT_EQ(browser.process().WaitForExit(), 0);
}

}  // namespace
