// The configuration's gates on developer tools as the platform reaches them:
// opening a window for a tab, whether a tab may be inspected at all, and the
// remote-debugging server at start-up with "devtools-password".
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "base/files/scoped_temp_dir.h"
#include "base/strings/string_util.h"
#include "base/test/scoped_command_line.h"
#include "base/test/scoped_path_override.h"
#include "base/time/time.h"
#include "base/values.h"
#include "chrome/browser/browser_process.h"
#include "chrome/browser/devtools/devtools_window.h"
#include "chrome/browser/devtools/remote_debugging_server.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/common/chrome_paths.h"
#include "chrome/common/pref_names.h"
#include "components/prefs/pref_service.h"
#include "content/public/browser/web_contents.h"
#include "gtest/gtest.h"
#include "zelk/config.h"
#include "zelk/devtools_password.h"
#include "zelk/test/config_test_base.h"

namespace zelk {
namespace {

// Also the line expected when OpenDevToolsWindow is refused, so the log doesn't tell opening from
// toggling.
constexpr char kToggleRefused[] =
    "DevToolsWindow::ToggleDevToolsWindow() - zelk config "
    "should_disable_dev_tools is true";
constexpr char kAllowRefused[] =
    "DevToolsWindow::AllowDevToolsFor() - zelk config should_disable_dev_tools "
    "is true";
// Logged when a loaded, locked profile meets a debugging request without the password switch; a
// switch with a wrong value gets kInvalidPassword instead.
constexpr char kNoPassword[] =
    "RemoteDebuggingServer::GetInstance() - zelk config "
    "should_disable_dev_tools is true, blocking remote debugging";
// The one outcome in the matrix below that also unlocks the configuration for the session.
constexpr char kValidPassword[] =
    "RemoteDebuggingServer::GetInstance() - DevTools enabled via valid "
    "--devtools-password";
constexpr char kInvalidPassword[] =
    "RemoteDebuggingServer::GetInstance() - Invalid --devtools-password "
    "provided, blocking remote debugging";

// Gives each test a tab that belongs to the fixture's profile. The base class is set up first
// because the tab needs that profile, and the tab is dropped before the base class is torn down,
// since a WebContents must not outlive its browser context.
class DevToolsGateTest : public test::ConfigTestBase {
 protected:
  void SetUp() override {
    test::ConfigTestBase::SetUp();
    tab_ = content::WebContents::Create(
        content::WebContents::CreateParams(profile()));
  }
  void TearDown() override {
    tab_.reset();
    test::ConfigTestBase::TearDown();
  }

  // With `force_open` false this is a true toggle: a call on a tab whose window is open closes it.
  // The tests rely on that both to check closing and to clean up.
  void Toggle(content::WebContents* tab, Profile* profile) {
    DevToolsWindow::ToggleDevToolsWindow(
        tab, profile, /*force_open=*/false, DevToolsToggleAction::Toggle(),
        std::string(), DevToolsOpenedByAction::kMainMenuOrMainShortcut);
  }
  // The gates' refusals appear under "ZELK", so an empty result is how the tests see that the
  // configuration had no part in a decision.
  std::vector<std::string> Zelk() { return log().Messages("ZELK"); }

