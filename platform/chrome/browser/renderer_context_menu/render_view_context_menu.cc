/*
 * Builds the list of context menu items for a right-click and decides which commands are enabled.
 * The constructor finds the profile, Init() appends the sections once, and the enabled checks run
 * later, on each query, against the current preferences and configuration. The profile's zelk
 * configuration is consulted both while items are added and when a command's state is asked. A
 * null profile leaves the menu empty and every command disabled; the append methods dereference
 * the profile and rely on Init() having checked it.
 */
#include "chrome/browser/renderer_context_menu/render_view_context_menu.h"

#include <utility>

#include "base/logging.h"
#include "chrome/app/chrome_command_ids.h"
#include "chrome/browser/browser_process.h"
#include "chrome/browser/devtools/devtools_window.h"
#include "chrome/browser/prefs/incognito_mode_prefs.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/browser_commands.h"
#include "chrome/browser/ui/browser_list.h"
#include "chrome/browser/ui/tabs/tab_strip_model.h"
#include "chrome/common/pref_names.h"
#include "components/prefs/pref_service.h"
#include "content/public/browser/web_contents.h"
#include "zelk/config.h"
#include "zelk/configuration_manager.h"

namespace features {
BASE_FEATURE(kLensStandalone,
             "LensStandalone",
             base::FEATURE_ENABLED_BY_DEFAULT);
BASE_FEATURE(kLensOverlay, "LensOverlay", base::FEATURE_ENABLED_BY_DEFAULT);
BASE_FEATURE(kContextMenuSearchForVideoFrame,
             "ContextMenuSearchForVideoFrame",
             base::FEATURE_ENABLED_BY_DEFAULT);
BASE_FEATURE(kContextMenuInspectSubmenu,
             "ContextMenuInspectSubmenu",
             base::FEATURE_DISABLED_BY_DEFAULT);
BASE_FEATURE(kContextMenuInspectChecksPermissionOnOpen,
             "ContextMenuInspectChecksPermissionOnOpen",
             base::FEATURE_DISABLED_BY_DEFAULT);
}  // namespace features

namespace {

using MediaType = blink::mojom::ContextMenuDataMediaType;

constexpr char kSearchChromeRefreshIcon[] = "kSearchChromeRefreshIcon";
// The only value of the overlay preference that counts as enabled; any other integer turns the
// overlay items off.
constexpr int kLensOverlayPolicyEnabled = 0;
// The developer-tools front end's scheme, and the query that lets its own
// developers inspect it.
constexpr char kDevToolsScheme[] = "devtools";
constexpr char kDebugFrontendQuery[] = "debugFrontend=true";

// Not owned: an engine set by a test must stay alive until it is replaced or cleared with null,
// which brings the platform engine back.
const DefaultSearchEngine* g_engine_for_testing = nullptr;

const DefaultSearchEngine& PlatformDefaultEngine() {
  static const DefaultSearchEngine engine{.short_name = "Example Search",
                                          .supports_image_search = true,
                                          .is_lens_capable = true};
  return engine;
}

// The window whose tab strip holds `web_contents`, or null.
Browser* FindBrowserWithTab(content::WebContents* web_contents) {
  if (!web_contents) {
    return nullptr;
  }
  for (Browser* browser : BrowserList::GetInstance()->browsers()) {
    if (browser->tab_strip_model()->GetIndexOfWebContents(web_contents) !=
        TabStripModel::kNoTab) {
      return browser;
    }
  }
  return nullptr;
}

// Searches submenus as well, so an entry that exists only inside one, such as "Inspect
// accessibility", counts as present.
bool ContainsCommand(const std::vector<RenderViewContextMenu::MenuItem>& items,
                     int id) {
  for (const RenderViewContextMenu::MenuItem& item : items) {
    if (item.command_id == id || ContainsCommand(item.submenu, id)) {
      return true;
    }
  }
  return false;
}

}  // namespace

