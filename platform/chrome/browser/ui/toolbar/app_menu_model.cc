/*
 * Builds the browser window's main menu and its submenus from the profile's preferences, its
 * session type and its Zelk configuration. Init runs Build once, which appends entries from top to
 * bottom, so the order of the calls is the order on screen. Each submenu model fills itself in its
 * constructor and is then attached by raw pointer, while sub_menus_ keeps it alive. Conditions are
 * read at build time, so a later change of a preference or of the configuration shows up in the
 * next model and not in this one.
 */
#include "chrome/browser/ui/toolbar/app_menu_model.h"

#include <utility>

#include "base/check.h"
#include "chrome/app/chrome_command_ids.h"
#include "chrome/app/vector_icons/vector_icons.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/ui/browser.h"
#include "chrome/common/pref_names.h"
#include "components/prefs/pref_service.h"
#include "zelk/config.h"
#include "zelk/configuration_manager.h"
#include "zelk/vector_icons/zelk_vector_icons.h"

namespace {

// The platform's features that the menu reads, at their shipped state.
constexpr bool kLensOverlayFeatureEnabled = true;
constexpr bool kSharingHubScreenshotsFeatureEnabled = true;

bool MediaRouterEnabled(Profile* profile) {
  return profile->GetPrefs()->GetBoolean(prefs::kEnableMediaRouter);
}

bool SharingHubEnabled(Profile* profile) {
  return profile->GetPrefs()->GetBoolean(prefs::kDesktopSharingHubEnabled);
}

// The preference is a negative one: true hides the screenshot item, hence the negation.
bool ScreenshotsAvailable(Profile* profile) {
  return kSharingHubScreenshotsFeatureEnabled &&
         !profile->GetPrefs()->GetBoolean(prefs::kDisableScreenshots);
}

}  // namespace

ToolsMenuModel::ToolsMenuModel(Browser* browser) {
  Build(browser);
}

ToolsMenuModel::~ToolsMenuModel() = default;

void ToolsMenuModel::Build(Browser* browser) {
  AddItemWithIcon(IDC_CLEAR_BROWSING_DATA, u"Delete browsing data...",
                  kTrashCanRefreshIcon);
  AddItemWithIcon(IDC_TASK_MANAGER_APP_MENU, u"Task manager", kTaskManagerIcon);
  // Zelk: developer tools only after the password unlocked them.
  if (zelk::Config* config =
          zelk::ConfigurationManager::get_config(browser->profile());
      config && config->devtools_enabled_for_session()) {
    // Added together with its item, so the submenu does not end in a separator when developer
    // tools are locked.
    AddSeparator(ui::NORMAL_SEPARATOR);
    AddItemWithIcon(IDC_DEV_TOOLS, u"Developer tools", kDeveloperToolsIcon);
  }
  // The experiments item (with its separator) is off in this build.
}

SaveAndShareSubMenuModel::SaveAndShareSubMenuModel(Browser* browser) {
  Build(browser);
}

SaveAndShareSubMenuModel::~SaveAndShareSubMenuModel() = default;

// The Save section is unconditional; the Cast section before it and the Share section after it
// come and go, each bringing its own separator.
void SaveAndShareSubMenuModel::Build(Browser* browser) {
  Profile* profile = browser->profile();
  // Zelk: the device-sharing items need a configuration that allows sharing.
  const zelk::Config* config = zelk::ConfigurationManager::get_config(profile);
  // A profile without a configuration counts as not allowed to share.
  const bool sharing_allowed = config && config->sharing_allowed();
  if (sharing_allowed && MediaRouterEnabled(profile)) {
    AddTitle(u"Cast");
    // GetItemCount() - 1 is the entry just appended, so this call has to follow its Add call
    // directly, before anything else is added.
    SetElementIdentifierAt(GetItemCount() - 1, kCastTitleItem);
    AddItemWithIcon(IDC_ROUTE_MEDIA, u"Cast...", kCastChromeRefreshIcon);
    AddSeparator(ui::NORMAL_SEPARATOR);
  }

  AddTitle(u"Save");
  AddItemWithIcon(IDC_SAVE_PAGE, u"Save page as...",
                  kFileSaveChromeRefreshIcon);
  AddSeparator(ui::NORMAL_SEPARATOR);
  AddItemWithIcon(IDC_INSTALL_PWA, u"Install page as app...",
                  kInstallDesktopChromeRefreshIcon);
  AddItemWithIcon(IDC_CREATE_SHORTCUT, u"Create shortcut...",
                  kInstallDesktopChromeRefreshIcon);

  // The sharing hub alone does not depend on sharing_allowed, because copying a link is offered
  // regardless. With the hub on and sharing forbidden, the section holds "Copy link" and nothing
  // else; with the hub off and screenshots available, it holds just "Screenshot".
  const bool sharing_hub = SharingHubEnabled(profile);
  const bool screenshots = sharing_allowed && ScreenshotsAvailable(profile);
  // Tested before the title is added, so that no empty Share section appears.
  if (sharing_hub || screenshots) {
    AddSeparator(ui::NORMAL_SEPARATOR);
    AddTitle(u"Share");
    if (sharing_hub) {
      AddItemWithIcon(IDC_COPY_URL, u"Copy link", kLinkChromeRefreshIcon);
      if (sharing_allowed) {
        AddItemWithIcon(IDC_SEND_TAB_TO_SELF, u"Send to your devices",
                        kDevicesChromeRefreshIcon);
        AddItemWithIcon(IDC_QRCODE_GENERATOR, u"Create QR Code",
                        kQrCodeChromeRefreshIcon);
      }
    }
    if (screenshots) {
      AddItemWithIcon(IDC_SHARING_HUB_SCREENSHOT, u"Screenshot",
                      kSharingHubScreenshotIcon);
    }
  }
}