  std::unique_ptr<content::WebContents> tab_;
};

TEST_F(DevToolsGateTest, LockedConfigurationOpensNothing) {
  // Fetched before the log is cleared, so whatever was logged up to this point stays out of the
  // exact list compared at the end.
  ASSERT_TRUE(GetConfig());
  log().Clear();
  Toggle(tab_.get(), profile());
  DevToolsWindow::OpenDevToolsWindow(tab_.get(), profile(),
                                     DevToolsOpenedByAction::kUnknown);
  EXPECT_FALSE(DevToolsWindow::GetInstanceForInspectedWebContents(tab_.get()));
  EXPECT_FALSE(DevToolsWindow::AllowDevToolsFor(profile(), tab_.get()));
  // One line for each refused call, in call order: the toggle, the open, then the question whether
  // inspection is allowed. The window lookup in between must add none.
  EXPECT_EQ(Zelk(), (std::vector<std::string>{kToggleRefused, kToggleRefused,
                                              kAllowRefused}));
}

// Walks one window through its life: the first toggle creates it, opening it again shows the same
// window a second time, and the next toggle closes it.
TEST_F(DevToolsGateTest, UnlockedConfigurationTogglesTheWindow) {
  GetConfig()->set_devtools_enabled_for_session(true);
  EXPECT_TRUE(DevToolsWindow::AllowDevToolsFor(profile(), tab_.get()));
  Toggle(tab_.get(), profile());
  DevToolsWindow* window =
      DevToolsWindow::GetInstanceForInspectedWebContents(tab_.get());
  ASSERT_TRUE(window);
  EXPECT_EQ(window->show_count(), 1);
  DevToolsWindow::OpenDevToolsWindow(tab_.get(), profile(),
                                     DevToolsOpenedByAction::kUnknown);
  // The count rises on the pointer obtained earlier, which shows that the open call reused the
  // window and made no second one.
  EXPECT_EQ(window->show_count(), 2);
  Toggle(tab_.get(), profile());
  EXPECT_FALSE(DevToolsWindow::GetInstanceForInspectedWebContents(tab_.get()));

  // The window goes with its tab.
  Toggle(tab_.get(), profile());
  ASSERT_TRUE(DevToolsWindow::GetInstanceForInspectedWebContents(tab_.get()));
  // Taken before the reset because tab_.get() is null afterwards, and the lookup has to be made
  // with the old address.
  content::WebContents* gone = tab_.get();
  tab_.reset();
  EXPECT_FALSE(DevToolsWindow::GetInstanceForInspectedWebContents(gone));
}

TEST_F(DevToolsGateTest, WithoutConfigurationThePlatformDecides) {
  // The off-the-record profile stands for the case without a configuration: the tab made for it is
  // allowed with no "ZELK" line, although the fixture's configuration is never unlocked here.
  Profile* incognito = profile()->GetPrimaryOTRProfile(true);
  std::unique_ptr<content::WebContents> tab = content::WebContents::Create(
      content::WebContents::CreateParams(incognito));
  log().Clear();
  EXPECT_TRUE(DevToolsWindow::AllowDevToolsFor(incognito, tab.get()));
  Toggle(tab.get(), incognito);
  EXPECT_TRUE(DevToolsWindow::GetInstanceForInspectedWebContents(tab.get()));
  EXPECT_TRUE(Zelk().empty());

  // The platform's own conditions still refuse, silently.
  {
    // The braces bound the switch's life: the former command line is back once the scope ends.
    base::test::ScopedCommandLine command_line;
    command_line.GetProcessCommandLine()->AppendSwitch("kiosk");
    EXPECT_FALSE(DevToolsWindow::AllowDevToolsFor(incognito, tab.get()));
  }
  // The log has not been cleared since the start of the test, so this covers the kiosk refusal as
  // well as the calls before it.
  EXPECT_TRUE(Zelk().empty());
}

// For each filter, the question and the action must agree: AllowDevToolsFor gives the expected
// answer, and a toggle opens a window only when that answer was yes.
TEST_F(DevToolsGateTest, TheUrlBlockListCanBlockTheInspector) {
  // Without this the configuration would refuse every case, and the filters that should not block
  // would fail.
  GetConfig()->set_devtools_enabled_for_session(true);
  const struct {
    const char* filter;
    bool blocks;
  } kCases[] = {
      {"*", true},
      {"devtools://*", true},
      {"devtools://devtools", true},
      {"devtools", true},
      {"devtools://devtools/bundled/inspector.html", true},
      {"devtools://devtools/bundled", true},
      {"devtools://devtools/other", false},
      {"chrome://devtools", false},
      {"example.com", false},
  };
  for (const auto& c : kCases) {
    base::Value::List list;
    list.Append(c.filter);
    // SetList replaces the whole list, so each pass is judged with a single filter in force.
    profile()->GetPrefs()->SetList(prefs::kUrlBlocklist, std::move(list));
    EXPECT_EQ(DevToolsWindow::AllowDevToolsFor(profile(), tab_.get()),
              !c.blocks)
        << c.filter;
    Toggle(tab_.get(), profile());
    EXPECT_EQ(!!DevToolsWindow::GetInstanceForInspectedWebContents(tab_.get()),
              !c.blocks)
        << c.filter;
    // Closed again for the next case.
    if (DevToolsWindow::GetInstanceForInspectedWebContents(tab_.get())) {
      // A window left open would be closed by the next pass's toggle, and that case would then see
      // no window where it expects one.
      Toggle(tab_.get(), profile());
    }
  }
}

// Points the user data directory at a temporary one, so a server that starts in a test finds and
// leaves nothing in the real one.
class RemoteDebuggingGateTest : public test::ConfigTestBase {
 protected:
  void SetUp() override {
    test::ConfigTestBase::SetUp();
    ASSERT_TRUE(user_data_dir_.CreateUniqueTempDir());
    path_override_ = std::make_unique<base::ScopedPathOverride>(
        chrome::DIR_USER_DATA, user_data_dir_.GetPath());
  }

