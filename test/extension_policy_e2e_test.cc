// Runs the built zelk_browser as a real process on the extension policy's
// road: the command-line and page routes of unpacked loading refused, packed
// installs allowed and refused by the configuration, and what the extensions
// page is told.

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

namespace {

using zelk::test::ReadText;
using zelk::test::ShellRun;

using ::testing::HasSubstr;



// Each test gets a fresh temporary directory that holds its scripts, the output of its runs and
// the browser's user data. SetUp only names the user data directory and does not create it, so a
// test can put files there before the first run, as BadInputGetsClearErrors does. Every run with
// the default arguments uses that same directory, so what one run leaves in the profile is there
// for the next.
class ExtensionPolicyE2ETest : public ::testing::Test {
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
    // The counter goes into both names, so a second run in one test gets session1.txt and run1 and
    // leaves session0.txt and run0 alone. Both paths have to be built before the increment below,
    // or the numbers of a pair would differ.
    const base::FilePath script_path =
        temp_dir_.GetPath().Append("session" + std::to_string(runs_) + ".txt");
    const base::FilePath output =
        temp_dir_.GetPath().Append("run" + std::to_string(runs_));
    ++runs_;
    // EXPECT rather than ASSERT, because a fatal assertion returns without a value and this
    // function has to return a ShellRun.
    EXPECT_TRUE(base::WriteFile(script_path, script));
    // Given arguments replace the defaults as a whole. A caller that passes its own must include
    // --json, the user data directory and a --script, since the script written above is then not
    // handed to the browser.
    if (args.empty()) {
      args = {"--json", "--user-data-dir=" + user_data_dir_.value(),
              "--script=" + script_path.value()};
    }
    return zelk::test::RunZelkBrowser(ZELK_BROWSER_PATH, args, output,
                                      environment);
  }

  // Deletes the whole tree when the fixture is destroyed, so nothing of a run outlives its test.
  base::ScopedTempDir temp_dir_;
  base::FilePath user_data_dir_;
  int runs_ = 0;
};

constexpr char kUnpackedDisabled[] =
    "Loading of unpacked extensions is disabled by the administrator.";
// Both identifiers have the form of an extension identifier, 32 letters from a to p. The refusal
// of the second therefore comes from the policy and not from the check that rejects "not-an-id" in
// the test below.
constexpr char kAllowedId[] = "pbgcmjoaelfkhdinpamgcobkedjlhfni";
constexpr char kOtherId[] = "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa";

// The enabled extensions a result or event lists, by identifier.
std::vector<std::string> EnabledIds(const base::Value::List& enabled) {
  std::vector<std::string> ids;
  for (const base::Value& extension : enabled) {
    // Entries that are no dictionary or have no string "id" are skipped, so the result can be
    // shorter than the list.
    if (extension.is_dict() && extension.GetDict().FindString("id")) {
      ids.push_back(*extension.GetDict().FindString("id"));
    }
  }
  return ids;
}

