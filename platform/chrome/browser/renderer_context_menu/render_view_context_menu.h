// Mirrors the platform's RenderViewContextMenu: the page context menu that a
// right-click in a tab opens, built anew for every click from the click's
// parameters, with its link, image, video, audio, page, frame and developer
// sections, the enabled state of its commands and their execution. Its own
// conditions in their simplest form: the default search engine is data (one
// engine, which can search by image and is the Lens-capable one, unless a
// test sets another), the platform's features and preferences decide the
// Lens, cast, QR-code and developer items. The menu model is a plain list of
// items (a command, a separator or a submenu of commands) with their labels
// and icons as data. A menu for a tab whose profile is gone or shutting down
// is empty and runs nothing. Left out: the view that shows the menu, editable
// and selection sections, spelling, extension items, and every command's
// execution but opening a link off the record.
#ifndef CHROME_BROWSER_RENDERER_CONTEXT_MENU_RENDER_VIEW_CONTEXT_MENU_H_
#define CHROME_BROWSER_RENDERER_CONTEXT_MENU_RENDER_VIEW_CONTEXT_MENU_H_

#include <string>
#include <vector>

#include "base/feature_list.h"
#include "base/memory/raw_ptr.h"
#include "chrome/browser/renderer_context_menu/context_menu_params.h"

class Profile;

namespace content {
class WebContents;
}

namespace features {
// The standalone Lens search: image searches go to Lens when the default
// engine is the Lens-capable one.
BASE_DECLARE_FEATURE(kLensStandalone);
// The Lens overlay (region search and searches labelled with Lens).
BASE_DECLARE_FEATURE(kLensOverlay);
// Searching the current frame of a video.
BASE_DECLARE_FEATURE(kContextMenuSearchForVideoFrame);
// The inspect entry as a submenu (inspect element, inspect accessibility).
BASE_DECLARE_FEATURE(kContextMenuInspectSubmenu);
// Inspect stays enabled and the permission is checked when the window opens.
BASE_DECLARE_FEATURE(kContextMenuInspectChecksPermissionOnOpen);
}  // namespace features

// The engine the image and region searches use.
struct DefaultSearchEngine {
  std::string short_name;
  bool supports_image_search = false;
  // The platform's own engine, which Lens can stand in for.
  bool is_lens_capable = false;
};

class RenderViewContextMenu {
 public:
  enum class ItemType { kCommand, kSeparator, kSubmenu };

  struct MenuItem {
    MenuItem();
    MenuItem(const MenuItem&);
    MenuItem& operator=(const MenuItem&);
    ~MenuItem();

    ItemType type = ItemType::kCommand;
    // -1 for a separator.
    int command_id = -1;
    std::string label;
    // The vector icon's name; empty without one.
    std::string icon;
    // The element identifier that tutorials and tests find the item by.
    std::string element_id;
    // A submenu's items.
    std::vector<MenuItem> submenu;
  };

  // `web_contents` is the tab clicked in; it may be null (a tab already gone).
  RenderViewContextMenu(content::WebContents* web_contents,
                        const content::ContextMenuParams& params);
  RenderViewContextMenu(const RenderViewContextMenu&) = delete;
  RenderViewContextMenu& operator=(const RenderViewContextMenu&) = delete;
  ~RenderViewContextMenu();

  // Builds the items; once per menu.
  void Init();

  const std::vector<MenuItem>& items() const { return items_; }
  // Whether an item of the menu (or of one of its submenus) carries `id`.
  bool HasCommand(int id) const;

  bool IsCommandIdEnabled(int id) const;
  // Runs an enabled command; the ones this menu does not run do nothing.
  void ExecuteCommand(int id);

  Profile* GetProfile() const { return profile_; }

  static void SetDefaultSearchEngineForTesting(
      const DefaultSearchEngine* engine);

 private:
  void AppendLinkItems();
  void AppendImageItems();
  void AppendSearchImageItem();
  void AppendVideoItems();
  void AppendAudioItems();
  void AppendMediaItems();
  void AppendVideoFrameSearchItem();
  void AppendPageItems();
  void AppendRegionSearchItem();
  void AppendMediaRouterItem();
  void AppendFrameItems();
  void AppendDeveloperItems();
  void AppendInspectItems();

  void AddItem(int id, std::string label);
  void AddSeparator();

  bool IsDevCommandEnabled(int id) const;
  bool IsQRCodeGeneratorEnabled() const;
  bool IsLensOverlayAvailable() const;
  const DefaultSearchEngine& GetDefaultSearchEngine() const;
  // The page's own URL, or the frame's for a click in a subframe.
  const GURL& GetDocumentURL() const;

  const content::ContextMenuParams params_;
  const raw_ptr<content::WebContents> source_web_contents_;
  raw_ptr<Profile> profile_ = nullptr;
  std::vector<MenuItem> items_;
  bool initialized_ = false;
};

#endif  // CHROME_BROWSER_RENDERER_CONTEXT_MENU_RENDER_VIEW_CONTEXT_MENU_H_