  base::ScopedTempDir user_data_dir_;
  // Declared after the directory so that it is destroyed first: the path is restored before the
  // directory it points to is deleted.
  std::unique_ptr<base::ScopedPathOverride> path_override_;
  std::vector<std::string> Zelk() { return log().Messages("ZELK"); }
};

// The order matters: the values index the name table in GateCaseName and are printed as numbers by
// PrintTo.
enum class Password { kNone, kValid, kInvalid };
// The first three members that are not results, the preference, the password and whether a profile
// is loaded, set up a case; `starts`, `logged` and `unlocked` are what must follow from them.
struct GateCase {
  bool allowed_pref;
  Password password;
  bool profile_loaded;
  bool starts;
  const char* logged;  // null: none of the gate's lines
  // Checked only when a profile is loaded; in the other rows it is false and not looked at.
  bool unlocked;
};
// All 2 x 3 x 2 = 12 combinations. With the preference off nothing starts, the gate logs nothing,
// and even a valid password unlocks nothing. With it on and a profile loaded, only the valid
// password starts the server. With it on and no profile loaded, the server starts whatever the
// password is.
constexpr GateCase kGateCases[] = {
    {true, Password::kNone, true, false, kNoPassword, false},
    {true, Password::kValid, true, true, kValidPassword, true},
    {true, Password::kInvalid, true, false, kInvalidPassword, false},
    {true, Password::kNone, false, true, nullptr, false},
    {true, Password::kValid, false, true, nullptr, false},
    {true, Password::kInvalid, false, true, nullptr, false},
    {false, Password::kNone, true, false, nullptr, false},
    {false, Password::kValid, true, false, nullptr, false},
    {false, Password::kInvalid, true, false, nullptr, false},
    {false, Password::kNone, false, false, nullptr, false},
    {false, Password::kValid, false, false, nullptr, false},
    {false, Password::kInvalid, false, false, nullptr, false},
};

// Stable in test names (the default would print the message pointer).
void PrintTo(const GateCase& c, std::ostream* os) {
  *os << "pref=" << c.allowed_pref
      << " password=" << static_cast<int>(c.password)
      << " loaded=" << c.profile_loaded;
}

class RemoteDebuggingGateMatrixTest
    : public RemoteDebuggingGateTest,
      public ::testing::WithParamInterface<GateCase> {};

TEST_P(RemoteDebuggingGateMatrixTest, Decides) {
  const GateCase& c = GetParam();
  // The password depends on the time passed in, so it is worked out when the test runs and can't
  // be a constant in the table.
  const std::string valid = compute_devtools_password(base::Time::Now());
  g_browser_process->local_state()->SetBoolean(
      prefs::kDevToolsRemoteDebuggingAllowed, c.allowed_pref);
  base::test::ScopedCommandLine command_line;
  // Port 0 lets the system pick a free port, so rows that start a server don't collide over one.
  // The switch has to be there: without a request the answer would be kNotRequested and not the
  // gate's decision.
  command_line.GetProcessCommandLine()->AppendSwitchASCII(
      "remote-debugging-port", "0");
  if (c.password != Password::kNone) {
    // The invalid password keeps the valid one's length and its tail and has "0123" in place of
    // the first four characters, so it is refused for its content and not for its size.
    command_line.GetProcessCommandLine()->AppendSwitchASCII(
        "devtools-password",
        c.password == Password::kValid ? valid : "0123" + valid.substr(4));
  }
  ASSERT_TRUE(GetConfig());
  if (!c.profile_loaded) {
    // Done after the configuration was seen to exist, so these rows test a profile that has gone
    // away.
    DestroyProfile();
  }
  // Last step before the call under test, so lines from the set-up above can't be taken for the
  // gate's.
  log().Clear();

  RemoteDebuggingServer::ServerOrReason server =
      RemoteDebuggingServer::GetInstance(g_browser_process->local_state());
  EXPECT_EQ(server.has_value(), c.starts);
  if (!c.starts) {
    // The preference and the password gate give the same reason, so only the log lines below tell
    // which of them refused. error() may be read only when there is no server, hence the
    // condition.
    EXPECT_EQ(server.error(),
              RemoteDebuggingServer::NotStartedReason::kDisabledByPolicy);
  }
  std::vector<std::string> gate_lines;
  for (const std::string& line : Zelk()) {
    // Other "ZELK" lines are let through unexamined; the exact comparison applies to the lines
    // that carry the gate's prefix.
    if (line.starts_with("RemoteDebuggingServer::GetInstance()")) {
      gate_lines.push_back(line);
    }
  }
  EXPECT_EQ(gate_lines, c.logged ? std::vector<std::string>{c.logged}
                                 : std::vector<std::string>{});
  if (c.profile_loaded) {
    EXPECT_EQ(GetConfig()->devtools_enabled_for_session(), c.unlocked);
  }
}

// gtest accepts only letters, digits and underscores here and needs each name to be unique. The
// three inputs alone make the rows distinct; the first row becomes
// Allowed_NoPassword_ProfileLoaded.
std::string GateCaseName(const ::testing::TestParamInfo<GateCase>& info) {
  const GateCase& c = info.param;
  static constexpr const char* kPasswords[] = {"NoPassword", "ValidPassword",
                                               "InvalidPassword"};
  return std::string(c.allowed_pref ? "Allowed" : "Disallowed") + "_" +
         kPasswords[static_cast<int>(c.password)] + "_" +
         (c.profile_loaded ? "ProfileLoaded" : "NoProfile");
}

INSTANTIATE_TEST_SUITE_P(All,
                         RemoteDebuggingGateMatrixTest,
                         ::testing::ValuesIn(kGateCases),
                         &GateCaseName);

// No port is requested here, so kNotRequested shows that the call got past the gate to the
// ordinary check. The gate must also stay silent, without even the line for a valid password.
TEST_F(RemoteDebuggingGateTest, AnUnlockedProfileNeedsNoPassword) {
  GetConfig()->set_devtools_enabled_for_session(true);
  log().Clear();
  EXPECT_EQ(RemoteDebuggingServer::GetInstance(g_browser_process->local_state())
                .error(),
            RemoteDebuggingServer::NotStartedReason::kNotRequested);
  EXPECT_FALSE(log().Contains("RemoteDebuggingServer::GetInstance()"));
}

// The password must match exactly: an empty value, a megabyte of letters, a two-byte character in
// place of the first two, the upper-case form and a leading space are all refused. Nothing is
// trimmed or folded to one case first.
TEST_F(RemoteDebuggingGateTest, BadPasswordSwitchesAreRefused) {
  const std::string valid = compute_devtools_password(base::Time::Now());
  for (const std::string& value :
       {std::string(), std::string(1 << 20, 'a'), "\xc3\xa9" + valid.substr(2),
        base::ToUpperASCII(valid), " " + valid}) {
    base::test::ScopedCommandLine command_line;
    command_line.GetProcessCommandLine()->AppendSwitchASCII("devtools-password",
                                                            value);
    log().Clear();
    EXPECT_FALSE(
        RemoteDebuggingServer::GetInstance(g_browser_process->local_state())
            .has_value());
    // No port is requested, so the absence of a server alone would prove little; this line shows
    // that it was the password that was refused.
    EXPECT_TRUE(log().Has("ZELK", kInvalidPassword));
    // The refusal never repeats what was typed.
    EXPECT_FALSE(value.size() > 8 && log().Contains(value.substr(1, 8)));
    // The passes share one profile, so an unlock by one value would carry over to those after it.
    EXPECT_FALSE(GetConfig()->devtools_enabled_for_session());
  }
}

}  // namespace
}  // namespace zelk
