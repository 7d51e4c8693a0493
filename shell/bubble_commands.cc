// The commands of bubbles and of the update state they announce: what the
// bubbles on screen show ("bubble": the one shown last, with its title, body,
// buttons, the window it points into, its close button and whether losing the
// focus closes it), what the user does to that one ("bubble ok", "bubble
// cancel", and "bubble deactivate": the focus leaves the browser), and the
// update and guest preferences of local state ("localstate").
#include <string>
#include <utility>
#include <vector>

#include "base/strings/utf_string_conversions.h"
#include "base/values.h"
#include "chrome/browser/browser_process.h"
#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/browser_list.h"
#include "chrome/browser/ui/views/frame/browser_view.h"
#include "components/prefs/pref_service.h"
#include "shell/browser_idle.h"
#include "shell/browser_session.h"
#include "shell/command_areas.h"
#include "shell/command_parser.h"
#include "shell/shell_output.h"
#include "ui/views/bubble/bubble_border.h"
#include "ui/views/bubble/headless_bubbles.h"
#include "ui/views/widget/widget.h"

namespace zelk::shell {
namespace {

constexpr char kOk[] = "ok";
constexpr char kCancel[] = "cancel";
constexpr char kDeactivate[] = "deactivate";

// What an update announcement leaves in local state, and the guest switch the
// start-up turns off.
constexpr const char* kLocalStatePrefs[] = {
    "zelk.update_available",
    "zelk.update_version",
    "zelk.confirm_update",
    "profile.browser_guest_enabled",
};

std::string CheckBubbleArgs(const CommandArgs& args) {
  if (!args.Has("action")) {
    return std::string();
  }
  const std::string& action = args.GetText("action");
  if (action == kOk || action == kCancel || action == kDeactivate) {
    return std::string();
  }
  return "unknown bubble action \"" + action +
         "\" (expected ok, cancel or deactivate)";
}

base::Value::List Texts(const std::vector<std::u16string>& texts) {
  base::Value::List list;
  for (const std::u16string& text : texts) {
    list.Append(base::UTF16ToUTF8(text));
  }
  return list;
}

// The window, by its index in opening order, whose frame `widget` is; null
// when it is none of them.
base::Value WindowOf(const views::Widget* widget) {
  const std::vector<Browser*> browsers = BrowserList::GetInstance()->browsers();
  for (size_t i = 0; i < browsers.size(); ++i) {
    const BrowserView* view =
        BrowserView::GetBrowserViewForBrowser(browsers[i]);
    if (widget && view && view->frame() == widget) {
      return base::Value(static_cast<int>(i));
    }
  }
  return base::Value();
}

// Whether a bubble is shown, and what the one shown last shows.
base::Value::Dict ShownFields() {
  const std::vector<views::ShownBubble> shown = views::GetShownBubbles();
  base::Value::Dict fields;
  fields.Set("shown", !shown.empty());
  fields.Set("count", static_cast<int>(shown.size()));
  if (shown.empty()) {
    return fields;
  }
  const views::ShownBubble& bubble = shown.back();
  fields.Set("title", base::UTF16ToUTF8(bubble.title));
  fields.Set("body", Texts(bubble.paragraphs));
  fields.Set("buttons", Texts(bubble.buttons));
  fields.Set("anchor_window", WindowOf(bubble.anchor_widget));
  fields.Set("arrow", views::BubbleBorder::ArrowName(bubble.arrow));
  fields.Set("close_button", bubble.close_button_shown);
  fields.Set("close_on_deactivate", bubble.close_on_deactivate);
  fields.Set("alert_dialog", bubble.is_alert_dialog);
  return fields;
}

void ShowOrActOnBubble(BrowserSession& session, const Command& command) {
  if (!command.args.Has("action")) {
    session.output().PrintResult(command.name, ShownFields());
    return;
  }
  const std::string& action = command.args.GetText("action");
  base::Value::Dict error_fields;
  error_fields.Set("action", action);
  const std::vector<views::ShownBubble> shown = views::GetShownBubbles();
  if (shown.empty()) {
    session.output().PrintError(command.name, "no bubble is shown",
                                std::move(error_fields));
    return;
  }
  views::Widget* bubble = shown.back().widget;
  bool acted = false;
  if (action == kOk) {
    acted = views::PressBubbleOk(bubble);
  } else if (action == kCancel) {
    acted = views::PressBubbleCancel(bubble);
  } else {
    acted = views::DeactivateBubble(bubble);
  }
  if (!acted) {
    session.output().PrintError(command.name,
                                std::string("the bubble has no ") +
                                    (action == kOk ? "OK" : "Cancel") +
                                    " button",
                                std::move(error_fields));
    return;
  }
  // What the button's callback posted, and the closed bubble's end.
  RunBrowserUntilIdle();
  base::Value::Dict fields = ShownFields();
  fields.Set("action", action);
  session.output().PrintResult(command.name, std::move(fields));
}

// Each preference's value, or null with its name in "not_registered" when
// local state does not register it.
void ShowLocalState(BrowserSession& session, const Command& command) {
  PrefService* local_state = g_browser_process->local_state();
  if (!local_state) {
    session.output().PrintError(command.name, "there is no local state");
    return;
  }
  base::Value::Dict fields;
  base::Value::List not_registered;
  for (const char* name : kLocalStatePrefs) {
    const PrefService::Preference* pref = local_state->FindPreference(name);
    if (pref) {
      fields.Set(name, pref->GetValue()->Clone());
    } else {
      fields.Set(name, base::Value());
      not_registered.Append(name);
    }
  }
  if (!not_registered.empty()) {
    fields.Set("not_registered", std::move(not_registered));
  }
  session.output().PrintResult(command.name, std::move(fields));
}

}  // namespace

void RegisterBubbleCommands(CommandTable& table) {
  table.Add({
      .name = "bubble",
      .args = {Optional(WordArg("action", "ACTION"))},
      .usage_note = " (ACTION: ok, cancel or deactivate)",
      .validate = &CheckBubbleArgs,
      .help_usage = "bubble [ok | cancel | deactivate]",
      .help = "whether a bubble is shown, and the last one's title, body, "
              "buttons, anchor window, close button and close-on-deactivate; "
              "with an action, presses its OK or Cancel or moves the focus "
              "away from it",
      .handler = &ShowOrActOnBubble,
  });
  table.Add({
      .name = "localstate",
      .help = "the update preferences of local state (zelk.update_available, "
              "zelk.update_version, zelk.confirm_update) and "
              "profile.browser_guest_enabled; null, and named in "
              "not_registered, when local state does not register one",
      .handler = &ShowLocalState,
  });
}

}  // namespace zelk::shell
