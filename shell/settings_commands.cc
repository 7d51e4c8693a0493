// The settings page and the browser's commands: "settings open [SUBPAGE]",
// "settings send MESSAGE JSON_ARGS", "settings request MESSAGE JSON_ARGS" (a
// send that waits for its reply), "settings source [PATH]", "settings close",
// "version" and "command N". The shell has no renderer, so each
// settings page gets a stand-in of its script that sends the page's messages as
// the page would and hears every page function the browser calls: during
// "settings send" they are the command's result, at other times a
// "settings_page" event each.
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/base64.h"
#include "base/functional/bind.h"
#include "base/json/json_reader.h"
#include "base/no_destructor.h"
#include "base/run_loop.h"
#include "base/strings/string_util.h"
#include "base/strings/utf_string_conversions.h"
#include "base/timer/timer.h"
#include "base/values.h"
#include "chrome/browser/platform_util.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/browser_command_controller.h"
#include "chrome/browser/ui/browser_list.h"
#include "chrome/browser/ui/tabs/tab_strip_model.h"
#include "chrome/browser/ui/webui/version/version_ui.h"
#include "content/public/browser/navigation_controller.h"
#include "content/public/browser/web_contents.h"
#include "content/public/browser/web_ui.h"
#include "content/public/browser/web_ui_message_handler.h"
#include "content/public/browser/web_ui_page_stand_in.h"
#include "content/public/browser/web_ui_url_loader_factory.h"
#include "shell/browser_idle.h"
#include "shell/browser_session.h"
#include "shell/command_areas.h"
#include "shell/command_parser.h"
#include "shell/session_tab.h"
#include "shell/shell_output.h"
#include "shell/wait_for_answer.h"
#include "ui/base/page_transition_types.h"
#include "url/gurl.h"

namespace zelk::shell {
namespace {

constexpr char kSettingsHost[] = "settings";
// The trailing slash lets SettingsOpen append a sub-page directly and makes this the value that
// SettingsSource compares an emptied path with.
constexpr char kSettingsURL[] = "chrome://settings/";
constexpr char kVersionURL[] = "chrome://version/";
constexpr char kDataPrefix[] = "loadTimeData.data = ";

// What the browser asked the file manager to show since the last look (these
// machines have no file manager: the request is only recorded).
base::Value::List TakeShownInFolder() {
  base::Value::List shown;
  for (const platform_util::ShownItem& item :
       platform_util::TakeShownItemsForTesting()) {
    shown.Append(item.path.value());
  }
  return shown;
}

// A page function call as the output shows it: a reply, an event, or another
// call.
base::Value::Dict DescribeCall(std::string_view function_name,
                               const base::Value::List& args) {
  base::Value::Dict call;
  // The argument count is part of the match: a response without exactly three arguments falls
  // through to the last branch, which keeps every argument as it came. The three branches set
  // distinct keys, and SettingsSend later sorts the calls by those keys alone.
  if (function_name == "cr.webUIResponse" && args.size() == 3) {
    call.Set("callback_id", args[0].Clone());
    call.Set("success", args[1].Clone());
    call.Set("result", args[2].Clone());
  } else if (function_name == "cr.webUIListenerCallback" && !args.empty()) {
    call.Set("name", args[0].Clone());
    base::Value::List values;
    // The first argument is the event's name, so the values start at index 1: arguments
    // ["changed", 1, 2] give the name "changed" and the values [1, 2].
    for (size_t i = 1; i < args.size(); ++i) {
      values.Append(args[i].Clone());
    }
    call.Set("values", std::move(values));
  } else {
    call.Set("function", function_name);
    call.Set("args", args.Clone());
  }
  return call;
}

// The script of one settings page. Not product code.
class SettingsPageStandIn : public content::WebUIPageStandIn {
 public:
  SettingsPageStandIn(content::WebUI* web_ui, ShellOutput* output)
      : content::WebUIPageStandIn(web_ui), output_(output) {
    live_pages().insert(this);
  }
  ~SettingsPageStandIn() override { live_pages().erase(this); }

