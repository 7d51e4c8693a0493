// The control side end to end: the companion stand-in browser-control as a
// real process on loopback; the browser side over the real client library
// and as the real zelk_browser driven line by line; and an independent peer
// (the schema compiled for Python and read by the system's Python protobuf)
// that checks what crossed the wire.

#include <signal.h>
#include <unistd.h>

#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "base/files/file_path.h"
#include "base/files/scoped_temp_dir.h"
#include "base/json/json_reader.h"
#include "base/strings/string_split.h"
#include "base/values.h"
#include "gmock/gmock.h"
#include "gtest/gtest.h"
#include "test/support/zelk_browser_run.h"

namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using zelk::test::LiveProcess;

// The text at `key`, or "<none>" when there is no text there.
std::string TextAt(const base::Value::Dict& dict, const std::string& key) {
  const std::string* text = dict.FindString(key);
  return text ? *text : "<none>";
}

// Every capture of `pattern`'s first group in `text`, in order.
std::vector<std::string> AllMatches(const std::string& text,
                                    const std::regex& pattern) {
  std::vector<std::string> found;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), pattern);
       it != std::sregex_iterator(); ++it) {
    found.push_back((*it)[1]);
  }
  return found;
}

// A zelk_browser session driven line by line (--json), its control thread's
// client on `server_name`.
class Browser {
 public:
  Browser(const base::FilePath& user_data_dir,
          const std::string& server_name,
          const base::FilePath& output_prefix)
      : user_data_dir_(user_data_dir),
        // From a folder without the companion: the watchdog launches none.
        process_(
            {zelk::test::IsolatedLauncher(ZELK_BROWSER_PATH, output_prefix),
             "--json", "--user-data-dir=" + user_data_dir.value(),
             "--control-server-name=" + server_name},
            output_prefix) {}

  // Runs one command line; its result line, or an empty one (and a failure)
  // when none came.
  base::Value::Dict Run(const std::string& line) {
    const size_t before = Results().size();
    EXPECT_TRUE(process_.WriteLine(line)) << line;
    if (!process_.WaitForLines(std::regex("\\{\"command\":"), before + 1)) {
      ADD_FAILURE() << "no answer to " << line << "\n" << process_.Output();
      return base::Value::Dict();
    }
    std::vector<base::Value::Dict> results = Results();
    base::Value::Dict result = std::move(results[before]);
    EXPECT_EQ(result.FindBool("ok"), true) << line << ": " << result;
    return result;
  }

  // A preference's value, as `pref get` reads it.
  base::Value Pref(const std::string& name) {
    base::Value::Dict result = Run("pref get " + name);
    const base::Value* value = result.Find("value");
    return value ? value->Clone() : base::Value();
  }

  int Quit() {
    Run("quit");
    process_.CloseInput();
    return process_.WaitForExit();
  }

  std::string Log() const {
    return zelk::test::ReadText(
        user_data_dir_.Append("logs").Append("zelk_browser.log"));
  }
  std::string Errors() const { return process_.Errors(); }

 private:
  std::vector<base::Value::Dict> Results() const {
    std::vector<base::Value::Dict> results;
    for (const std::string& line :
         base::SplitString(process_.Output(), "\n", base::KEEP_WHITESPACE,
                           base::SPLIT_WANT_NONEMPTY)) {
      std::optional<base::Value::Dict> parsed =
          base::JSONReader::ReadDict(line);
      if (parsed && parsed->FindString("command")) {
        results.push_back(std::move(*parsed));
      }
    }
    return results;
  }

  base::FilePath user_data_dir_;
  mutable LiveProcess process_;
};

class ControlEndToEndTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dir_.CreateUniqueTempDir()); }

  base::FilePath Path(const std::string& name) const {
    return dir_.GetPath().Append(name);
  }

  // A companion on a server name of this test's own; another name is tried
  // when someone else holds the port.
  std::unique_ptr<LiveProcess> StartCompanion(const std::string& label) {
    for (int attempt = 0; attempt < 10; ++attempt) {
      server_name_ = "zelk_control_e2e_" + std::to_string(getpid()) + "_" +
                     label + std::to_string(attempt);
      if (auto companion = StartCompanionOn(server_name_)) {
        return companion;
      }
    }
    ADD_FAILURE() << "no companion could listen";
    return nullptr;
  }

  // A companion on `server_name`, or null when it cannot listen there.
  std::unique_ptr<LiveProcess> StartCompanionOn(const std::string& name) {
    auto companion = std::make_unique<LiveProcess>(
        std::vector<std::string>{BROWSER_CONTROL_PATH, "--server-name=" + name},
        Path("companion_" + name + "_" + std::to_string(++companions_)));
    if (companion->WaitForOutput(std::regex("listening on tcp://"))) {
      return companion;
    }
    return nullptr;
  }

  // The routing identity of the client whose CONNECT "hello" the companion
  // printed, once it did.
  static std::string ConnectedClient(LiveProcess& companion) {
    const std::regex connect(
        "frame from ([0-9]+_[0-9a-f]{8}): size=256 type=1 \\(CONNECT\\) "
        "text=\"hello\"");
    if (!companion.WaitForOutput(connect)) {
      return "";
    }
    const std::vector<std::string> ids =
        AllMatches(companion.Output(), connect);
    return ids.back();
  }

  // The hex of each CLIENT_MESSAGE the companion received, in order.
  static std::vector<std::string> ClientMessages(const LiveProcess& companion) {
    return AllMatches(
        companion.Output(),
        std::regex("\\(CLIENT_MESSAGE\\) text=\"[^\\n]*\" hex=([0-9a-f]*)\\n"));
  }

  // The independent peer's answer to `command` `argument`: its one line.
  std::string Peer(const std::string& command, const std::string& argument) {
    LiveProcess peer({PYTHON_PATH, CONTROL_PEER_PATH,
                      std::string("--proto-dir=") + CONTROL_PROTO_PYTHON_DIR,
                      command, argument},
                     Path("peer"));
    peer.CloseInput();
    EXPECT_EQ(peer.WaitForExit(), 0) << peer.Errors();
    std::string out = peer.Output();
    while (!out.empty() && out.back() == '\n') {
      out.pop_back();
    }
    return out;
  }

  base::Value::Dict PeerDecode(const std::string& hex) {
    const std::string line = Peer("decode-from-browser", hex);
    std::optional<base::Value::Dict> decoded = base::JSONReader::ReadDict(line);
    EXPECT_TRUE(decoded) << line;
    return decoded ? std::move(*decoded) : base::Value::Dict();
  }

  base::ScopedTempDir dir_;
  std::string server_name_;
  int companions_ = 0;
};