RenderViewContextMenu::MenuItem::MenuItem() = default;
RenderViewContextMenu::MenuItem::MenuItem(const MenuItem&) = default;
RenderViewContextMenu::MenuItem& RenderViewContextMenu::MenuItem::operator=(
    const MenuItem&) = default;
RenderViewContextMenu::MenuItem::~MenuItem() = default;

// Without web contents no profile is looked up, and one that is shutting down is dropped; either
// way Init() adds nothing and IsCommandIdEnabled() refuses every id.
RenderViewContextMenu::RenderViewContextMenu(
    content::WebContents* web_contents,
    const content::ContextMenuParams& params)
    : params_(params), source_web_contents_(web_contents) {
  if (web_contents) {
    profile_ = Profile::FromBrowserContext(web_contents->GetBrowserContext());
  }
  // A profile on its way out offers nothing: its services, the configuration
  // among them, are no longer there to decide.
  if (profile_ && profile_->ShutdownStarted()) {
    profile_ = nullptr;
  }
}

RenderViewContextMenu::~RenderViewContextMenu() = default;

// static
void RenderViewContextMenu::SetDefaultSearchEngineForTesting(
    const DefaultSearchEngine* engine) {
  g_engine_for_testing = engine;
}

// Link items come first, then those of the media element; page items appear only when there is
// neither, and frame items only below page items. A linked image thus gets link items, a
// separator, image items and the developer items. The flag is set before the profile check, so a
// second call appends nothing.
void RenderViewContextMenu::Init() {
  if (initialized_) {
    return;
  }
  initialized_ = true;
  if (!profile_) {
    return;
  }
  const bool has_link = !params_.link_url.is_empty();
  if (has_link) {
    AppendLinkItems();
  }
  switch (params_.media_type) {
    case MediaType::kImage:
      AppendImageItems();
      break;
    case MediaType::kVideo:
      AppendVideoItems();
      break;
    case MediaType::kAudio:
      AppendAudioItems();
      break;
    case MediaType::kNone:
      if (!has_link) {
        AppendPageItems();
        if (!params_.frame_url.is_empty()) {
          AppendFrameItems();
        }
      }
      break;
  }
  AppendDeveloperItems();
}

bool RenderViewContextMenu::HasCommand(int id) const {
  return ContainsCommand(items_, id);
}

void RenderViewContextMenu::AddItem(int id, std::string label) {
  MenuItem item;
  item.command_id = id;
  item.label = std::move(label);
  items_.push_back(std::move(item));
}

void RenderViewContextMenu::AddSeparator() {
  MenuItem item;
  item.type = ItemType::kSeparator;
  items_.push_back(std::move(item));
}

const DefaultSearchEngine& RenderViewContextMenu::GetDefaultSearchEngine()
    const {
  return g_engine_for_testing ? *g_engine_for_testing : PlatformDefaultEngine();
}

// The subframe wins over the page. View source checks this URL, so a non-empty but invalid frame
// URL disables it even on a valid page.
const GURL& RenderViewContextMenu::GetDocumentURL() const {
  return params_.frame_url.is_empty() ? params_.page_url : params_.frame_url;
}

// Both the feature and the profile's preference must agree; profile_ must not be null.
bool RenderViewContextMenu::IsLensOverlayAvailable() const {
  return base::FeatureList::IsEnabled(features::kLensOverlay) &&
         profile_->GetPrefs()->GetInteger(prefs::kLensOverlaySettings) ==
             kLensOverlayPolicyEnabled;
}

// Init() calls this for any non-empty link URL. If that URL is invalid, the items still show and
// IsCommandIdEnabled() disables them.
void RenderViewContextMenu::AppendLinkItems() {
  AddItem(IDC_CONTENT_CONTEXT_OPENLINKNEWTAB, "Open link in new tab");
  AddItem(IDC_CONTENT_CONTEXT_OPENLINKNEWWINDOW, "Open link in new window");
  AddItem(IDC_CONTENT_CONTEXT_OPENLINKOFFTHERECORD,
          "Open link in incognito window");
  AddSeparator();
  AddItem(IDC_CONTENT_CONTEXT_SAVELINKAS, "Save link as...");
  AddItem(IDC_CONTENT_CONTEXT_COPYLINKLOCATION, "Copy link address");
}

