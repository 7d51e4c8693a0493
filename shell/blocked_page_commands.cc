// The commands of the blocked page that the selected tab shows: what its
// stand-in script knows, its connect button, and what its data source serves.
#include <string>
#include <utility>

#include "base/values.h"
#include "content/public/browser/web_contents.h"
#include "shell/browser_idle.h"
#include "shell/browser_session.h"
#include "shell/command_areas.h"
#include "shell/command_parser.h"
#include "shell/page_source.h"
#include "shell/session_tab.h"
#include "shell/shell_output.h"
#include "shell/stand_in_blocked_page.h"
#include "url/gurl.h"

namespace zelk::shell {
namespace {

void PageConnect(BrowserSession& session, const Command& command) {
  SessionTab* tab = session.SelectedTab(command);
  if (!tab) {
    return;
  }
  StandInBlockedPage* page = session.PageOf(*tab);
  if (!page) {
    session.output().PrintError(command.name,
                                "the selected tab shows no blocked page");
    return;
  }
  if (!page->Connect()) {
    base::Value::Dict fields;
    fields.Set("state", page->state());
    session.output().PrintError(
        command.name,
        "the connect button is disabled (state \"" + page->state() + "\")",
        std::move(fields));
    return;
  }
  // The press can queue work on the UI thread and the pool, so the result is printed after both
  // are idle. The tab may have navigated by then, so page must not be used past this call;
  // TabFields looks everything up again.
  RunBrowserUntilIdle();
  session.output().PrintResult(command.name,
                               session.TabFields(session.selected_index()));
}

void PageState(BrowserSession& session, const Command& command) {
  SessionTab* tab = session.SelectedTab(command);
  if (!tab) {
    return;
  }
  StandInBlockedPage* page = session.PageOf(*tab);
  if (!page) {
    base::Value::Dict fields;
    // The error names the URL the tab does show, and possibly_invalid_spec also copes with a tab
    // that has committed no valid URL.
    fields.Set("url",
               tab->contents()->GetLastCommittedURL().possibly_invalid_spec());
    session.output().PrintError(command.name,
                                "the selected tab shows no blocked page",
                                std::move(fields));
    return;
  }
  base::Value::Dict fields;
  fields.Set("tab", static_cast<int>(session.selected_index()));
  fields.Set("loaded", page->loaded());
  fields.Set("blocked_url", page->blocked_url());
  fields.Set("state", page->state());
  // Both conditions count: a page in state "idle" that has not loaded yet gives false.
  fields.Set("connect_enabled", page->loaded() && page->state() == "idle");
  fields.Set("redirect_requested", page->redirect_requested());
  session.output().PrintResult(command.name, std::move(fields));
}

// Unlike the other two handlers this one does not call PageOf, so it also answers when the
// selected tab shows some other page.
void PageSource(BrowserSession& session, const Command& command) {
  SessionTab* tab = session.SelectedTab(command);
  if (!tab) {
    return;
  }
  PrintPageSource(&session.output(), command.name,
                  tab->contents()->GetBrowserContext(),
                  command.args.GetText("path"));
}

}  // namespace

void RegisterBlockedPageCommands(CommandTable& table) {
  table.AddGroup({.word = "page",
                  .usage = CommandGroup::Usage::kCommands,
                  .unknown_verb = CommandGroup::UnknownVerb::kUsage});
  table.Add({
      .name = "page connect",
      .help = "presses the blocked page's connect button in the selected tab",
      .handler = &PageConnect,
  });
  table.Add({
      .name = "page state",
      .help = "the selected tab's blocked page: its blocked URL and "
              "connection state",
      .handler = &PageState,
  });
  table.Add({
      .name = "page source",
      .args = {Optional(WordArg("path", "PATH"))},
      .usage_note = " (one path)",
      .help = "what the blocked page's data source serves at PATH (the page "
              "itself without PATH): MIME type and Base64 bytes",
      .handler = &PageSource,
  });
}

}  // namespace zelk::shell