// What the browser side encodes is read back by the independent peer from the
// bytes the companion received, field by field.
TEST_F(ControlEndToEndTest, IndependentPeerReadsWhatTheBrowserSideSent) {
  auto companion = StartCompanion("from");
  ASSERT_TRUE(companion);
  const std::string long_account(300, 'a');
  LiveProcess sender(
      {CONTROL_MESSAGE_SENDER_PATH, "--server-name=" + server_name_,
       "--account=acme", "--user=alice", "--send=report",
       "--account=Zoë & Sons 東京", "--user=o\"brien",
       "--url=https://eu.updates.example/path?a=1", "--send=report",
       "--send=accept", "--send=refuse", "--account=" + long_account,
       "--send=report"},
      Path("sender"));
  ASSERT_TRUE(sender.WaitForOutput(std::regex("holding")))
      << sender.Output() << sender.Errors();
  const std::vector<std::string> sent =
      AllMatches(sender.Output(), std::regex("sent hex=([0-9a-f]*) -> 0"));
  ASSERT_EQ(sent.size(), 5u) << sender.Output();

  // The companion gets each encoding as the frame carries it: up to the first
  // zero byte and at most 251 bytes.
  const std::regex received(
      "\\(CLIENT_MESSAGE\\) text=\"[^\\n]*\" hex=([0-9a-f]*)\\n");
  ASSERT_TRUE(companion->WaitForLines(received, 5)) << companion->Output();
  sender.CloseInput();
  EXPECT_EQ(sender.WaitForExit(), 0) << sender.Output() << sender.Errors();
  const std::vector<std::string> hex =
      AllMatches(companion->Output(), received);
  ASSERT_EQ(hex.size(), 5u);
  EXPECT_EQ(hex[0], sent[0]);
  EXPECT_EQ(hex[1], sent[1]);
  EXPECT_EQ(hex[2], sent[2]);
  EXPECT_EQ(sent[2], "12020801");
  EXPECT_EQ(sent[3], "1200");
  EXPECT_EQ(hex[3], "12");
  EXPECT_EQ(hex[4], sent[4].substr(0, 2 * 251));

  struct Expected {
    const char* account;
    const char* user;
    std::optional<std::string> url;
  };
  const Expected reports[] = {
      {"acme", "alice", std::nullopt},
      {"Zoë & Sons 東京", "o\"brien", "https://eu.updates.example/path?a=1"},
  };
  for (size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    const base::Value::Dict decoded = PeerDecode(hex[i]);
    EXPECT_EQ(TextAt(decoded, "body"), "browser_info");
    EXPECT_EQ(TextAt(decoded, "account_name"), reports[i].account);
    EXPECT_EQ(TextAt(decoded, "user"), reports[i].user);
    EXPECT_EQ(TextAt(decoded, "version"), "1.1.0.50");
    const base::Value* url = decoded.Find("client_upgrade_regional_url");
    ASSERT_TRUE(url);
    if (reports[i].url) {
      EXPECT_EQ(url->GetString(), *reports[i].url);
    } else {
      EXPECT_TRUE(url->is_none());
    }
  }
  const base::Value::Dict accepted = PeerDecode(hex[2]);
  EXPECT_EQ(TextAt(accepted, "body"), "upgrade_confirmation");
  EXPECT_EQ(accepted.FindBool("confirmed"), true);
  // Cut by the frame, the refusal and the long report do not decode.
  EXPECT_TRUE(PeerDecode(hex[3]).FindString("error"));
  EXPECT_TRUE(PeerDecode(hex[4]).FindString("error"));

  // The companion says the same, and the browser side warned of both cuts.
  const std::string out = companion->Output();
  EXPECT_THAT(out, HasSubstr("account report: account_name=\"acme\" "
                             "user=\"alice\" version=\"1.1.0.50\" "
                             "client_upgrade_regional_url=unset"));
  EXPECT_THAT(out, HasSubstr("client_upgrade_regional_url=\"https://"
                             "eu.updates.example/path?a=1\""));
  EXPECT_THAT(out, HasSubstr("upgrade confirmation: confirmed=true"));
  EXPECT_THAT(out, HasSubstr("client message of 1 byte(s) does not decode as "
                             "FromBrowser: hex=12\n"));
  EXPECT_THAT(out, HasSubstr("client message of 251 byte(s) does not decode"));
  const std::string warnings = sender.Output() + sender.Errors();
  EXPECT_THAT(warnings, HasSubstr("the companion will get it cut before "
                                  "byte 1"));
  EXPECT_THAT(warnings, HasSubstr("it will arrive cut at 251 bytes"));
}