void RenderViewContextMenu::AppendImageItems() {
  if (!params_.link_url.is_empty()) {
    // Without link items above, a separator would open the menu.
    AddSeparator();
  }
  AddItem(IDC_CONTENT_CONTEXT_OPENIMAGENEWTAB, "Open image in new tab");
  AddItem(IDC_CONTENT_CONTEXT_SAVEIMAGEAS, "Save image as...");
  AddItem(IDC_CONTENT_CONTEXT_COPYIMAGE, "Copy image");
  AddItem(IDC_CONTENT_CONTEXT_COPYIMAGELOCATION, "Copy image address");
  AppendSearchImageItem();
  if (IsQRCodeGeneratorEnabled()) {
    AddItem(IDC_CONTENT_CONTEXT_GENERATE_QR_CODE, "Create QR code for image");
  }
}

// Adds at most one item. A missing configuration does not block it; only one that forbids Lens
// does. The image must also have loaded and the engine must support image search, even when the
// overlay is available.
void RenderViewContextMenu::AppendSearchImageItem() {
  // Zelk: no image search while the profile's configuration forbids Lens.
  if (zelk::Config* config = zelk::ConfigurationManager::get_config(profile_);
      config && !config->lens_allowed()) {
    LOG(ZELK) << "RenderViewContextMenu::AppendSearchImageItem() - zelk "
                 "config lens_allowed is false";
    return;
  }
  const DefaultSearchEngine& engine = GetDefaultSearchEngine();
  if (!params_.has_image_contents || !engine.supports_image_search) {
    return;
  }
  // Command and label are chosen separately. With the platform engine, default features and an
  // overlay preference of 1, lens is true but the overlay is not available, so the item carries
  // the Lens command under the label "Search Example Search for image".
  const bool lens = base::FeatureList::IsEnabled(features::kLensStandalone) &&
                    engine.is_lens_capable;
  MenuItem item;
  item.command_id = lens ? IDC_CONTENT_CONTEXT_SEARCHLENSFORIMAGE
                         : IDC_CONTENT_CONTEXT_SEARCHWEBFORIMAGE;
  if (IsLensOverlayAvailable()) {
    item.label = "Search image with Lens";
    item.icon = kSearchChromeRefreshIcon;
  } else {
    item.label = "Search " + engine.short_name + " for image";
  }
  item.element_id = "kSearchForImageItem";
  items_.push_back(std::move(item));
}

void RenderViewContextMenu::AppendMediaItems() {
  AddItem(IDC_CONTENT_CONTEXT_PLAYPAUSE, "Play");
  AddItem(IDC_CONTENT_CONTEXT_MUTE, "Mute");
  AddItem(IDC_CONTENT_CONTEXT_LOOP, "Loop");
  AddItem(IDC_CONTENT_CONTEXT_CONTROLS, "Show controls");
}

void RenderViewContextMenu::AppendVideoItems() {
  AppendMediaItems();
  AddSeparator();
  AddItem(IDC_CONTENT_CONTEXT_SAVEAVAS, "Save video as...");
  AppendMediaRouterItem();
  if (base::FeatureList::IsEnabled(features::kContextMenuSearchForVideoFrame)) {
    AppendVideoFrameSearchItem();
  }
}

// The overlay item does not depend on the search engine. Without the overlay the engine must
// support image search, otherwise nothing is added.
void RenderViewContextMenu::AppendVideoFrameSearchItem() {
  // Zelk: no video-frame search while the profile's configuration forbids
  // Lens.
  if (zelk::Config* config = zelk::ConfigurationManager::get_config(profile_);
      config && !config->lens_allowed()) {
    LOG(ZELK) << "RenderViewContextMenu::AppendVideoFrameSearchItem() - zelk "
                 "config lens_allowed is false";
    return;
  }
  const DefaultSearchEngine& engine = GetDefaultSearchEngine();
  if (IsLensOverlayAvailable()) {
    MenuItem item;
    item.command_id = IDC_CONTENT_CONTEXT_SEARCHLENSFORVIDEOFRAME;
    item.label = "Search video frame with Lens";
    item.icon = kSearchChromeRefreshIcon;
    items_.push_back(std::move(item));
  } else if (engine.supports_image_search) {
    AddItem(IDC_CONTENT_CONTEXT_SEARCHWEBFORVIDEOFRAME,
            "Search " + engine.short_name + " for video frame");
  }
}

