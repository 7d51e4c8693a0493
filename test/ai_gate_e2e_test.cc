// Runs the built zelk_browser as a real process on a scripted session and
// checks, through "ai", that no AI entry point shows: with the configuration's
// data, with a configuration whose profile has no data, and in an incognito
// profile, which has no configuration.

#include <fcntl.h>
#include <unistd.h>

#include <optional>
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
#include "gtest/gtest.h"
#include "test/support/zelk_browser_run.h"

namespace {

// Runs zelk_browser --json on `script` in `user_data_dir`; every line of its
// standard output parsed (a line that is no JSON object fails the test).
std::vector<base::Value::Dict> RunSession(const base::FilePath& dir,
                                          const std::string& script,
                                          int* exit_code) {
  const base::FilePath script_path = dir.Append("session.txt");
  EXPECT_TRUE(base::WriteFile(script_path, script));
  std::vector<std::string> argv = {
      "--json",
      "--user-data-dir=" + dir.Append("user data").value(),
      "--script=" + script_path.value()};
  zelk::test::ShellRun run = zelk::test::RunZelkBrowser(
      ZELK_BROWSER_PATH, argv, dir.Append("run"));
  *exit_code = run.exit_code;
  return std::move(run.lines);
}

std::vector<const base::Value::Dict*> Results(
    const std::vector<base::Value::Dict>& lines,
    const std::string& command) {
  std::vector<const base::Value::Dict*> found;
  for (const base::Value::Dict& line : lines) {
    const std::string* name = line.FindString("command");
    if (name && *name == command) {
      found.push_back(&line);
    }
  }
  return found;
}

TEST(AiGateE2ETest, NoAiEntryPointWithOrWithoutAConfiguration) {
  base::ScopedTempDir dir;
  ASSERT_TRUE(dir.CreateUniqueTempDir());
  int exit_code = -1;
  const std::vector<base::Value::Dict> lines = RunSession(
      dir.GetPath(),
      "extension set connected true homePageUrl \"https://example.com/\"\n"
      "run\n"
      "config\n"
      "ai\n"
      "profile new Fresh\n"
      "run\n"
      "config\n"
      "ai\n"
      "profile incognito\n"
      "ai\n"
      "quit\n",
      &exit_code);
  EXPECT_EQ(exit_code, 0);

  // The first two profiles have a configuration, the first with the
  // extension's data, the second with none of it.
  const std::vector<const base::Value::Dict*> configs =
      Results(lines, "config");
  ASSERT_EQ(configs.size(), 2u);
  ASSERT_TRUE(configs[0]->FindDict("data"));
  EXPECT_EQ(configs[0]->FindDict("data")->FindBool("connected"), true);
  EXPECT_EQ(configs[1]->FindBool("config"), true);
  const base::Value* fresh_data = configs[1]->Find("data");
  ASSERT_TRUE(fresh_data);
  EXPECT_TRUE(fresh_data->is_none() ||
              (fresh_data->is_dict() && fresh_data->GetDict().empty()))
      << *fresh_data;

  // Everything off: the platform's own settings of the two neighbouring
  // values stay (tab previews on, several tabs off).
  base::Value::Dict new_tab_page_off;
  new_tab_page_off.Set("searchboxShowComposeEntrypoint", false);
  new_tab_page_off.Set("searchboxShowComposebox", false);
  new_tab_page_off.Set("composeboxShowContextMenu", false);
  new_tab_page_off.Set("composeboxShowContextMenuTabPreviews", true);
  new_tab_page_off.Set("composeboxContextMenuEnableMultiTabSelection", false);
  new_tab_page_off.Set("composeboxShowDeepSearchButton", false);
  new_tab_page_off.Set("composeboxShowCreateImageButton", false);
  new_tab_page_off.Set("actionChipsEnabled", false);

  const struct {
    const char* profile;
    bool incognito;
    bool config;
    const char* page;
  } kExpected[] = {
      {"Default", false, true, "https://example.com/"},
      {"Fresh", false, true, "chrome://new-tab-page/"},
      {"Fresh", true, false, ""},
  };
  const std::vector<const base::Value::Dict*> ai = Results(lines, "ai");
  ASSERT_EQ(ai.size(), std::size(kExpected));
  for (size_t i = 0; i < ai.size(); ++i) {
    const auto& e = kExpected[i];
    SCOPED_TRACE(testing::Message()
                 << e.profile << ", incognito " << e.incognito);
    EXPECT_EQ(ai[i]->FindBool("ok"), true);
    EXPECT_EQ(*ai[i]->FindString("profile"), e.profile);
    EXPECT_EQ(ai[i]->FindBool("incognito"), e.incognito);
    EXPECT_EQ(ai[i]->FindBool("config"), e.config);
    EXPECT_EQ(*ai[i]->FindString("page"), e.page);
    EXPECT_EQ(ai[i]->FindBool("ai_mode_allowed"), false);
    // The user's choice stays at its default, to show the button.
    EXPECT_EQ(ai[i]->FindBool("show_ai_mode_omnibox_button"), true);
    EXPECT_EQ(ai[i]->FindBool("button_eligible"), false);
    EXPECT_EQ(ai[i]->FindBool("icon_visible"), false);
    ASSERT_TRUE(ai[i]->FindDict("new_tab_page"));
    EXPECT_EQ(*ai[i]->FindDict("new_tab_page"), new_tab_page_off);
  }
}

}  // namespace