// The companion's announcement is byte for byte what the independent peer
// encodes, and the peer's encoding decodes on the browser side.
TEST_F(ControlEndToEndTest, AnnouncementsMatchTheIndependentEncoding) {
  auto companion = StartCompanion("to");
  ASSERT_TRUE(companion);
  LiveProcess sender({CONTROL_MESSAGE_SENDER_PATH,
                      "--server-name=" + server_name_, "--await-broadcasts=3"},
                     Path("sender"));
  ASSERT_TRUE(
      companion->WaitForOutput(std::regex("\\(CONNECT\\) text=\"hello\"")))
      << companion->Output();

  const std::string peer_hex = Peer("encode-to-browser", "3.1.4 ünï");
  ASSERT_EQ(peer_hex, "0a0d0a0b332e312e3420c3bc6ec3af");
  ASSERT_TRUE(companion->WriteLine("server-message plain words"));
  ASSERT_TRUE(companion->WriteLine("announce 2.0.1.7"));
  ASSERT_TRUE(companion->WriteLine("broadcast-hex " + peer_hex));
  // An empty version encodes with a zero byte: the browser reads one byte.
  ASSERT_TRUE(
      companion->WriteLine("broadcast-hex " + Peer("encode-to-browser", "")));
  ASSERT_TRUE(sender.WaitForOutput(std::regex("holding"))) << sender.Output();
  sender.CloseInput();
  ASSERT_EQ(sender.WaitForExit(), 0) << sender.Output();

  EXPECT_THAT(
      companion->Output(),
      HasSubstr("broadcast to 1 client(s): \"\\x0a\\x09\\x0a\\x072.0.1.7\" "
                "hex=" +
                Peer("encode-to-browser", "2.0.1.7")));
  EXPECT_THAT(companion->Output(),
              HasSubstr("note: a zero byte at offset 1: the browser will read "
                        "only 1 of 2 byte(s)"));
  const std::vector<std::string> broadcasts =
      AllMatches(sender.Output(), std::regex("sender: broadcast (.*)\\n"));
  EXPECT_THAT(broadcasts, ::testing::ElementsAre(
                              "hex=" + Peer("encode-to-browser", "2.0.1.7") +
                                  " version=\"2.0.1.7\"",
                              "hex=" + peer_hex + " version=\"3.1.4 ünï\"",
                              "hex=0a does not decode"));
  EXPECT_THAT(sender.Output(), HasSubstr("[SERVER MESSAGE] plain words"));
}

TEST_F(ControlEndToEndTest, CompanionRefusesBadCommands) {
  auto companion = StartCompanion("bad");
  ASSERT_TRUE(companion);
  for (const char* line : {"broadcast-hex 0g", "broadcast-hex abc", "announce",
                           "frobnicate 1", "server-message"}) {
    ASSERT_TRUE(companion->WriteLine(line));
  }
  ASSERT_TRUE(
      companion->WaitForLines(std::regex("unknown command|not an even"), 5))
      << companion->Output();
  const std::string out = companion->Output();
  EXPECT_THAT(out, HasSubstr("broadcast-hex: not an even number of hex digits: "
                             "\"0g\""));
  EXPECT_THAT(out, HasSubstr("broadcast-hex: not an even number of hex digits: "
                             "\"abc\""));
  EXPECT_THAT(out,
              HasSubstr("unknown command: \"announce\" (commands: announce "
                        "VERSION, broadcast-hex HEX, server-message TEXT)"));
  EXPECT_THAT(out, HasSubstr("unknown command: \"frobnicate 1\""));
  EXPECT_THAT(out, HasSubstr("unknown command: \"server-message\""));
  EXPECT_THAT(out, ::testing::Not(HasSubstr("broadcast to")));
  // It keeps serving after bad input.
  companion->Signal(SIGTERM);
  EXPECT_EQ(companion->WaitForExit(), 0);
}