void RenderViewContextMenu::AppendAudioItems() {
  AppendMediaItems();
  AddSeparator();
  AddItem(IDC_CONTENT_CONTEXT_SAVEAVAS, "Save audio as...");
  AppendMediaRouterItem();
}

void RenderViewContextMenu::AppendPageItems() {
  AddItem(IDC_BACK, "Back");
  AddItem(IDC_FORWARD, "Forward");
  AddItem(IDC_RELOAD, "Reload");
  AddSeparator();
  AddItem(IDC_SAVE_PAGE, "Save as...");
  AddItem(IDC_PRINT, "Print...");
  AppendMediaRouterItem();
  // The platform offers no region search on its own pages.
  if (params_.page_url.SchemeIsHTTPOrHTTPS() ||
      params_.page_url.SchemeIsFile()) {
    AppendRegionSearchItem();
  }
  AddItem(IDC_SEND_TAB_TO_SELF, "Send to your devices");
  if (IsQRCodeGeneratorEnabled()) {
    // Added only together with the item; otherwise the separator that opens the next section could
    // follow this one directly.
    AddSeparator();
    AddItem(IDC_CONTENT_CONTEXT_GENERATE_QR_CODE,
            "Create QR code for this page");
  }
}

// The overlay item ignores the engine. Without the overlay, an engine that supports image search
// gets the Lens command if it is Lens capable and the web command if not; the platform engine
// gives the Lens command labelled "Search images with Example Search".
void RenderViewContextMenu::AppendRegionSearchItem() {
  // Zelk: no region search while the profile's configuration forbids Lens.
  if (zelk::Config* config = zelk::ConfigurationManager::get_config(profile_);
      config && !config->lens_allowed()) {
    LOG(ZELK) << "RenderViewContextMenu::AppendRegionSearchItem() - zelk "
                 "config lens_allowed is false";
    return;
  }
  const DefaultSearchEngine& engine = GetDefaultSearchEngine();
  if (IsLensOverlayAvailable()) {
    MenuItem item;
    item.command_id = IDC_CONTENT_CONTEXT_LENS_REGION_SEARCH;
    item.label = "Search with Lens";
    item.icon = kSearchChromeRefreshIcon;
    items_.push_back(std::move(item));
  } else if (engine.supports_image_search) {
    AddItem(engine.is_lens_capable ? IDC_CONTENT_CONTEXT_LENS_REGION_SEARCH
                                   : IDC_CONTENT_CONTEXT_WEB_REGION_SEARCH,
            "Search images with " + engine.short_name);
  }
}

// Shared by the video, audio and page sections. Nothing is added when a configuration forbids
// sharing or the media router preference is off; a missing configuration leaves the preference to
// decide.
void RenderViewContextMenu::AppendMediaRouterItem() {
  // Zelk: no cast item while the profile's configuration forbids sharing.
  if (zelk::Config* config = zelk::ConfigurationManager::get_config(profile_);
      config && !config->sharing_allowed()) {
    LOG(ZELK) << "RenderViewContextMenu::AppendMediaRouterItem() - zelk "
                 "config sharing_allowed is false";
    return;
  }
  if (profile_->GetPrefs()->GetBoolean(prefs::kEnableMediaRouter)) {
    AddItem(IDC_ROUTE_MEDIA, "Cast...");
  }
}

