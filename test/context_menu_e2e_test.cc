// Runs the built zelk_browser on scripted sessions and right-clicks the way a
// user does: the page, a link, an image, a video, audio and a frame in a tab
// of a profile with its configuration (no Lens, cast or QR-code item, the
// developer commands disabled, no view page source), the same after today's
// developer-tools password, and in an off-the-record profile, which has no
// configuration; and the command refusing bad input.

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
#include "gmock/gmock.h"
#include "gtest/gtest.h"
#include "test/support/zelk_browser_run.h"
#include "zelk/devtools_password.h"

namespace {

using zelk::test::ShellRun;

using ::testing::HasSubstr;

// A separator in an expected item list.
constexpr int kSep = -1;

// Connected, so the tab shows its page rather than the blocked page.
constexpr char kOpenPage[] =
    "extension set connected true\n"
    "tab new https://example.com/page\n";
constexpr char kClicks[] =
    "menu context page\n"
    "menu context link url=https://example.com/next\n"
    "menu context image src=https://example.com/a.png\n"
    "menu context video src=https://example.com/a.webm\n"
    "menu context audio src=https://example.com/a.ogg\n"
    "menu context frame url=https://example.com/frame\n"
    "menu context page url=file:///tmp/page.html\n";

const std::vector<int> kPageStart = {33000, 33001, 33002, kSep, 35004, 35003};
const std::vector<int> kLink = {50100, 50101, 50102, kSep, 50103, 50104};
const std::vector<int> kImage = {50123, 50120, 50122, 50121};
const std::vector<int> kMedia = {50130, 50131, 50132, 50133, kSep, 50126};
const std::vector<int> kFrame = {kSep, 50181, 50180};
const std::vector<int> kInspect = {kSep, 50162};

std::vector<int> Join(std::vector<std::vector<int>> parts) {
  std::vector<int> all;
  for (const std::vector<int>& part : parts) {
    all.insert(all.end(), part.begin(), part.end());
  }
  return all;
}


// The menu's items as command ids, kSep for a separator.
std::vector<int> ItemIds(const base::Value::Dict* result) {
  std::vector<int> ids;
  if (!result || !result->FindList("items")) {
    return ids;
  }
  for (const base::Value& item : *result->FindList("items")) {
    const std::string* type = item.GetDict().FindString("type");
    ids.push_back(type && *type == "separator"
                      ? kSep
                      : item.GetDict().FindInt("id").value_or(0));
  }
  return ids;
}

// What the menu says of command `id`: its item's enabled state, else the
// developer command's.
std::optional<bool> Enabled(const base::Value::Dict* result, int id) {
  if (!result) {
    return std::nullopt;
  }
  for (const char* list : {"items", "developer_commands"}) {
    if (const base::Value::List* entries = result->FindList(list)) {
      for (const base::Value& entry : *entries) {
        if (entry.GetDict().FindInt("id") == id) {
          return entry.GetDict().FindBool("enabled");
        }
      }
    }
  }
  return std::nullopt;
}

class ContextMenuE2ETest : public ::testing::Test {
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

TEST_F(ContextMenuE2ETest, LockedConfigurationLeavesOutLensSharingAndSource) {
  const ShellRun run =
      RunShell(std::string(kOpenPage) + kClicks + "commands\nquit\n");
  ASSERT_EQ(run.exit_code, 0);
  const std::vector<const base::Value::Dict*> menus =
      run.Results("menu context");
  ASSERT_EQ(menus.size(), 7u);
  const std::vector<std::vector<int>> expected = {
      Join({kPageStart, {35016}, kInspect}),
      Join({kLink, kInspect}),
      Join({kImage, kInspect}),
      Join({kMedia, kInspect}),
      Join({kMedia, kInspect}),
      Join({kPageStart, {35016}, kFrame, kInspect}),
      Join({kPageStart, {35016}, kInspect}),
  };
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(ItemIds(menus[i]), expected[i]) << "menu " << i;
    for (int id : {50162, 50171, 50172, 50173, 40300, 40301, 35002, 50181}) {
      EXPECT_EQ(Enabled(menus[i], id), false) << "menu " << i << " " << id;
    }
  }
  // The link's incognito item stays enabled; its route refuses on its own.
  EXPECT_EQ(Enabled(menus[1], 50102), true);
  EXPECT_THAT(run.log,
              HasSubstr("RenderViewContextMenu::AppendSearchImageItem() "
                        "- zelk config lens_allowed is false"));
}

TEST_F(ContextMenuE2ETest, TodaysPasswordOffersSourceAndInspect) {
  const std::string password =
      zelk::compute_devtools_password(base::Time::Now());
  const ShellRun run =
      RunShell(std::string(kOpenPage) +
                   "menu context page\n"
                   "menu context frame url=https://example.com/frame\n"
                   "pref set webkit.webprefs.javascript_enabled false\n"
                   "menu context page\n"
                   "quit\n",
               {"--devtools-password=" + password});
  ASSERT_EQ(run.exit_code, 0);
  const std::vector<const base::Value::Dict*> menus =
      run.Results("menu context");
  ASSERT_EQ(menus.size(), 3u);
  EXPECT_EQ(ItemIds(menus[0]), Join({kPageStart, {35016, kSep, 35002, 50162}}));
  EXPECT_EQ(Enabled(menus[0], 50162), true);
  EXPECT_EQ(Enabled(menus[0], 35002), true);
  // View page source is for the page; the frame has its own items.
  EXPECT_EQ(ItemIds(menus[1]), Join({kPageStart, {35016}, kFrame, kInspect}));
  EXPECT_EQ(Enabled(menus[1], 50181), true);
  // Without script there is nothing to inspect, and view source follows.
  EXPECT_EQ(Enabled(menus[2], 50162), false);
  EXPECT_EQ(Enabled(menus[2], 50171), false);
  EXPECT_EQ(Enabled(menus[2], 50172), true);
  EXPECT_EQ(Enabled(menus[2], 35002), false);
}

TEST_F(ContextMenuE2ETest, WithoutConfigurationThePlatformDecides) {
  const ShellRun run = RunShell(
      "extension set connected true\n"
      "profile incognito\n"
      "tab new https://example.com/page\n" +
      std::string(kClicks) + "quit\n");
  ASSERT_EQ(run.exit_code, 0);
  const std::vector<const base::Value::Dict*> menus =
      run.Results("menu context");
  ASSERT_EQ(menus.size(), 7u);
  const std::vector<int> open_page = {35011, 50174, 35016, kSep, 51034};
  EXPECT_EQ(ItemIds(menus[0]), Join({kPageStart, open_page, kInspect}));
  EXPECT_EQ(ItemIds(menus[1]), Join({kLink, kInspect}));
  EXPECT_EQ(ItemIds(menus[2]), Join({kImage, {50127, 51034}, kInspect}));
  EXPECT_EQ(ItemIds(menus[3]), Join({kMedia, {35011, 50134}, kInspect}));
  EXPECT_EQ(ItemIds(menus[4]), Join({kMedia, {35011}, kInspect}));
  EXPECT_EQ(ItemIds(menus[5]), Join({kPageStart, open_page, kFrame, kInspect}));
  // No QR code for a page that is not on the web.
  EXPECT_EQ(ItemIds(menus[6]),
            Join({kPageStart, {35011, 50174, 35016}, kInspect}));
  EXPECT_EQ(Enabled(menus[0], 50162), true);
  EXPECT_EQ(Enabled(menus[0], 51034), true);
}

TEST_F(ContextMenuE2ETest, BadInputIsRefusedAndTheSessionGoesOn) {
  const ShellRun run = RunShell(
      "menu context page\n"
      "extension set connected true\n"
      "tab new https://example.com/\n"
      "menu context\n"
      "menu context bogus\n"
      "menu context link\n"
      "menu context image\n"
      "menu context page src=https://example.com/a.png\n"
      "menu context link url=not-a-url\n"
      "menu context page\n"
      "quit\n");
  ASSERT_EQ(run.exit_code, 0);
  const std::vector<const base::Value::Dict*> menus =
      run.Results("menu context");
  ASSERT_EQ(menus.size(), 8u);
  for (size_t i = 0; i < 7; ++i) {
    EXPECT_EQ(menus[i]->FindBool("ok"), false) << i;
    EXPECT_TRUE(menus[i]->FindString("error")) << i;
  }
  EXPECT_THAT(*menus[2]->FindString("error"), HasSubstr("unknown menu kind"));
  EXPECT_THAT(*menus[3]->FindString("error"), HasSubstr("needs url=URL"));
  EXPECT_THAT(*menus[4]->FindString("error"), HasSubstr("needs src=URL"));
  EXPECT_EQ(menus[7]->FindBool("ok"), true);
}

}  // namespace