// The update road as the user goes it: the browser connects, reports the
// extension's account, stores an announcement in "Local State" and keeps it
// across restarts until the running version satisfies it, sends the About
// page's confirmation, and says goodbye at quit.
TEST_F(ControlEndToEndTest, UpdateRoadAcrossRestarts) {
  auto companion = StartCompanion("road");
  ASSERT_TRUE(companion);
  const base::FilePath user_data_dir = Path("user_data");
  {
    Browser browser(user_data_dir, server_name_, Path("browser1"));
    const std::string id = ConnectedClient(*companion);
    ASSERT_FALSE(id.empty()) << companion->Output() << browser.Errors();

    browser.Run(
        "extension set connected true accountName \"Äcme Corp\" username "
        "\"zoë\" clientUpgradeServiceUrl \"https://eu.updates.example/\"");
    browser.Run("run");
    browser.Run("control tick report");
    ASSERT_TRUE(companion->WaitForOutput(std::regex("account report: ")))
        << companion->Output();
    const std::vector<std::string> reports = ClientMessages(*companion);
    ASSERT_EQ(reports.size(), 1u);
    const base::Value::Dict report = PeerDecode(reports[0]);
    EXPECT_EQ(TextAt(report, "body"), "browser_info");
    EXPECT_EQ(TextAt(report, "account_name"), "Äcme Corp");
    EXPECT_EQ(TextAt(report, "user"), "zoë");
    EXPECT_EQ(TextAt(report, "version"), "1.1.0.50");
    EXPECT_EQ(TextAt(report, "client_upgrade_regional_url"),
              "https://eu.updates.example/");

    ASSERT_TRUE(companion->WriteLine("announce 149.0.0.0"));
    EXPECT_EQ(browser.Run("control wait 1").FindInt("announcements"), 1);
    EXPECT_EQ(browser.Pref("zelk.update_available"), base::Value(true));
    EXPECT_EQ(browser.Pref("zelk.update_version"), base::Value("149.0.0.0"));
    EXPECT_EQ(browser.Run("control state").FindBool("bubble_showing"), true);

    // The About page's install request.
    browser.Run("settings open help");
    EXPECT_TRUE(browser.Run("settings send installZelkUpdate []")
                    .FindList("replies")
                    ->empty());
    ASSERT_TRUE(companion->WaitForOutput(
        std::regex("upgrade confirmation: confirmed=true")))
        << companion->Output();
    EXPECT_EQ(ClientMessages(*companion).back(), "12020801");

    EXPECT_EQ(browser.Quit(), 0);
    EXPECT_TRUE(companion->WaitForOutput(
        std::regex("frame from " + id +
                   ": size=256 type=2 \\(DISCONNECT\\) text=\"Goodbye\"")))
        << companion->Output();
    const std::string log = browser.Log();
    EXPECT_THAT(log, HasSubstr("AutoUpdateThread::SendUpgradeInfoIfExists - "
                               "Sent account info for: Äcme Corp"));
    EXPECT_THAT(log, HasSubstr("Update available, version: 149.0.0.0"));
    EXPECT_THAT(log, HasSubstr("Sent upgrade confirmation: true"));
  }
  // Stored on disk, as the next start reads it.
  std::optional<base::Value::Dict> local_state = base::JSONReader::ReadDict(
      zelk::test::ReadText(user_data_dir.Append("Local State")));
  ASSERT_TRUE(local_state);
  EXPECT_EQ(local_state->FindBoolByDottedPath("zelk.update_available"), true);
  const std::string* stored =
      local_state->FindStringByDottedPath("zelk.update_version");
  ASSERT_TRUE(stored);
  EXPECT_EQ(*stored, "149.0.0.0");

  {
    // 149.0.0.0 is above the running 148.0.7778.0: it stays pending. A new
    // announcement of the running version replaces it.
    Browser browser(user_data_dir, server_name_, Path("browser2"));
    ASSERT_FALSE(ConnectedClient(*companion).empty());
    browser.Run("control state");
    browser.Run("run");
    EXPECT_EQ(browser.Pref("zelk.update_available"), base::Value(true));
    EXPECT_EQ(browser.Pref("zelk.update_version"), base::Value("149.0.0.0"));
    ASSERT_TRUE(companion->WriteLine("announce 148.0.7778"));
    browser.Run("control wait 1");
    EXPECT_EQ(browser.Pref("zelk.update_version"), base::Value("148.0.7778"));
    EXPECT_EQ(browser.Quit(), 0);
    EXPECT_THAT(browser.Log(), Not(HasSubstr("clearing update prefs")));
  }
  {
    // The running version satisfies it now: cleared at start.
    Browser browser(user_data_dir, server_name_, Path("browser3"));
    // The control thread's start has posted its check by the time it answers,
    // and the check has run once the UI thread is idle.
    browser.Run("control state");
    browser.Run("run");
    EXPECT_EQ(browser.Pref("zelk.update_available"), base::Value(false));
    EXPECT_EQ(browser.Pref("zelk.update_version"), base::Value(""));
    EXPECT_EQ(browser.Quit(), 0);
    EXPECT_THAT(browser.Log(),
                HasSubstr("Current version 148.0.7778.0 is >= update version "
                          "148.0.7778, clearing update prefs"));
  }
}

