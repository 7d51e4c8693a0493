// The commands of browser windows: opening a window as the platform opens a
// later one ("window new") or through the new-incognito-window command
// ("window incognito"), listing, selecting and closing windows, and the
// enabled state of the current window's commands that the product's gates
// decide.
#include <string>
#include <utility>
#include <vector>

#include "base/strings/string_number_conversions.h"
#include "base/values.h"
#include "chrome/app/chrome_command_ids.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/browser_command_controller.h"
#include "chrome/browser/ui/browser_commands.h"
#include "chrome/browser/ui/browser_list.h"
#include "chrome/browser/ui/tabs/tab_strip_model.h"
#include "chrome/browser/ui/views/frame/browser_view.h"
#include "shell/browser_idle.h"
#include "shell/browser_session.h"
#include "shell/command_areas.h"
#include "shell/command_parser.h"
#include "shell/shell_output.h"
#include "ui/views/bubble/headless_bubbles.h"

namespace zelk::shell {
namespace {

// Bounds only what the parser accepts; WindowAt checks the number against the windows that are
// really open.
constexpr int kMaxWindowIndex = 999;

// The commands whose state the gates decide: the new-window pair, and the
// developer-tools family with view source.
struct GatedCommand {
  int id;
  const char* name;
};
// ShowCommands prints these in this order, and a command added here needs no other change to be
// listed. The name is spelled out because the constant itself is only a number in the output.
constexpr GatedCommand kGatedCommands[] = {
    {IDC_NEW_WINDOW, "IDC_NEW_WINDOW"},
    {IDC_NEW_INCOGNITO_WINDOW, "IDC_NEW_INCOGNITO_WINDOW"},
    {IDC_DEV_TOOLS, "IDC_DEV_TOOLS"},
    {IDC_DEV_TOOLS_CONSOLE, "IDC_DEV_TOOLS_CONSOLE"},
    {IDC_DEV_TOOLS_DEVICES, "IDC_DEV_TOOLS_DEVICES"},
    {IDC_DEV_TOOLS_INSPECT, "IDC_DEV_TOOLS_INSPECT"},
    {IDC_DEV_TOOLS_TOGGLE, "IDC_DEV_TOOLS_TOGGLE"},
    {IDC_DEV_TOOLS_ELEMENTS_PANEL, "IDC_DEV_TOOLS_ELEMENTS_PANEL"},
    {IDC_VIEW_SOURCE, "IDC_VIEW_SOURCE"},
};

// Prints the window that `open` opened, or that none opened, as the result
// of `command`; a new window becomes the current one.
void PrintOpened(BrowserSession& session,
                 const Command& command,
                 Browser* opened,
                 base::Value::Dict fields) {
  // With null the result is opened false plus the window count, and the current window is left
  // alone. Otherwise the window is activated before its fields are read, so they describe it after
  // it became the current one.
  fields.Set("opened", opened != nullptr);
  if (opened) {
    session.ActivateWindow(opened);
    fields.Merge(BrowserSession::WindowFields(opened));
  }
  fields.Set("windows", static_cast<int>(BrowserList::GetInstance()->size()));
  session.output().PrintResult(command.name, std::move(fields));
}

void WindowNew(BrowserSession& session, const Command& command) {
  // NewEmptyWindow hands back the window itself, so unlike in WindowIncognito no comparison of
  // window lists is needed.
  Browser* opened = chrome::NewEmptyWindow(session.profile());
  RunBrowserUntilIdle();
  PrintOpened(session, command, opened, base::Value::Dict());
}

void WindowIncognito(BrowserSession& session, const Command& command) {
  base::Value::Dict fields;
  // What the window's menu and shortcut would offer; the command's function
  // decides on its own whatever that says.
  if (Browser* browser = session.browser()) {
    // Read before the command runs, since opening a window may change the state. The field is left
    // out when the session has no current window to ask.
    fields.Set("command_enabled",
               browser->command_controller()->IsCommandEnabled(
                   IDC_NEW_INCOGNITO_WINDOW));
  }
  // The list is copied because the outcome is read from the difference: going from one window to
  // two makes the last entry the new one, as BrowserList appends, while one and still one leaves
  // `opened` null.
  const std::vector<Browser*> before = BrowserList::GetInstance()->browsers();
  chrome::NewIncognitoWindow(session.profile());
  RunBrowserUntilIdle();
  Browser* opened = nullptr;
  const std::vector<Browser*> after = BrowserList::GetInstance()->browsers();
  if (after.size() > before.size()) {
    opened = after.back();
  }
  PrintOpened(session, command, opened, std::move(fields));
}

void ShowWindows(BrowserSession& session, const Command& command) {
  // An entry's place is the N that WindowAt looks up, as both go through BrowserList in its order;
  // closing a window moves the later ones down by one. Without a current window each entry has
  // "current" false.
  base::Value::List list;
  for (Browser* browser : BrowserList::GetInstance()->browsers()) {
    base::Value::Dict fields = BrowserSession::WindowFields(browser);
    fields.Set("current", browser == session.browser());
    list.Append(std::move(fields));
  }
  base::Value::Dict fields;
  fields.Set("windows", std::move(list));
  session.output().PrintResult(command.name, std::move(fields));
}

// The window N of the command, or null after printing why there is none.
Browser* WindowAt(BrowserSession& session, const Command& command) {
  const int index = command.args.GetInt("window");
  const std::vector<Browser*> browsers = BrowserList::GetInstance()->browsers();
  // The argument's lower bound of 0 keeps the cast from wrapping. An empty list gets its own
  // message, as size() - 1 would wrap there; asking for 5 with two windows open prints "no window
  // 5 (windows 0 to 1)".
  if (static_cast<size_t>(index) >= browsers.size()) {
    base::Value::Dict fields;
    fields.Set("window", index);
    session.output().PrintError(
        command.name,
        browsers.empty()
            ? std::string("there are no windows (\"window new\" opens one)")
            : "no window " + base::NumberToString(index) + " (windows 0 to " +
                  base::NumberToString(browsers.size() - 1) + ")",
        std::move(fields));
    return nullptr;
  }
  return browsers[static_cast<size_t>(index)];
}

void WindowSelect(BrowserSession& session, const Command& command) {
  Browser* browser = WindowAt(session, command);
  if (!browser) {
    return;
  }
  session.ActivateWindow(browser);
  RunBrowserUntilIdle();
  // The session is asked again for its window, so the output shows what is current after the tasks
  // have run.
  session.output().PrintResult(command.name,
                               BrowserSession::WindowFields(session.browser()));
}

// The window goes as when its user closes it: its tabs and the bubbles
// anchored in it with it, without their buttons' actions.
void WindowClose(BrowserSession& session, const Command& command) {
  Browser* browser = WindowAt(session, command);
  if (!browser) {
    return;
  }
  // Counted before closing, since the bubbles go with the window. Only those anchored in this
  // window's frame count: of three shown with two anchored here, bubbles_closed is 2. Without a
  // BrowserView it stays 0.
  int bubbles = 0;
  if (const BrowserView* view =
          BrowserView::GetBrowserViewForBrowser(browser)) {
    for (const views::ShownBubble& bubble : views::GetShownBubbles()) {
      bubbles += bubble.anchor_widget == view->frame() ? 1 : 0;
    }
  }
  // Whatever needs `browser` is read before CloseWindow, after which the pointer must not be used;
  // the number of windows and the current one are read once the tasks have run.
  base::Value::Dict fields;
  fields.Set("window", command.args.GetInt("window"));
  fields.Set("tabs", browser->tab_strip_model()->count());
  session.CloseWindow(browser);
  RunBrowserUntilIdle();
  fields.Set("closed", true);
  fields.Set("bubbles_closed", bubbles);
  fields.Set("windows", static_cast<int>(BrowserList::GetInstance()->size()));
  // Null when the session has no window left to be current, which can happen while windows of
  // another profile still count in "windows".
  fields.Set("current",
             session.browser()
                 ? base::Value(BrowserSession::WindowFields(session.browser()))
                 : base::Value());
  session.output().PrintResult(command.name, std::move(fields));
}

void ShowCommands(BrowserSession& session, const Command& command) {
  // Command state belongs to a window's own controller, so without a window there is nothing to
  // ask.
  Browser* browser = session.browser();
  if (!browser) {
    session.output().PrintError(
        command.name,
        "the current profile has no window (\"window new\" opens one)");
    return;
  }
  base::Value::List list;
  for (const GatedCommand& gated : kGatedCommands) {
    base::Value::Dict entry;
    entry.Set("id", gated.id);
    entry.Set("name", gated.name);
    // IsCommandEnabled is also false for a command the controller does not know; "supported" tells
    // that case from one that is switched off.
    entry.Set("supported",
              browser->command_controller()->SupportsCommand(gated.id));
    entry.Set("enabled",
              browser->command_controller()->IsCommandEnabled(gated.id));
    list.Append(std::move(entry));
  }
  base::Value::Dict fields = BrowserSession::WindowFields(browser);
  fields.Set("commands", std::move(list));
  session.output().PrintResult(command.name, std::move(fields));
}

}  // namespace

// The argument name "window" is the key that WindowAt and WindowClose read, so the select and
// close entries must both keep it.
void RegisterWindowCommands(CommandTable& table) {
  table.Add({
      .name = "window new",
      .help = "opens a window for the current profile as the platform opens a "
              "later window (incognito when it must be) and makes it current",
      .handler = &WindowNew,
  });
  table.Add({
      .name = "window incognito",
      .help = "the new-incognito-window command for the current profile; a "
              "window it opens becomes current",
      .handler = &WindowIncognito,
  });
  table.Add({
      .name = "window select",
      .args = {IntegerArg("window", "N", 0, kMaxWindowIndex)},
      .usage_note = " (the window's index as \"windows\" lists it, from 0)",
      .help = "makes the window N current (from 0)",
      .handler = &WindowSelect,
  });
  table.Add({
      .name = "window close",
      .args = {IntegerArg("window", "N", 0, kMaxWindowIndex)},
      .usage_note = " (the window's index as \"windows\" lists it, from 0)",
      .help = "closes the window N with its tabs and its bubbles; the current "
              "profile's last active window, if any, becomes current",
      .handler = &WindowClose,
  });
  table.Add({
      .name = "windows",
      .help = "each window: its profile, incognito, its tabs, whether it is "
              "the last active and the current one",
      .handler = &ShowWindows,
  });
  table.Add({
      .name = "commands",
      .help = "the enabled state of the current window's gated commands",
      .handler = &ShowCommands,
  });
}

}  // namespace zelk::shell