void RenderViewContextMenu::AppendFrameItems() {
  AddSeparator();
  AddItem(IDC_CONTENT_CONTEXT_VIEWFRAMESOURCE, "View frame source");
  // A frame that failed to load has no document to reload.
  if (params_.frame_url.is_valid()) {
    AddItem(IDC_CONTENT_CONTEXT_RELOADFRAME, "Reload frame");
  }
}

// A page of the developer tools front end gets no developer section unless its URL contains the
// debug query. The text is searched for anywhere in the URL, through possibly_invalid_spec()
// because spec() is meant for valid URLs only.
void RenderViewContextMenu::AppendDeveloperItems() {
  if (params_.page_url.SchemeIs(kDevToolsScheme) &&
      params_.page_url.possibly_invalid_spec().find(kDebugFrontendQuery) ==
          std::string::npos) {
    return;
  }
  // May be null. View page source needs a configuration; Inspect is appended with or without one
  // and left to IsDevCommandEnabled().
  zelk::Config* config = zelk::ConfigurationManager::get_config(profile_);
  AddSeparator();
  // Zelk: view page source only where the configuration has unlocked
  // developer tools for the session, and never without a configuration.
  if (config && config->devtools_enabled_for_session() &&
      params_.link_url.is_empty() && params_.media_type == MediaType::kNone &&
      params_.frame_url.is_empty()) {
    AddItem(IDC_VIEW_SOURCE, "View page source");
  }
  AppendInspectItems();
}

// With the submenu feature on, the entry keeps its command id and label but becomes the parent of
// two entries with ids of their own, so HasCommand() finds the Inspect id either way.
void RenderViewContextMenu::AppendInspectItems() {
  MenuItem item;
  item.command_id = IDC_CONTENT_CONTEXT_INSPECTELEMENT;
  item.label = "Inspect";
  if (base::FeatureList::IsEnabled(features::kContextMenuInspectSubmenu)) {
    item.type = ItemType::kSubmenu;
    MenuItem element;
    element.command_id = IDC_CONTENT_CONTEXT_INSPECTELEMENT_SUBMENU_ITEM;
    element.label = "Inspect element";
    MenuItem accessibility;
    accessibility.command_id =
        IDC_CONTENT_CONTEXT_INSPECTACCESSIBILITY_SUBMENU_ITEM;
    accessibility.label = "Inspect accessibility";
    item.submenu = {std::move(element), std::move(accessibility)};
  }
  items_.push_back(std::move(item));
}

// A missing configuration disables nothing here, unlike in AppendDeveloperItems(). Past the
// configuration, only inspecting an element or a background page faces further checks; the other
// ids, such as the submenu entries, are enabled at once.
bool RenderViewContextMenu::IsDevCommandEnabled(int id) const {
  // Zelk: the developer commands stay disabled while the profile's
  // configuration has not unlocked developer tools for the session.
  if (zelk::Config* config = zelk::ConfigurationManager::get_config(profile_);
      config && !config->devtools_enabled_for_session()) {
    LOG(ZELK) << "RenderViewContextMenu::IsDevCommandEnabled() - zelk config "
                 "should_disable_dev_tools is true";
    return false;
  }
  if (id == IDC_CONTENT_CONTEXT_INSPECTELEMENT ||
      id == IDC_CONTENT_CONTEXT_INSPECTBACKGROUNDPAGE) {
    if (!profile_->GetPrefs()->GetBoolean(prefs::kWebKitJavascriptEnabled)) {
      return false;
    }
    if (base::FeatureList::IsEnabled(
            features::kContextMenuInspectChecksPermissionOnOpen)) {
      return true;
    }
    return DevToolsWindow::AllowDevToolsFor(profile_, source_web_contents_);
  }
  return true;
}