// The browser connects once; a companion that comes up later, or dies and
// comes back, is reached without the browser doing anything.
TEST_F(ControlEndToEndTest,
       ChannelComesUpByItselfAndSurvivesACompanionRestart) {
  const std::string name =
      "zelk_control_e2e_" + std::to_string(getpid()) + "_late";
  Browser browser(Path("user_data"), name, Path("browser"));
  browser.Run(
      "extension set connected true accountName \"acme\" username \"alice\"");
  browser.Run("run");
  browser.Run("control tick report");

  auto companion = StartCompanionOn(name);
  ASSERT_TRUE(companion);
  // What the browser sent before is delivered once the companion listens.
  EXPECT_FALSE(ConnectedClient(*companion).empty()) << companion->Output();
  browser.Run("control tick report");
  ASSERT_TRUE(companion->WaitForOutput(
      std::regex("account report: account_name=\"acme\" user=\"alice\"")))
      << companion->Output();
  ASSERT_TRUE(companion->WriteLine("announce 150.1"));
  EXPECT_EQ(browser.Run("control wait 1").FindInt("announcements"), 1);

  companion->Signal(SIGKILL);
  companion->WaitForExit();
  companion = StartCompanionOn(name);
  ASSERT_TRUE(companion);
  browser.Run("control tick report");
  ASSERT_TRUE(companion->WaitForOutput(
      std::regex("account report: account_name=\"acme\" user=\"alice\"")))
      << companion->Output();
  // Known again by its report, the browser gets the next announcement.
  ASSERT_TRUE(companion->WriteLine("announce 150.2"));
  EXPECT_EQ(browser.Run("control wait 2").FindInt("announcements"), 2);
  EXPECT_EQ(browser.Pref("zelk.update_version"), base::Value("150.2"));

  EXPECT_EQ(browser.Quit(), 0);
  EXPECT_TRUE(
      companion->WaitForOutput(std::regex("\\(DISCONNECT\\) text=\"Goodbye\"")))
      << companion->Output();
}