HelpMenuModel::HelpMenuModel(Browser* browser) {
  Build(browser);
}

HelpMenuModel::~HelpMenuModel() = default;

void HelpMenuModel::Build(Browser* /*browser*/) {
  AddItemWithIcon(IDC_ABOUT, u"About the browser", kInfoRefreshIcon);
  AddItemWithIcon(IDC_HELP_PAGE_VIA_MENU, u"Help center", kHelpMenuIcon);
  // Zelk: the product's Support item, in every window.
  AddItemWithIcon(IDC_SUPPORT_MENU, u"Support", zelk::kZelkSupportIcon);
}

AppMenuModel::AppMenuModel(Browser* browser) : browser_(browser) {
  // Build and IsLensOverlayAvailable dereference the browser without a further check.
  CHECK(browser_);
}

AppMenuModel::~AppMenuModel() = default;

void AppMenuModel::Init() {
  // Build only appends, so a second run would repeat every entry and add a second set of submenus.
  CHECK_EQ(GetItemCount(), 0u) << "the app menu is built once per model";
  Build();
}

// Only the settings value 0 makes the overlay available; any other integer hides the item,
// whatever the configuration says.
bool AppMenuModel::IsLensOverlayAvailable() const {
  return kLensOverlayFeatureEnabled &&
         browser_->profile()->GetPrefs()->GetInteger(
             prefs::kLensOverlaySettings) == 0;
}

void AppMenuModel::Build() {
  Profile* profile = browser_->profile();

  AddItemWithIcon(IDC_NEW_TAB, u"New tab", kNewTabRefreshIcon);
  AddItemWithIcon(IDC_NEW_WINDOW, u"New window", kNewWindowIcon);
  if (!profile->IsGuestSession()) {
    // Zelk: no incognito item while the configuration forbids incognito.
    const zelk::Config* config =
        zelk::ConfigurationManager::get_config(profile);
    // A missing configuration permits incognito here, the opposite of the sharing and Lens checks,
    // where a missing one forbids.
    if (!config || config->incognito_allowed()) {
      AddItemWithIcon(IDC_NEW_INCOGNITO_WINDOW, u"New Incognito window",
                      kIncognitoRefreshMenuIcon);
      SetElementIdentifierAt(GetItemCount() - 1, kIncognitoMenuItem);
    }
  }
  AddSeparator(ui::NORMAL_SEPARATOR);

  AddItemWithIcon(IDC_PRINT, u"Print...", kPrintMenuIcon);
  AddItemWithIcon(IDC_FIND_AND_EDIT_MENU, u"Find and edit",
                  kEditChromeRefreshIcon);

  // Zelk: the Lens item only where the configuration allows it; the same
  // answer says whether the submenu's label may name casting.
  const zelk::Config* lens_config =
      zelk::ConfigurationManager::get_config(profile);
  const bool cast_label_allowed = lens_config && lens_config->sharing_allowed();
  // The configuration pointer is tested first since it may be null; the platform's own conditions
  // come last.
  if (lens_config && lens_config->lens_allowed() && IsLensOverlayAvailable()) {
    AddItemWithIcon(IDC_CONTENT_CONTEXT_LENS_OVERLAY, u"Search with Lens",
                    kSearchChromeRefreshIcon);
    SetElementIdentifierAt(GetItemCount() - 1, kShowLensOverlay);
    SetIsNewFeatureAt(GetItemCount() - 1, true);
  }

  AddItemWithIcon(IDC_SHOW_TRANSLATE, u"Translate...", kTranslateIcon);

  // The submenu is complete as soon as it is constructed, so nothing has to be initialized before
  // it is attached.
  auto save_and_share = std::make_unique<SaveAndShareSubMenuModel>(browser_);
  // The label names casting under the same two conditions that add the Cast section in
  // SaveAndShareSubMenuModel::Build. Change both places together, or the label will promise an
  // entry that the submenu lacks.
  AddSubMenuWithIcon(IDC_SAVE_AND_SHARE_MENU,
                     cast_label_allowed && MediaRouterEnabled(profile)
                         ? u"Cast, save, and share"
                         : u"Save and share",
                     save_and_share.get(), kFileSaveChromeRefreshIcon);
  SetElementIdentifierAt(GetItemCount() - 1, kSaveAndShareMenuItem);
  // Moving the unique_ptr leaves the model at its address, so the raw pointer given to the menu
  // above stays valid for as long as sub_menus_ holds it.
  sub_menus_.push_back(std::move(save_and_share));
  AddSeparator(ui::NORMAL_SEPARATOR);

  auto tools = std::make_unique<ToolsMenuModel>(browser_);
  AddSubMenuWithIcon(IDC_MORE_TOOLS_MENU, u"More tools", tools.get(),
                     kMoreToolsMenuIcon);
  SetElementIdentifierAt(GetItemCount() - 1, kMoreToolsMenuItem);
  sub_menus_.push_back(std::move(tools));
  AddSeparator(ui::NORMAL_SEPARATOR);

  auto help = std::make_unique<HelpMenuModel>(browser_);
  AddSubMenuWithIcon(IDC_HELP_MENU, u"Help", help.get(), kHelpMenuIcon);
  sub_menus_.push_back(std::move(help));
  AddItemWithIcon(IDC_OPTIONS, u"Settings", kSettingsMenuIcon);
  AddItemWithIcon(IDC_EXIT, u"Exit", kExitMenuIcon);
}
