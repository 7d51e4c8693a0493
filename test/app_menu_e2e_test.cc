// Runs the built zelk_browser as a real process with today's developer-tools
// password and reads its app menu and help entry points as the user meets
// them: the configuration's menu, the share section following the policy
// preference, every help entry point leading to the support page, and an
// off-the-record profile, which has no configuration.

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
#include "base/strings/string_number_conversions.h"
#include "base/strings/string_split.h"
#include "base/time/time.h"
#include "base/values.h"
#include "gtest/gtest.h"
#include "test/support/zelk_browser_run.h"
#include "zelk/buildflags/product_settings.h"
#include "zelk/devtools_password.h"

namespace {

std::vector<base::Value::Dict> RunSession(const base::FilePath& dir,
                                          const std::string& script,
                                          const std::vector<std::string>& args,
                                          int* exit_code) {
  const base::FilePath script_path = dir.Append("session.txt");
  EXPECT_TRUE(base::WriteFile(script_path, script));
  std::vector<std::string> argv = {
      "--json",
      "--user-data-dir=" + dir.Append("user data").value(),
      "--script=" + script_path.value()};
  argv.insert(argv.end(), args.begin(), args.end());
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

// A menu level in one line: ids, "|" for separators, "T:label" for titles,
// submenus in braces.
std::string Tree(const base::Value::List& items) {
  std::string out;
  for (const base::Value& value : items) {
    const base::Value::Dict& item = value.GetDict();
    if (!out.empty()) {
      out += ' ';
    }
    const std::string type = *item.FindString("type");
    if (type == "separator") {
      out += '|';
    } else if (type == "title") {
      out.append("T:").append(*item.FindString("label"));
    } else {
      out += base::NumberToString(item.FindInt("id").value_or(-1));
      if (type == "submenu") {
        out.append("{").append(Tree(*item.FindList("items"))).append("}");
      }
    }
  }
  return out;
}

const base::Value::Dict* Item(const base::Value::List& items, int id) {
  for (const base::Value& value : items) {
    if (value.GetDict().FindInt("id") == id) {
      return &value.GetDict();
    }
  }
  return nullptr;
}

TEST(AppMenuEndToEnd, MenusAndHelpAsTheUserSeesThem) {
  base::ScopedTempDir dir;
  ASSERT_TRUE(dir.CreateUniqueTempDir());
  const std::string script =
      "menu app\n"
      "pref set sharing_hub.desktop_sharing_hub_enabled false\n"
      "menu app\n"
      "help 0\nhelp 1\nhelp 2\nhelp 3\nhelp 4\n"
      "tabs\n"
      "profile incognito\n"
      "help 1\n"
      "menu app\n"
      "help 7\n"
      "quit\n";
  int exit_code = -1;
  const std::vector<base::Value::Dict> lines =
      RunSession(dir.GetPath(), script,
                 {"--devtools-password=" +
                  zelk::compute_devtools_password(base::Time::Now())},
                 &exit_code);
  EXPECT_EQ(exit_code, 0);

  const std::vector<const base::Value::Dict*> menus =
      Results(lines, "menu app");
  ASSERT_EQ(menus.size(), 3u);
  for (const base::Value::Dict* menu : menus) {
    ASSERT_TRUE(menu->FindList("items")) << *menu;
  }
  const std::string help = "40244{40018 40020 56000} 40015 34031";
  // The configuration: no incognito or Lens item, no cast or device sharing,
  // copy link under the policy's sharing hub, developer tools unlocked by the
  // password, Support last in Help.
  EXPECT_EQ(Tree(*menus[0]->FindList("items")),
            "34014 34000 | 35003 37150 35009 37300{T:Save 35004 | 44001 44000 "
            "| T:Share 34060} | 40249{40013 40285 | 40004} | " +
                help);
  const base::Value::List& top = *menus[0]->FindList("items");
  ASSERT_TRUE(Item(top, 37300));
  EXPECT_EQ(*Item(top, 37300)->FindString("label"), "Save and share");
  const base::Value::Dict* support =
      Item(*Item(top, 40244)->FindList("items"), 56000);
  ASSERT_TRUE(support);
  EXPECT_EQ(*support->FindString("label"), "Support");
  EXPECT_EQ(*support->FindString("icon"), "kZelkSupportIcon");
  // The sharing hub off and sharing not allowed: no share section at all.
  EXPECT_EQ(Tree(*menus[1]->FindList("items")),
            "34014 34000 | 35003 37150 35009 37300{T:Save 35004 | 44001 "
            "44000} | 40249{40013 40285 | 40004} | " +
                help);
  // An off-the-record profile has no configuration: its incognito item
  // follows the platform, the gated items stay out.
  EXPECT_EQ(*menus[2]->FindString("profile"), "Default");
  EXPECT_TRUE(menus[2]->FindBool("incognito").value_or(false));
  EXPECT_EQ(Tree(*menus[2]->FindList("items")),
            "34014 34000 34001 | 35003 37150 35009 37300{T:Save 35004 | 44001 "
            "44000} | 40249{40013 40285} | " +
                help);

  const std::vector<const base::Value::Dict*> helps = Results(lines, "help");
  ASSERT_EQ(helps.size(), 7u);
  for (int source = 0; source < 5; ++source) {
    SCOPED_TRACE(source);
    const base::Value::Dict& result = *helps[static_cast<size_t>(source)];
    EXPECT_EQ(result.FindBool("ok"), true);
    EXPECT_EQ(*result.FindString("url"), zelk::kZelkSupportPageURL);
    // One tab: the page opened once is the one each later entry point shows.
    EXPECT_EQ(result.FindInt("tab"), 0);
    EXPECT_EQ(result.FindInt("tabs"), 1);
  }
  const std::vector<const base::Value::Dict*> tabs = Results(lines, "tabs");
  ASSERT_EQ(tabs.size(), 1u);
  ASSERT_EQ(tabs[0]->FindList("tabs")->size(), 1u);
  // Without a configuration the platform's own help page opens.
  EXPECT_EQ(helps[5]->FindBool("ok"), true);
  const std::string* platform_help = helps[5]->FindString("url");
  ASSERT_TRUE(platform_help);
  EXPECT_NE(*platform_help, zelk::kZelkSupportPageURL);
  EXPECT_NE(platform_help->find("ctx=menu"), std::string::npos);
  // A source that is none of the entry points is refused.
  EXPECT_EQ(helps[6]->FindBool("ok"), false);
  EXPECT_TRUE(helps[6]->FindString("error"));
}

}  // namespace