// Decides both whether the item is added and whether it is enabled, so a preference changed in
// between takes effect. The contents must sit in a browser window's tab strip, and the
// configuration, the sharing preference, the URL and the local-state switch must all agree.
bool RenderViewContextMenu::IsQRCodeGeneratorEnabled() const {
  if (!FindBrowserWithTab(source_web_contents_) || !profile_) {
    return false;
  }
  // Zelk: no QR codes while the profile's configuration forbids sharing.
  if (zelk::Config* config = zelk::ConfigurationManager::get_config(profile_);
      config && !config->sharing_allowed()) {
    LOG(ZELK) << "RenderViewContextMenu::IsQRCodeGeneratorEnabled() - zelk "
                 "config sharing_allowed is false";
    return false;
  }
  if (!profile_->GetPrefs()->GetBoolean(prefs::kDesktopSharingHubEnabled)) {
    return false;
  }
  // For an image its source is judged, not the page: a data: image on an https page gets no QR
  // code.
  const GURL& url = params_.media_type == MediaType::kImage ? params_.src_url
                                                            : params_.page_url;
  if (!url.SchemeIsHTTPOrHTTPS()) {
    return false;
  }
  // The process or its local state may be absent; then the local-state switch does not apply and
  // the answer is true.
  PrefService* local_state =
      g_browser_process ? g_browser_process->local_state() : nullptr;
  return !local_state ||
         local_state->GetBoolean(prefs::kQRCodeGeneratorEnabled);
}

// The listed ids are judged by current state, whether or not Init() added them; any other id is
// enabled exactly when it is in the menu. Reload, for example, is enabled only after a click that
// produced page items.
bool RenderViewContextMenu::IsCommandIdEnabled(int id) const {
  if (!profile_) {
    return false;
  }
  switch (id) {
    case IDC_CONTENT_CONTEXT_INSPECTELEMENT:
    case IDC_CONTENT_CONTEXT_INSPECTBACKGROUNDPAGE:
    case IDC_CONTENT_CONTEXT_RELOAD_PACKAGED_APP:
    case IDC_CONTENT_CONTEXT_RESTART_PACKAGED_APP:
    case IDC_CONTENT_CONTEXT_INSPECTELEMENT_SUBMENU_ITEM:
    case IDC_CONTENT_CONTEXT_INSPECTACCESSIBILITY_SUBMENU_ITEM:
      return IsDevCommandEnabled(id);
    // Asked under the Inspect id, so the JavaScript preference and the AllowDevToolsFor() check
    // apply too; under its own id only the configuration would count.
    case IDC_VIEW_SOURCE:
    case IDC_CONTENT_CONTEXT_VIEWFRAMESOURCE:
      // View source is a developer tool: off whenever inspect is.
      return IsDevCommandEnabled(IDC_CONTENT_CONTEXT_INSPECTELEMENT) &&
             GetDocumentURL().is_valid();
    case IDC_CONTENT_CONTEXT_GENERATE_QR_CODE:
      return IsQRCodeGeneratorEnabled();
    case IDC_CONTENT_CONTEXT_OPENLINKOFFTHERECORD:
      // The platform's own preference; the off-the-record route itself
      // refuses a profile whose incognito is forbidden.
      return params_.link_url.is_valid() &&
             IncognitoModePrefs::GetAvailability(profile_->GetPrefs()) !=
                 IncognitoModePrefs::Availability::kDisabled;
    case IDC_CONTENT_CONTEXT_OPENLINKNEWTAB:
    case IDC_CONTENT_CONTEXT_OPENLINKNEWWINDOW:
    case IDC_CONTENT_CONTEXT_SAVELINKAS:
    case IDC_CONTENT_CONTEXT_COPYLINKLOCATION:
      return params_.link_url.is_valid();
    case IDC_ROUTE_MEDIA:
      return profile_->GetPrefs()->GetBoolean(prefs::kEnableMediaRouter);
    default:
      return HasCommand(id);
  }
}

// The state is checked again because preferences or the configuration may have changed since the
// menu was built. For the incognito command this also guarantees a valid link URL.
void RenderViewContextMenu::ExecuteCommand(int id) {
  if (!IsCommandIdEnabled(id)) {
    return;
  }
  if (id == IDC_CONTENT_CONTEXT_OPENLINKOFFTHERECORD) {
    chrome::OpenURLOffTheRecord(profile_, params_.link_url);
  }
}