// One session takes all the routes in turn: --load-extension at start-up, two installs, two
// unpacked loads, and only then the two listing commands, so that the lists show what the earlier
// commands left behind.
TEST_F(ExtensionPolicyE2ETest, ConfigurationGatesInstallsAndUnpackedLoading) {
  const base::FilePath unpacked = temp_dir_.GetPath().Append("unpacked ext");
  ASSERT_TRUE(base::CreateDirectory(unpacked));
  // The manifest is complete, so the directory would pass as an extension and its refusal can only
  // be due to the policy.
  ASSERT_TRUE(base::WriteFile(unpacked.Append("manifest.json"),
                              R"({"name": "Unpacked", "version": "1.0",
                                  "manifest_version": 3})"));
  const base::FilePath script = temp_dir_.GetPath().Append("road.txt");
  ASSERT_TRUE(base::WriteFile(
      script, "extension install " + std::string(kAllowedId) +
                  " name=Allowed Helper\n"
                  "extension install " +
                  std::string(kOtherId) +
                  " name=Notes\n"
                  "extension load-unpacked " +
                  unpacked.value() +
                  "\n"
                  "extension load-unpacked " +
                  temp_dir_.GetPath().Append("missing").value() +
                  "\n"
                  "extensions page-info\n"
                  "extensions list\n"));
  // The extra --load-extension switch means the full argument list is given here. The empty script
  // is written but not used; the session runs road.txt.
  const ShellRun run =
      RunShell("", {"--json", "--user-data-dir=" + user_data_dir_.value(),
                    "--script=" + script.value(),
                    "--load-extension=" + unpacked.value()});
  ASSERT_EQ(run.exit_code, 0) << run.err;

  // Start-up: the command-line route is refused and the user is shown why.
  const std::vector<const base::Value::Dict*> started =
      run.Events("browser_started");
  // Fatal, because the next line indexes the first element.
  ASSERT_EQ(started.size(), 1u);
  const base::Value::List* start_errors = started[0]->FindList("load_errors");
  ASSERT_TRUE(start_errors);
  ASSERT_EQ(start_errors->size(), 1u);
  EXPECT_EQ(*(*start_errors)[0].GetDict().FindString("error"),
            kUnpackedDisabled);
  EXPECT_EQ(*(*start_errors)[0].GetDict().FindString("path"), unpacked.value());

  // Results are counted from zero for each command by itself: 0 is the install of kAllowedId, 1
  // that of kOtherId.
  const base::Value::Dict* allowed = run.Result("extension install", 0);
  ASSERT_TRUE(allowed);
  EXPECT_EQ(allowed->FindBool("ok"), true);
  EXPECT_EQ(allowed->FindBool("installed"), true);
  EXPECT_EQ(*allowed->FindString("name"), "Allowed Helper");

  const base::Value::Dict* refused = run.Result("extension install", 1);
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->FindBool("ok"), false);
  // The message carries the name given by name= in the script, not the identifier.
  EXPECT_EQ(*refused->FindString("error"),
            "Extension installation Notes is not allowed by corporate policy");

  // The page's route: the same refusal, whatever the path holds.
  for (size_t n : {0u, 1u}) {
    // The first path is the directory with the manifest, the second was never created. An
    // identical error for both shows that the missing directory is not what gets reported.
    const base::Value::Dict* load = run.Result("extension load-unpacked", n);
    ASSERT_TRUE(load);
    EXPECT_EQ(load->FindBool("ok"), false);
    EXPECT_EQ(*load->FindString("error"), kUnpackedDisabled);
  }

  const base::Value::Dict* page = run.Result("extensions page-info");
  ASSERT_TRUE(page);
  const base::Value::List* info = page->FindList("profile_info");
  ASSERT_TRUE(info);
  // Compares the pairs in order and with their types, so a new, missing or moved entry fails here.
  // BadInputGetsClearErrors reads the same list by position.
  EXPECT_EQ(*info, base::JSONReader::Read(R"([
      ["canLoadUnpacked", false], ["inDeveloperMode", false],
      ["isDeveloperModeControlledByPolicy", true],
      ["isIncognitoAvailable", true], ["isChildAccount", false],
      ["isMv2DeprecationNoticeDismissed", false]])")
                       ->GetList());

  const base::Value::Dict* list = run.Result("extensions list");
  ASSERT_TRUE(list);
  const std::vector<std::string> ids = EnabledIds(*list->FindList("enabled"));
  EXPECT_THAT(ids, ::testing::Contains(kAllowedId));
  EXPECT_THAT(ids, ::testing::Not(::testing::Contains(kOtherId)));
  EXPECT_EQ(ids.size(), 4u);  // The three component extensions and one more.
  // The page's own loads are told to the page, not shown as the start's was.
  EXPECT_EQ(list->FindList("load_errors")->size(), 1u);

  // The product log records each of the provider's decisions.
  const std::string log =
      ReadText(user_data_dir_.Append("logs").Append("zelk_browser.log"));
  // The decision is logged as a number, 1 for allowed and 0 for refused, next to the name from the
  // script.
  EXPECT_THAT(log, HasSubstr("zelk::PolicyProvider::IsAllowed - installation "
                             "of extension Allowed Helper is allowed: 1"));
  EXPECT_THAT(log, HasSubstr("zelk::PolicyProvider::IsAllowed - installation "
                             "of extension Notes is allowed: 0"));
}

TEST_F(ExtensionPolicyE2ETest, BadInputGetsClearErrors) {
  // Preferences of the wrong type are kept out, not obeyed.
  ASSERT_TRUE(base::CreateDirectory(user_data_dir_.Append("Default")));
  // Both values are strings where the browser expects another type. The file has to be in place
  // before the run, since the browser reads it when it loads the profile.
  ASSERT_TRUE(
      base::WriteFile(user_data_dir_.Append("Default").Append("Preferences"),
                      R"({"extensions": {"ui": {"developer_mode": "on"}},
          "incognito": {"mode_availability": "disabled"}})"));
  const ShellRun run = RunShell(
      "extension install not-an-id\n"
      "extension install " +
      std::string(kAllowedId) +
      " Helper\n"
      "extension load-unpacked\n"
      "extensions page-info\n");
  ASSERT_EQ(run.exit_code, 0) << run.err;
  // The number n counts within one command, so the load-unpacked line, third in the script, is
  // result 0 of its own command. The second install has a good identifier but a bare "Helper"
  // where name=TEXT belongs.
  const struct {
    const char* command;
    size_t n;
    const char* error_part;
  } kErrors[] = {
      {"extension install", 0, "not an extension identifier"},
      {"extension install", 1, "expected name=TEXT"},
      {"extension load-unpacked", 0, "usage"},
  };
  for (const auto& e : kErrors) {
    SCOPED_TRACE(e.error_part);
    const base::Value::Dict* result = run.Result(e.command, e.n);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->FindBool("ok"), false);
    ASSERT_TRUE(result->FindString("error"));
    EXPECT_THAT(*result->FindString("error"), HasSubstr(e.error_part));
  }
  const base::Value::Dict* page = run.Result("extensions page-info");
  ASSERT_TRUE(page);
  const base::Value::List& info = *page->FindList("profile_info");
  // Fatal, since the lines below index into the list. Each entry is a pair, so
  // info[1].GetList()[1] is the value of the second pair.
  ASSERT_EQ(info.size(), 6u);
  // Off and available are what the page reports once the two strings are ignored: "on" did not
  // switch developer mode on, and "disabled" did not take incognito away.
  EXPECT_EQ(info[1].GetList()[1].GetBool(), false);  // inDeveloperMode
  EXPECT_EQ(info[3].GetList()[1].GetBool(), true);   // isIncognitoAvailable
}

}  // namespace