  static SettingsPageStandIn* For(content::WebUI* web_ui) {
    for (SettingsPageStandIn* page : live_pages()) {
      if (page->web_ui() == web_ui) {
        return page;
      }
    }
    return nullptr;
  }

  // chrome.send(message, args), as the page's script sends it; what the
  // browser calls in the page until the browser is idle is the answer.
  // With `await_reply`, a first argument that is text is a callback id whose
  // reply is waited for (at most kAnswerTimeout) when the browser answers it
  // in a later task.
  base::Value::List SendAndCollect(std::string_view message,
                                   base::Value::List args,
                                   bool await_reply) {
    // Must be set before Send(), because the browser may call page functions while it is still
    // handling the message; without it those calls would be printed as events and be missing from
    // the result.
    collecting_ = true;
    collected_ = base::Value::List();
    awaited_.reset();
    // With an empty list, or a first argument such as 5 that is no string, there is no id to wait
    // for, and the call returns after the idle run just as a plain send does.
    if (await_reply && !args.empty() && args[0].is_string()) {
      awaited_ = args[0].GetString();
    }
    Send(message, std::move(args));
    RunBrowserUntilIdle();
    // Still set only if the reply has not been heard yet: OnJavascriptFunctionCalled clears it on
    // a match. A reply that came during Send() or the idle run therefore skips this loop, which
    // would otherwise run until the timeout.
    if (awaited_) {
      base::RunLoop run_loop;
      quit_ = run_loop.QuitClosure();
      base::OneShotTimer timeout;
      // Both the timer and the reply end the same loop. The timer is local, so once the reply has
      // ended the loop it is destroyed with this block and cannot fire later.
      timeout.Start(FROM_HERE, kAnswerTimeout, run_loop.QuitClosure());
      run_loop.Run();
      // After a timeout the closure has not been run and would outlive its loop, so it is dropped
      // here. The id is cleared for the same reason: a later call must not match a wait that is
      // over.
      quit_.Reset();
      awaited_.reset();
      // Collects what the browser still calls as a consequence of the reply, before collecting
      // ends.
      RunBrowserUntilIdle();
    }
    // From here on calls are printed as events again, including a reply that arrives after its
    // wait has timed out.
    collecting_ = false;
    return std::move(collected_);
  }

  // content::WebUIPageStandIn:
  void OnJavascriptFunctionCalled(std::string_view function_name,
                                  const base::Value::List& args) override {
    base::Value::Dict call = DescribeCall(function_name, args);
    if (collecting_) {
      // The id points into the call, so the comparison has to come before the call is moved into
      // the list. A callback id that is not text gives null here and never ends a wait.
      const std::string* id = call.FindString("callback_id");
      const bool awaited = awaited_ && id && *id == *awaited_;
      collected_.Append(std::move(call));
      if (awaited) {
        awaited_.reset();
        // Null while Send() and the first idle run are in progress, when no loop needs ending;
        // clearing the awaited id is enough to keep the loop from starting.
        if (quit_) {
          std::move(quit_).Run();
        }
      }
      return;
    }
    call.Set("url", web_ui()->GetWebContents()->GetLastCommittedURL().spec());
    // Taking the list empties it, so a file shown in the folder is reported with the first event
    // after the request and not again with the next one.
    base::Value::List shown = TakeShownInFolder();
    if (!shown.empty()) {
      call.Set("shown_in_folder", std::move(shown));
    }
    output_->PrintEvent("settings_page", std::move(call));
  }

 private:
  static std::set<SettingsPageStandIn*>& live_pages() {
    static base::NoDestructor<std::set<SettingsPageStandIn*>> pages;
    return *pages;
  }

