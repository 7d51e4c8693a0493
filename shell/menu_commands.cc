// The commands of the browser's menus: "menu app" shows the current window's
// app menu as the platform builds it when its button is pressed, and
// "help SOURCE" uses one of the help entry points, as its command or link
// would. Other files may add their own "menu" verbs.
#include <string>
#include <utility>

#include "base/strings/string_number_conversions.h"
#include "base/strings/utf_string_conversions.h"
#include "base/values.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/browser_list.h"
#include "chrome/browser/ui/chrome_pages.h"
#include "chrome/browser/ui/tabs/tab_strip_model.h"
#include "chrome/browser/ui/toolbar/app_menu_model.h"
#include "content/public/browser/web_contents.h"
#include "shell/browser_idle.h"
#include "shell/browser_session.h"
#include "shell/command_areas.h"
#include "shell/command_parser.h"
#include "shell/shell_output.h"
#include "ui/base/models/simple_menu_model.h"
#include "ui/gfx/vector_icon_types.h"
#include "url/gurl.h"

namespace zelk::shell {
namespace {

constexpr const char* kHelpSourceNames[] = {"keyboard", "menu", "hid_chooser",
                                            "settings", "usb_chooser"};

const char* TypeName(ui::SimpleMenuModel::ItemType type) {
  switch (type) {
    case ui::SimpleMenuModel::TYPE_COMMAND:
      return "command";
    case ui::SimpleMenuModel::TYPE_SEPARATOR:
      return "separator";
    case ui::SimpleMenuModel::TYPE_TITLE:
      return "title";
    case ui::SimpleMenuModel::TYPE_SUBMENU:
      return "submenu";
  }
  return "unknown";
}

// The menu as a nested list: each item its type, and what it has of command
// id, label, icon, element identifier and submenu items.
base::Value::List MenuItems(const ui::SimpleMenuModel& model) {
  base::Value::List items;
  for (size_t i = 0; i < model.GetItemCount(); ++i) {
    const ui::SimpleMenuModel::ItemType type = model.GetTypeAt(i);
    base::Value::Dict item;
    item.Set("type", TypeName(type));
    if (type == ui::SimpleMenuModel::TYPE_SEPARATOR) {
      items.Append(std::move(item));
      continue;
    }
    if (type != ui::SimpleMenuModel::TYPE_TITLE) {
      item.Set("id", model.GetCommandIdAt(i));
    }
    item.Set("label", base::UTF16ToUTF8(model.GetLabelAt(i)));
    if (const gfx::VectorIcon* icon = model.GetIconAt(i)) {
      item.Set("icon", icon->name);
    }
    if (const std::string element = model.GetElementIdentifierAt(i);
        !element.empty()) {
      item.Set("element", element);
    }
    if (model.IsNewFeatureAt(i)) {
      item.Set("new_feature", true);
    }
    if (type == ui::SimpleMenuModel::TYPE_SUBMENU) {
      item.Set("items", MenuItems(*model.GetSubmenuModelAt(i)));
    }
    items.Append(std::move(item));
  }
  return items;
}

// The same menu as an indented tree, one item a line. Appended a piece at a
// time: g++ 12's optimiser takes a literal joined to a temporary string for an
// overlapping copy.
void AppendTree(const ui::SimpleMenuModel& model,
                const std::string& indent,
                std::string& out) {
  for (size_t i = 0; i < model.GetItemCount(); ++i) {
    out.append("\n").append(indent);
    switch (model.GetTypeAt(i)) {
      case ui::SimpleMenuModel::TYPE_SEPARATOR:
        out += "----";
        continue;
      case ui::SimpleMenuModel::TYPE_TITLE:
        out.append("[")
            .append(base::UTF16ToUTF8(model.GetLabelAt(i)))
            .append("]");
        continue;
      case ui::SimpleMenuModel::TYPE_COMMAND:
      case ui::SimpleMenuModel::TYPE_SUBMENU:
        break;
    }
    out.append(base::NumberToString(model.GetCommandIdAt(i)))
        .append(" ")
        .append(base::UTF16ToUTF8(model.GetLabelAt(i)));
    if (const gfx::VectorIcon* icon = model.GetIconAt(i)) {
      out.append(" (").append(icon->name).append(")");
    }
    if (const std::string element = model.GetElementIdentifierAt(i);
        !element.empty()) {
      out.append(" #").append(element);
    }
    if (model.GetTypeAt(i) == ui::SimpleMenuModel::TYPE_SUBMENU) {
      out += " >";
      AppendTree(*model.GetSubmenuModelAt(i), indent + "    ", out);
    }
  }
}

void MenuApp(BrowserSession& session, const Command& command) {
  Browser* browser = session.browser();
  if (!browser) {
    session.output().PrintError(
        command.name,
        "the current profile has no window (\"window new\" opens one)");
    return;
  }
  // Built anew each time, as the menu button does.
  AppMenuModel model(browser);
  model.Init();
  base::Value::Dict fields = BrowserSession::WindowFields(browser);
  if (session.output().json()) {
    fields.Set("items", MenuItems(model));
  } else {
    std::string tree;
    AppendTree(model, "    ", tree);
    fields.Set("menu", tree);
  }
  session.output().PrintResult(command.name, std::move(fields));
}

}  // namespace

void ShowHelpPage(BrowserSession& session, const Command& command) {
  const int source = command.args.GetInt("source");
  const auto help_source = static_cast<chrome::HelpSource>(source);
  Browser* browser = session.browser();
  if (browser) {
    chrome::ShowHelp(browser, help_source);
  } else {
    chrome::ShowHelpForProfile(session.profile(), help_source);
  }
  RunBrowserUntilIdle();
  session.AdoptTabs();
  if (!browser) {
    // The page opened in a window of the profile: it becomes current.
    for (Browser* open : BrowserList::GetInstance()->browsers()) {
      if (open->profile() == session.profile()) {
        browser = open;
      }
    }
    if (!browser) {
      session.output().PrintError(command.name,
                                  "no window can open for this profile");
      return;
    }
    session.ActivateWindow(browser);
  }
  TabStripModel* tabs = browser->tab_strip_model();
  base::Value::Dict fields = BrowserSession::WindowFields(browser);
  fields.Set("source", source);
  fields.Set("source_name", kHelpSourceNames[source]);
  fields.Set("tab", tabs->active_index());
  fields.Set("url", tabs->GetActiveWebContents()
                        ->GetLastCommittedURL()
                        .possibly_invalid_spec());
  session.output().PrintResult(command.name, std::move(fields));
}

void RegisterMenuCommands(CommandTable& table) {
  // No group of its own: the "menu" word takes the defaults, so another
  // area's file may add its verbs after these.
  table.Add({
      .name = "menu app",
      .help = "the current window's app menu as the platform builds it: "
              "command ids, labels, icons, separators and submenus",
      .handler = &MenuApp,
  });
}

}  // namespace zelk::shell
