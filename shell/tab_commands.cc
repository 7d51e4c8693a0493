// The commands of tabs and navigation: opening, selecting, hiding, showing
// and closing tabs of the current window, listing them, and navigating the
// selected tab the ways a user or a page would.
#include <string>
#include <utility>
#include <vector>

#include "base/memory/weak_ptr.h"
#include "base/values.h"
#include "content/public/browser/navigation_controller.h"
#include "content/public/browser/navigation_handle.h"
#include "content/public/browser/web_contents.h"
#include "shell/browser_idle.h"
#include "shell/browser_session.h"
#include "shell/command_areas.h"
#include "shell/command_parser.h"
#include "shell/session_tab.h"
#include "shell/shell_output.h"
#include "ui/base/page_transition_types.h"
#include "url/gurl.h"
#include "url/origin.h"

namespace zelk::shell {
namespace {

// More tabs than this is a runaway script, not a session.
constexpr int kMaxTabIndex = 999;

// The core page transitions by the names the platform gives them, in its
// order: the name at index N is the transition of value N.
std::vector<std::string> TransitionNames() {
  // Navigate feeds the number of the chosen name straight into PageTransitionFromInt, so position
  // and value must agree: link is 0 and typed is 1. Leaving a name out would shift the later ones
  // onto wrong transitions.
  std::vector<std::string> names;
  for (int value = 0; value <= ui::PAGE_TRANSITION_LAST_CORE; ++value) {
    names.push_back(ui::PageTransitionGetCoreTransitionString(
        ui::PageTransitionFromInt(value)));
  }
  return names;
}

// Without a URL the tab is reported as OpenTab left it. When OpenTab gives null the command ends
// early and prints no result of its own.
void TabNew(BrowserSession& session, const Command& command) {
  SessionTab* tab = session.OpenTab(command);
  if (!tab) {
    return;
  }
  if (command.args.Has("url")) {
    content::NavigationController::LoadURLParams load(
        GURL(command.args.GetText("url")));
    load.transition_type = ui::PAGE_TRANSITION_TYPED;
    tab->contents()->GetController().LoadURLWithParams(load);
    RunBrowserUntilIdle();
  }
  // The new tab is looked up as the last one, so OpenTab has to append: with three tabs after
  // opening, index 2 is printed.
  session.output().PrintResult(command.name,
                               session.TabFields(session.tab_count() - 1));
}

// TabAt serves here only as the check that the index exists. The argument's lower bound of 0 keeps
// the cast to size_t from turning a negative number into a huge index.
void TabSelect(BrowserSession& session, const Command& command) {
  const int index = command.args.GetInt("tab");
  if (!session.TabAt(command, index)) {
    return;
  }
  session.Select(static_cast<size_t>(index));
  // What showing the tab sets off (a blocked tab sent to its page) runs now.
  RunBrowserUntilIdle();
  session.output().PrintResult(command.name,
                               session.TabFields(session.selected_index()));
}

// Hides or shows the tab of the command without selecting it.
void SetTabVisible(BrowserSession& session,
                   const Command& command,
                   bool visible) {
  const int index = command.args.GetInt("tab");
  SessionTab* tab = session.TabAt(command, index);
  if (!tab) {
    return;
  }
  // These calls go straight to the WebContents and leave the session's selection alone, so the
  // selected tab can be hidden while it stays selected.
  if (visible) {
    tab->contents()->WasShown();
  } else {
    tab->contents()->WasHidden();
  }
  RunBrowserUntilIdle();
  session.output().PrintResult(command.name,
                               session.TabFields(static_cast<size_t>(index)));
}

void TabHide(BrowserSession& session, const Command& command) {
  SetTabVisible(session, command, /*visible=*/false);
}

void TabShow(BrowserSession& session, const Command& command) {
  SetTabVisible(session, command, /*visible=*/true);
}

void TabClose(BrowserSession& session, const Command& command) {
  const int index = command.args.GetInt("tab");
  SessionTab* tab = session.TabAt(command, index);
  if (!tab) {
    return;
  }
  // Index and URL are collected first because the tab must not be touched once CloseTab has run.
  // Closing tab 1 of three gives tab 1 and, if nothing else changes, tabs_left 2.
  base::Value::Dict fields;
  fields.Set("tab", index);
  fields.Set("url",
             tab->contents()->GetLastCommittedURL().possibly_invalid_spec());
  session.CloseTab(static_cast<size_t>(index));
  RunBrowserUntilIdle();
  fields.Set("tabs_left", static_cast<int>(session.tab_count()));
  session.output().PrintResult(command.name, std::move(fields));
}

// A tab's place in the list is the number that the select, hide, show and close commands take.
// With no tabs an empty list is still printed.
void ShowTabs(BrowserSession& session, const Command& command) {
  base::Value::List list;
  for (size_t i = 0; i < session.tab_count(); ++i) {
    list.Append(session.TabFields(i));
  }
  base::Value::Dict fields;
  fields.Set("tabs", std::move(list));
  session.output().PrintResult(command.name, std::move(fields));
}

void Navigate(BrowserSession& session, const Command& command) {
  SessionTab* tab = session.SelectedTab(command);
  if (!tab) {
    return;
  }
  const CommandArgs& args = command.args;
  content::NavigationController::LoadURLParams load(
      (GURL(args.GetText("url"))));
  load.transition_type = ui::PageTransitionFromInt(args.GetInt("transition"));
  load.has_user_gesture = args.GetFlag("gesture");
  // Origin and flag go together: with an initiator the load counts as started by a page of that
  // origin, without one it stays browser-initiated, as when a user enters an address.
  if (args.Has("initiator")) {
    load.initiator_origin =
        url::Origin::Create(GURL(args.GetText("initiator")));
    load.is_renderer_initiated = true;
  }
  for (const std::string& redirect : args.GetList("redirect")) {
    load.simulated_redirects.emplace_back(redirect);
  }
  // Drops navigations that finished before this command, so that the second TakeFinished returns
  // just what finished from this load on.
  tab->TakeFinished();
  base::WeakPtr<content::NavigationHandle> handle =
      tab->contents()->GetController().LoadURLWithParams(load);
  // Checked before the browser runs: the handle is weak and dies with its navigation, so after the
  // wait null would no longer tell a refused load from a finished one.
  if (!handle) {
    session.output().PrintError(command.name, "the tab refused the load");
    return;
  }
  // The navigation's steps, and what they set off (the blocked page's load
  // and its script), run until the browser is idle.
  RunBrowserUntilIdle();
  base::Value::List finished = tab->TakeFinished();
  base::Value::Dict fields;
  base::Value::List then;
  // The first finished navigation goes under "navigation" and later ones under "then", in order:
  // A, B, C gives navigation A and then [B, C]. If none finished, "navigation" is missing and
  // "then" is an empty list.
  for (base::Value& navigation : finished) {
    if (!fields.Find("navigation")) {
      fields.Set("navigation", std::move(navigation));
    } else {
      then.Append(std::move(navigation));
    }
  }
  fields.Set("then", std::move(then));
  fields.Set("tab_state", session.TabFields(session.selected_index()));
  session.output().PrintResult(command.name, std::move(fields));
}

// Builds the shape the four indexed commands share: "hide" becomes "tab hide" with one index from
// 0 to 999. Help text is left to the caller.
CommandEntry IndexedTabCommand(std::string verb, CommandHandler handler) {
  return {
      .name = "tab " + verb,
      .args = {IntegerArg("tab", "N", 0, kMaxTabIndex)},
      .usage_note = " (the tab's index as \"tabs\" lists it, from 0)",
      .handler = handler,
  };
}

}  // namespace

void RegisterTabCommands(CommandTable& table) {
  table.Add({
      .name = "tab new",
      .args = {Optional(UrlArg("url"))},
      .help = "opens a tab of the current profile in the current window "
              "(loading URL, typed) and selects it",
      .handler = &TabNew,
  });
  // Of the four verbs only this entry carries help, and its text covers them all; a new verb has
  // to be added to help_usage by hand.
  CommandEntry select = IndexedTabCommand("select", &TabSelect);
  select.help_usage = "tab select N | hide N | show N | close N";
  select.help = "selects, hides, shows or closes the tab N (from 0)";
  table.Add(std::move(select));
  table.Add(IndexedTabCommand("hide", &TabHide));
  table.Add(IndexedTabCommand("show", &TabShow));
  table.Add(IndexedTabCommand("close", &TabClose));
  table.Add({
      .name = "tabs",
      .help = "each tab: URL, visibility, loading, blocked and its reloader's "
              "fields",
      .handler = &ShowTabs,
  });
  table.Add({
      .name = "navigate",
      .args = {UrlArg("url"),
               ChoiceOption("transition", "NAME", TransitionNames()),
               FlagArg("gesture"), OriginOption("initiator"),
               Repeated(UrlOption("redirect"))},
      .help = "loads URL in the selected tab (transition link by default; the "
              "server answers with the redirects in order), printing each "
              "throttle decision and the commit",
      .handler = &Navigate,
  });
}

}  // namespace zelk::shell