  const raw_ptr<ShellOutput> output_;
  bool collecting_ = false;
  base::Value::List collected_;
  std::optional<std::string> awaited_;
  base::OnceClosure quit_;
};

// The load-time values that `url`'s strings.js serves in `browser_context`,
// or none.
std::optional<base::Value::Dict> ServedLoadTimeData(
    content::BrowserContext* browser_context,
    const GURL& url) {
  std::optional<content::WebUIResource> strings =
      content::FetchWebUIResource(browser_context, url.Resolve("strings.js"));
  if (!strings) {
    return std::nullopt;
  }
  // The last assignment in the script is the one that is read.
  const size_t at = strings->data.rfind(kDataPrefix);
  if (at == std::string::npos) {
    return std::nullopt;
  }
  // The array's size counts its terminating NUL, hence the minus one: the prefix has 20 characters
  // and sizeof gives 21.
  std::string_view json =
      std::string_view(strings->data).substr(at + sizeof(kDataPrefix) - 1);
  // The reader accepts nothing but white space after the object, so the statement's end has to go:
  // {"a":1}; followed by a newline becomes {"a":1}. Text that still does not parse as an object
  // gives no values, like a missing script.
  while (!json.empty() && (json.back() == '\n' || json.back() == ';')) {
    json.remove_suffix(1);
  }
  return base::JSONReader::ReadDict(json);
}

// Returns the error text, or an empty string if the argument is absent or acceptable. SettingsOpen
// appends the sub-page to the URL as it stands, so characters such as '/', '?' and '#' are refused
// here: "people" passes, "a/b" and "a?b" do not.
std::string CheckSubPage(const CommandArgs& args) {
  if (!args.Has("subpage")) {
    return std::string();
  }
  for (const char c : args.GetText("subpage")) {
    if (!base::IsAsciiAlpha(c) && !base::IsAsciiDigit(c) && c != '-' &&
        c != '_') {
      return "a sub-page is one word of letters, digits, '-' and '_': " +
             args.GetText("subpage");
    }
  }
  return std::string();
}

// The selected tab's settings page stand-in; null after printing why.
SettingsPageStandIn* SelectedSettingsPage(BrowserSession& session,
                                          const Command& command) {
  SessionTab* tab = session.SelectedTab(command);
  // Nothing is printed here, so SelectedTab() has to have reported the missing tab itself.
  if (!tab) {
    return nullptr;
  }
  content::WebUI* web_ui = tab->contents()->GetWebUI();
  SettingsPageStandIn* page =
      web_ui ? SettingsPageStandIn::For(web_ui) : nullptr;
  if (!page) {
    base::Value::Dict fields;
    // The tab may not have committed a valid URL, and spec() expects a valid or empty one.
    fields.Set("url",
               tab->contents()->GetLastCommittedURL().possibly_invalid_spec());
    session.output().PrintError(command.name,
                                "the selected tab shows no settings page",
                                std::move(fields));
  }
  return page;
}

void SettingsOpen(BrowserSession& session, const Command& command) {
  const GURL url(std::string(kSettingsURL) +
                 (command.args.Has("subpage") ? command.args.GetText("subpage")
                                              : std::string()));
  // The tab is opened first and then navigated, so a failure to open it leaves nothing to load.
  SessionTab* tab = session.OpenTab(command);
  if (!tab) {
    return;
  }
  content::NavigationController::LoadURLParams load(url);
  load.transition_type = ui::PAGE_TRANSITION_TYPED;
  tab->contents()->GetController().LoadURLWithParams(load);
  // Lets the navigation and the work it starts finish before the values are fetched and the tab is
  // described.
  RunBrowserUntilIdle();
  std::optional<base::Value::Dict> data =
      ServedLoadTimeData(tab->contents()->GetBrowserContext(), url);
  // Describes the selected tab, so this relies on OpenTab() having selected the new one. The
  // fields are taken before the check of the values, as the error line shows them too.
  base::Value::Dict fields = session.TabFields(session.selected_index());
  if (!data) {
    session.output().PrintError(command.name,
                                "the settings page serves no load-time values",
                                std::move(fields));
    return;
  }
  // The optional has been checked above, and its dictionary is moved because nothing reads it
  // afterwards.
  fields.Set("load_time_data", std::move(*data));
  session.output().PrintResult(command.name, std::move(fields));
}

void SettingsSend(BrowserSession& session, const Command& command) {
  // The arguments arrive as separate words and are put together again with single spaces: the
  // words ["id", and true] become ["id", true].
  const std::string json = base::JoinString(command.args.GetList("args"), " ");
  std::optional<base::Value> args = base::JSONReader::Read(json);
  // Checked before the page is looked up, so malformed arguments never reach a message handler. A
  // single value such as 5 or {"a":1} is valid JSON but still refused, since a message takes a
  // list.
  if (!args || !args->is_list()) {
    session.output().PrintError(
        command.name,
        "JSON_ARGS must be a JSON list (\"[]\" for none): " + json);
    return;
  }
  SettingsPageStandIn* page = SelectedSettingsPage(session, command);
  if (!page) {
    return;
  }
  // Checked before anything is sent, so this error means that no handler has seen the message.
  if (!page->web_ui()->CanCallJavascript()) {
    session.output().PrintError(command.name,
                                "the settings page cannot run script");
    return;
  }
  const std::string& message = command.args.GetText("message");
  // The result is dropped on purpose: it empties the record of earlier requests, so the list taken
  // after the send holds only what was shown from here on.
  TakeShownInFolder();
  base::Value::List calls =
      page->SendAndCollect(message, std::move(*args).TakeList(),
                           /*await_reply=*/command.name == "settings request");
  base::Value::List replies;
  base::Value::List events;
  base::Value::List others;
  for (base::Value& call : calls) {
    base::Value::Dict& dict = call.GetDict();
    // DescribeCall sets exactly one of callback_id, name and function, so each call lands in one
    // list, and the order of the calls is kept within each list. For a request that timed out, the
    // reply is simply absent from the replies; the command still succeeds.
    if (dict.Find("callback_id")) {
      replies.Append(std::move(dict));
    } else if (dict.Find("name")) {
      events.Append(std::move(dict));
    } else {
      others.Append(std::move(dict));
    }
  }
  base::Value::Dict fields;
  fields.Set("tab", static_cast<int>(session.selected_index()));
  fields.Set("message", message);
  fields.Set("replies", std::move(replies));
  fields.Set("events", std::move(events));
  fields.Set("calls", std::move(others));
  fields.Set("shown_in_folder", TakeShownInFolder());
  session.output().PrintResult(command.name, std::move(fields));
}

void SettingsSource(BrowserSession& session, const Command& command) {
  const GURL page(kSettingsURL);
  const std::string path =
      command.args.Has("path") ? command.args.GetText("path") : std::string();
  // An empty path resolves to the settings page itself.
  const GURL url = page.Resolve(path);
  base::Value::Dict fields;
  fields.Set("path", path);
  if (!url.is_valid() || url.GetWithEmptyPath() != page) {
    session.output().PrintError(command.name,
                                "\"" + path + "\" is no path of " + page.spec(),
                                std::move(fields));
    return;
  }
  fields.Set("url", url.spec());
  std::optional<content::WebUIResource> served =
      content::FetchWebUIResource(session.profile(), url);
  if (!served) {
    session.output().PrintError(command.name,
                                url.spec() +
                                    " is not served (no settings page has "
                                    "been opened in this profile)",
                                std::move(fields));
    return;
  }
  fields.Set("mime_type", served->mime_type);
  fields.Set("size", static_cast<int>(served->data.size()));
  // The resource may be an image or other bytes that are not UTF-8, which a JSON string cannot
  // hold, so every resource is printed as Base64 text whatever its type.
  fields.Set("base64", base::Base64Encode(served->data));
  session.output().PrintResult(command.name, std::move(fields));
}

void SettingsClose(BrowserSession& session, const Command& command) {
  SettingsPageStandIn* page = SelectedSettingsPage(session, command);
  if (!page) {
    return;
  }
  content::WebUI* web_ui = page->web_ui();
  int allowed = 0;
  for (const auto& handler : *web_ui->GetHandlersForTesting()) {
    // Counts the handlers that may call script at this moment; after the close there would be none
    // left to ask.
    allowed += handler->IsJavascriptAllowed() ? 1 : 0;
  }
  base::Value::Dict fields;
  fields.Set("tab", static_cast<int>(session.selected_index()));
  fields.Set("url", web_ui->GetWebContents()->GetLastCommittedURL().spec());
  // Each of these hears that the page's script is gone as the page closes.
  fields.Set("script_disallowed_handlers", allowed);
  session.CloseTab(session.selected_index());
  // Work that the closing has posted runs before the result is printed, so events it causes come
  // ahead of the command's own line.
  RunBrowserUntilIdle();
  session.output().PrintResult(command.name, std::move(fields));
}

void Version(BrowserSession& session, const Command& command) {
  // The version page's values as its data source serves them, from a page
  // opened for the purpose and closed again.
  std::unique_ptr<content::WebContents> contents = content::WebContents::Create(
      content::WebContents::CreateParams(session.profile()));
  contents->GetController().LoadURLWithParams(
      content::NavigationController::LoadURLParams(GURL(kVersionURL)));
  RunBrowserUntilIdle();
  std::optional<base::Value::Dict> data =
      ServedLoadTimeData(contents->GetBrowserContext(), GURL(kVersionURL));
  // The page is closed before either outcome is printed. The values are a parsed copy and do not
  // depend on it.
  contents.reset();
  if (!data) {
    session.output().PrintError(command.name,
                                "the version page serves no load-time values");
    return;
  }
  base::Value::Dict fields;
  fields.Set("version_page", std::move(*data));
  fields.Set("about_version",
             base::UTF16ToUTF8(VersionUI::GetAnnotatedVersionStringForUi()));
  session.output().PrintResult(command.name, std::move(fields));
}

void ExecuteBrowserCommand(BrowserSession& session, const Command& command) {
  Browser* browser = session.browser();
  const int id = command.args.GetInt("id");
  base::Value::Dict fields;
  fields.Set("id", id);
  // The id is already in the fields, so this error names the command that could not run.
  if (!browser) {
    session.output().PrintError(command.name,
                                "there is no current window (\"window new\" "
                                "opens one)",
                                std::move(fields));
    return;
  }
  chrome::BrowserCommandController* controller = browser->command_controller();
  // Both are read before the command runs, since executing it may change them. They are also part
  // of the error below, where they tell an unsupported command from a disabled one.
  fields.Set("supported", controller->SupportsCommand(id));
  fields.Set("enabled", controller->IsCommandEnabled(id));
  // What each tab of every window shows before, to tell what the command
  // opened.
  std::map<content::WebContents*, GURL> before;
  for (Browser* open : BrowserList::GetInstance()->browsers()) {
    TabStripModel* strip = open->tab_strip_model();
    for (int i = 0; i < strip->count(); ++i) {
      // The contents pointer identifies a tab even if the command moves it to another index or
      // window. After the command these pointers serve only as keys and are not dereferenced, as
      // the command may have closed some of the tabs.
      before[strip->GetWebContentsAt(i)] =
          strip->GetWebContentsAt(i)->GetLastCommittedURL();
    }
  }
  if (!controller->ExecuteCommand(id)) {
    session.output().PrintError(command.name,
                                "the window does not carry the command out "
                                "(unsupported or disabled)",
                                std::move(fields));
    return;
  }
  // A command may open tabs or start navigations in later tasks; comparing before they have run
  // would miss them.
  RunBrowserUntilIdle();
  session.AdoptTabs();
  base::Value::List opened;
  // The window list is read afresh, so tabs in a window that the command itself opened are found
  // as well.
  for (Browser* open : BrowserList::GetInstance()->browsers()) {
    TabStripModel* strip = open->tab_strip_model();
    for (int i = 0; i < strip->count(); ++i) {
      content::WebContents* contents = strip->GetWebContentsAt(i);
      auto it = before.find(contents);
      // Skips a tab that was there before and shows the same URL. A tab that went from one URL to
      // another is listed with new_tab false, a tab absent from the map with new_tab true. A
      // reload changes no URL and is not listed.
      if (it != before.end() && it->second == contents->GetLastCommittedURL()) {
        continue;
      }
      base::Value::Dict tab = BrowserSession::WindowFields(open);
      tab.Set("tab", i);
      tab.Set("new_tab", it == before.end());
      tab.Set("url", contents->GetLastCommittedURL().spec());
      tab.Set("active_tab", strip->active_index() == i);
      opened.Append(std::move(tab));
    }
  }
  // An empty list is a valid answer: the command ran, but no tab was opened or navigated.
  fields.Set("opened", std::move(opened));
  session.output().PrintResult(command.name, std::move(fields));
}

}  // namespace

void RegisterSettingsPageStandIn(ShellOutput* output) {
  content::SetWebUIPageStandInFactory(
      kSettingsHost,
      output
          ? base::BindRepeating(
                [](ShellOutput* output, content::WebUI* web_ui)
                    -> std::unique_ptr<content::WebUIPageStandIn> {
                  return std::make_unique<SettingsPageStandIn>(web_ui, output);
                },
                base::Unretained(output))
          : content::WebUIPageStandInFactory());
}

void RegisterSettingsCommands(CommandTable& table) {
  table.AddGroup({.word = "settings",
                  .usage = CommandGroup::Usage::kCommands,
                  .unknown_verb = CommandGroup::UnknownVerb::kUsage});
  table.Add({
      .name = "settings open",
      .args = {Optional(WordArg("subpage", "SUBPAGE"))},
      .validate = &CheckSubPage,
      .help = "opens chrome://settings/SUBPAGE in a new tab of the current "
              "window and prints its load-time values",
      .handler = &SettingsOpen,
  });
  table.Add({
      .name = "settings send",
      .args = {WordArg("message", "MESSAGE"), WordsArg("args", "JSON_ARGS")},
      .help = "sends the selected settings page's message with the JSON list "
              "of arguments; prints the replies and events the page hears "
              "and the files shown in the file manager",
      .handler = &SettingsSend,
  });
  table.Add({
      .name = "settings request",
      .args = {WordArg("message", "MESSAGE"), WordsArg("args", "JSON_ARGS")},
      .help = "as settings send, and waits (at most 60 s) for the reply to "
              "the callback id that is the first argument",
      .handler = &SettingsSend,
  });
  table.Add({
      .name = "settings source",
      .args = {Optional(WordArg("path", "PATH"))},
      .usage_note = " (one path)",
      .help = "what the current profile's settings data source serves at "
              "PATH (the page itself without PATH): MIME type and Base64 "
              "bytes",
      .handler = &SettingsSource,
  });
  table.Add({
      .name = "settings close",
      .help = "closes the selected tab's settings page; its script calls end",
      .handler = &SettingsClose,
  });
  table.Add({
      .name = "version",
      .help = "the version page's values and the About section's version line",
      .handler = &Version,
  });
  table.Add({
      .name = "command",
      .args = {IntegerArg("id", "N", 0, 99999)},
      .help = "executes the browser command N in the current window and "
              "prints the tabs it opened or navigated",
      .handler = &ExecuteBrowserCommand,
  });
}

}  // namespace zelk::shell
