// The page context menu: "menu context KIND" builds the menu that a right-click
// of that kind in the selected tab opens, as the platform builds it for every
// click, and prints its items and the enabled state of its developer commands.
// It runs none of them.
#include <string>
#include <utility>

#include "base/values.h"
#include "chrome/app/chrome_command_ids.h"
#include "chrome/browser/renderer_context_menu/context_menu_params.h"
#include "chrome/browser/renderer_context_menu/render_view_context_menu.h"
#include "content/public/browser/web_contents.h"
#include "shell/browser_session.h"
#include "shell/command_areas.h"
#include "shell/command_parser.h"
#include "shell/session_tab.h"
#include "shell/shell_output.h"
#include "url/gurl.h"

namespace zelk::shell {
namespace {

using MediaType = blink::mojom::ContextMenuDataMediaType;

// Dry-runs a page click: the arguments become the parameters the renderer would send, a menu is
// built from them, and its contents are printed as data. CheckContextArgs holds the rules on which
// addresses a kind needs, and MenuContext relies on them when it picks the parameter to fill.
// ItemList then walks the built menu and its submenus, while the developer commands are asked
// about separately by id. The menu is a local of the handler, so nothing carries over from one
// command to the next.
struct DeveloperCommand {
  int id;
  const char* name;
};
// Pairs the number the menu understands with its spelling, because the preprocessor leaves no name
// to print at run time. The two halves of a pair must name the same constant, and the table's
// order is the order of the output.
constexpr DeveloperCommand kDeveloperCommands[] = {
    {IDC_CONTENT_CONTEXT_INSPECTELEMENT, "IDC_CONTENT_CONTEXT_INSPECTELEMENT"},
    {IDC_CONTENT_CONTEXT_INSPECTBACKGROUNDPAGE,
     "IDC_CONTENT_CONTEXT_INSPECTBACKGROUNDPAGE"},
    {IDC_CONTENT_CONTEXT_RELOAD_PACKAGED_APP,
     "IDC_CONTENT_CONTEXT_RELOAD_PACKAGED_APP"},
    {IDC_CONTENT_CONTEXT_RESTART_PACKAGED_APP,
     "IDC_CONTENT_CONTEXT_RESTART_PACKAGED_APP"},
    {IDC_CONTENT_CONTEXT_INSPECTELEMENT_SUBMENU_ITEM,
     "IDC_CONTENT_CONTEXT_INSPECTELEMENT_SUBMENU_ITEM"},
    {IDC_CONTENT_CONTEXT_INSPECTACCESSIBILITY_SUBMENU_ITEM,
     "IDC_CONTENT_CONTEXT_INSPECTACCESSIBILITY_SUBMENU_ITEM"},
    {IDC_VIEW_SOURCE, "IDC_VIEW_SOURCE"},
    {IDC_CONTENT_CONTEXT_VIEWFRAMESOURCE,
     "IDC_CONTENT_CONTEXT_VIEWFRAMESOURCE"},
};

// Returns an empty string to accept, or the message to show. For example, "link" without url=
// gives "a link menu needs url=URL (the link's address)".
std::string CheckContextArgs(const CommandArgs& args) {
  const std::string& kind = args.GetText("kind");
  const bool media = kind == "image" || kind == "video" || kind == "audio";
  // Unknown kinds have to stop here: MenuContext ends in a catch-all for media, so a kind such as
  // "foo" would otherwise build an audio menu.
  if (!media && kind != "page" && kind != "link" && kind != "frame") {
    return "unknown menu kind \"" + kind +
           "\" (expected page, link, image, video, audio or frame)";
  }
  // A page is left out because its address is optional: MenuContext falls back on the tab's
  // committed one.
  if ((kind == "link" || kind == "frame") && !args.Has("url")) {
    return "a " + kind + " menu needs url=URL (the " + kind + "'s address)";
  }
  if (media && !args.Has("src")) {
    return "a " + kind + " menu needs src=URL (the element's source)";
  }
  // MenuContext reads src= in its media branch alone, so elsewhere it is refused instead of being
  // silently dropped.
  if (!media && args.Has("src")) {
    return "src=URL is for image, video and audio menus";
  }
  return std::string();
}

const char* TypeName(RenderViewContextMenu::ItemType type) {
  switch (type) {
    case RenderViewContextMenu::ItemType::kCommand:
      return "command";
    case RenderViewContextMenu::ItemType::kSeparator:
      return "separator";
    case RenderViewContextMenu::ItemType::kSubmenu:
      return "submenu";
  }
  return "unknown";
}

// Calls itself for submenus with the same menu object, since that object answers the enabled state
// for ids at whatever depth they sit.
base::Value::List ItemList(
    const RenderViewContextMenu& menu,
    const std::vector<RenderViewContextMenu::MenuItem>& items) {
  base::Value::List list;
  for (const RenderViewContextMenu::MenuItem& item : items) {
    base::Value::Dict entry;
    entry.Set("type", TypeName(item.type));
    // A separator has no command behind it, so its entry omits the id, label and enabled keys.
    if (item.type != RenderViewContextMenu::ItemType::kSeparator) {
      entry.Set("id", item.command_id);
      entry.Set("label", item.label);
      entry.Set("enabled", menu.IsCommandIdEnabled(item.command_id));
    }
    if (!item.icon.empty()) {
      entry.Set("icon", item.icon);
    }
    if (item.type == RenderViewContextMenu::ItemType::kSubmenu) {
      // Set even when the submenu is empty, so a reader can rely on "items" being there for the
      // type "submenu".
      entry.Set("items", ItemList(menu, item.submenu));
    }
    list.Append(std::move(entry));
  }
  return list;
}

void MenuContext(BrowserSession& session, const Command& command) {
  SessionTab* tab = session.SelectedTab(command);
  if (!tab) {
    return;
  }
  const std::string& kind = command.args.GetText("kind");
  content::ContextMenuParams params;
  params.page_url = tab->contents()->GetLastCommittedURL();
  const GURL url(command.args.GetText("url"));
  // A page menu without url= matches none of the four branches, so page_url keeps the tab's
  // address set above. Link and frame menus keep it too and add their own address beside it.
  if (kind == "page" && command.args.Has("url")) {
    params.page_url = url;
  } else if (kind == "link") {
    params.link_url = url;
  } else if (kind == "frame") {
    params.frame_url = url;
  } else if (kind != "page") {
    params.media_type = kind == "image"   ? MediaType::kImage
                        : kind == "video" ? MediaType::kVideo
                                          : MediaType::kAudio;
    params.has_image_contents = kind == "image";
    params.src_url = GURL(command.args.GetText("src"));
  }

  RenderViewContextMenu menu(tab->contents(), params);
  // Init fills the menu, so it has to run before the items are read below.
  menu.Init();
  base::Value::List developer;
  // Asks about the whole table whether or not a command is among the menu's items, so the output
  // has the same entries for all kinds.
  for (const DeveloperCommand& dev : kDeveloperCommands) {
    base::Value::Dict entry;
    entry.Set("id", dev.id);
    entry.Set("name", dev.name);
    entry.Set("enabled", menu.IsCommandIdEnabled(dev.id));
    developer.Append(std::move(entry));
  }
  base::Value::Dict fields;
  fields.Set("kind", kind);
  // Gives the text even of an address that did not parse, where spec() expects a valid one.
  fields.Set("page_url", params.page_url.possibly_invalid_spec());
  fields.Set("items", ItemList(menu, menu.items()));
  fields.Set("developer_commands", std::move(developer));
  session.output().PrintResult(command.name, std::move(fields));
}

}  // namespace

// The options are declared optional for all kinds; which of them a kind requires is left to
// CheckContextArgs.
void RegisterContextMenuCommands(CommandTable& table) {
  table.Add({
      .name = "menu context",
      .args = {WordArg("kind", "KIND"), UrlOption("url"), UrlOption("src")},
      .usage_note = " (KIND: page, link, image, video, audio or frame)",
      .validate = &CheckContextArgs,
      .help = "the context menu a right-click of KIND opens in the selected "
              "tab: its items and its developer commands' enabled state",
      .handler = &MenuContext,
  });
}

}  // namespace zelk::shell