// The bubble's answers reach the companion. Cancel's refusal encodes with a
// zero byte, so the frame cuts it to one byte that the companion cannot
// decode; the browser warned of that. After OK no bubble opens again.
TEST_F(ControlEndToEndTest, BubbleAnswersReachTheCompanion) {
  auto companion = StartCompanion("bubble");
  ASSERT_TRUE(companion);
  Browser browser(Path("user_data"), server_name_, Path("browser"));
  ASSERT_FALSE(ConnectedClient(*companion).empty()) << companion->Output();

  ASSERT_TRUE(companion->WriteLine("announce 149.0.0.0"));
  browser.Run("control wait 1");
  base::Value::Dict bubble = browser.Run("bubble");
  EXPECT_EQ(bubble.FindBool("shown"), true);
  EXPECT_EQ(TextAt(bubble, "title"), "New version available.");
  EXPECT_EQ(browser.Run("bubble cancel").FindBool("shown"), false);
  ASSERT_TRUE(companion->WaitForOutput(
      std::regex("client message of 1 byte\\(s\\) does not decode as "
                 "FromBrowser: hex=12\\n")))
      << companion->Output();
  EXPECT_EQ(ClientMessages(*companion).back(), "12");
  EXPECT_TRUE(PeerDecode("12").FindString("error"));

  // Cancelled, the next announcement opens a new bubble.
  ASSERT_TRUE(companion->WriteLine("announce 149.0.0.1"));
  browser.Run("control wait 2");
  EXPECT_EQ(browser.Run("bubble").FindBool("shown"), true);
  browser.Run("bubble ok");
  ASSERT_TRUE(companion->WaitForOutput(
      std::regex("upgrade confirmation: confirmed=true")))
      << companion->Output();
  EXPECT_EQ(ClientMessages(*companion).back(), "12020801");

  // Accepted, none opens for the rest of the run, but the version is stored.
  ASSERT_TRUE(companion->WriteLine("announce 149.0.0.2"));
  browser.Run("control wait 3");
  EXPECT_EQ(browser.Run("bubble").FindBool("shown"), false);
  EXPECT_EQ(TextAt(browser.Run("localstate"), "zelk.update_version"),
            "149.0.0.2");
  EXPECT_EQ(browser.Quit(), 0);

  zelk::test::ShellRun run;
  run.log = browser.Log();
  EXPECT_EQ(run.LogCount("WARNING",
                         "zelk::EncodeForControlChannel - The 2-byte encoding "
                         "holds a zero byte at offset 1: the companion will "
                         "get it cut before byte 1"),
            1u);
  EXPECT_EQ(run.LogCount("ZELK",
                         "Update bubble closed, ready to show new "
                         "notifications"),
            1u);
  EXPECT_EQ(run.LogCount("ZELK",
                         "Update bubble is already showing, skipping "
                         "duplicate display"),
            1u);
  // Only the two answers were sent: no report without an account.
  EXPECT_EQ(ClientMessages(*companion).size(), 2u);
}

// The demonstration's update road, as scripts/run-demo runs it: the companion
// announces once the browser has said hello, and the confirmation reaches it.
TEST_F(ControlEndToEndTest, UpdateDemonstrationWalksTheRoad) {
  auto companion = StartCompanion("demo");
  ASSERT_TRUE(companion);
  LiveProcess browser(
      {zelk::test::IsolatedLauncher(ZELK_BROWSER_PATH, Path("browser")),
       "--json", "--user-data-dir=" + Path("ud").value(),
       "--control-server-name=" + server_name_,
       std::string("--script=") + ZELK_SHELL_SOURCE_DIR + "/demo_update.txt"},
      Path("browser"));
  browser.CloseInput();
  ASSERT_FALSE(ConnectedClient(*companion).empty()) << companion->Output();
  ASSERT_TRUE(companion->WriteLine("announce 149.0.0.0"));
  ASSERT_EQ(browser.WaitForExit(), 0) << browser.Errors();

  size_t results = 0;
  for (const std::string& line :
       base::SplitString(browser.Output(), "\n", base::KEEP_WHITESPACE,
                         base::SPLIT_WANT_NONEMPTY)) {
    std::optional<base::Value::Dict> parsed = base::JSONReader::ReadDict(line);
    ASSERT_TRUE(parsed) << line;
    if (parsed->FindString("command")) {
      ++results;
      EXPECT_EQ(parsed->FindBool("ok"), true) << line;
    }
  }
  EXPECT_GT(results, 5u);
  EXPECT_TRUE(companion->WaitForOutput(
      std::regex("account report: account_name=\"Example Corp\"")));
  EXPECT_TRUE(companion->WaitForOutput(
      std::regex("upgrade confirmation: confirmed=true")))
      << companion->Output();
}

}  // namespace
