/*
 * Holds the enabled state of one window's commands in a command updater and carries out those that
 * open windows or pages. State flows in from two sources: a change of the incognito preference and
 * a change in the tab strip each recompute their own group of commands. Execution goes through the
 * updater, which calls back into ExecuteCommandWithDisposition() as its delegate. The browser's
 * profile and tab strip must exist before the controller is built and outlast it.
 */
#include "chrome/browser/ui/browser_command_controller.h"

#include "base/functional/bind.h"
#include "chrome/app/chrome_command_ids.h"
#include "chrome/browser/devtools/devtools_window.h"
#include "chrome/browser/prefs/incognito_mode_prefs.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/browser_commands.h"
#include "chrome/browser/ui/chrome_pages.h"
#include "components/policy/core/common/policy_pref_names.h"

namespace chrome {

BrowserCommandController::BrowserCommandController(Browser* browser)
    : browser_(browser), command_updater_(this) {
  profile_pref_registrar_.Init(profile()->GetPrefs());
  // The unretained pointer relies on the registrar being a member: it drops its registrations when
  // it is destroyed with the controller, so the callback cannot run afterwards.
  profile_pref_registrar_.Add(
      policy::policy_prefs::kIncognitoModeAvailability,
      base::BindRepeating(
          &BrowserCommandController::UpdateCommandsForIncognitoAvailability,
          base::Unretained(this)));
  browser_->tab_strip_model()->AddObserver(this);
  InitCommandState();
}

BrowserCommandController::~BrowserCommandController() {
  // Needs the tab strip to be alive still. Browser's destructor resets the controller before it
  // closes the tabs, so closing them does not call back here.
  browser_->tab_strip_model()->RemoveObserver(this);
}

bool BrowserCommandController::SupportsCommand(int id) const {
  return command_updater_.SupportsCommand(id);
}

bool BrowserCommandController::IsCommandEnabled(int id) const {
  return command_updater_.IsCommandEnabled(id);
}

bool BrowserCommandController::ExecuteCommand(int id) {
  return command_updater_.ExecuteCommand(id);
}

void BrowserCommandController::UpdateCommandEnabled(int id, bool state) {
  command_updater_.UpdateCommandEnabled(id, state);
}

// Does not look at the enabled state itself, so callers should come through ExecuteCommand(). An
// id without a case is ignored.
void BrowserCommandController::ExecuteCommandWithDisposition(int id) {
  switch (id) {
    case IDC_NEW_WINDOW:
      NewWindow(browser_);
      break;
    case IDC_NEW_INCOGNITO_WINDOW:
      NewIncognitoWindow(profile());
      break;
    case IDC_OPTIONS:
      ShowSettings(browser_->GetBrowserForOpeningWebUi());
      break;
    case IDC_HELP_PAGE_VIA_KEYBOARD:
      ShowHelp(browser_, HELP_SOURCE_KEYBOARD);
      break;
    case IDC_HELP_PAGE_VIA_MENU:
      ShowHelp(browser_, HELP_SOURCE_MENU);
      break;
    // Zelk: the app menu's Support item opens the settings page's support
    // information, in the window settings open in.
    case IDC_SUPPORT_MENU:
      ShowSettingsSubPage(browser_->GetBrowserForOpeningWebUi(), "support");
      break;
    default:
      break;
  }
}

void BrowserCommandController::OnTabStripModelChanged(
    TabStripModel* /*tab_strip_model*/) {
  // The strip passed in is not used; the update reads the same browser's strip through browser_.
  UpdateCommandsForDevTools();
}

Profile* BrowserCommandController::profile() const {
  return browser_->profile();
}

// Settings, help and support are set once here, while the two update methods give the remaining
// commands their first state and run again on later changes.
void BrowserCommandController::InitCommandState() {
  command_updater_.UpdateCommandEnabled(IDC_OPTIONS, true);
  command_updater_.UpdateCommandEnabled(IDC_HELP_PAGE_VIA_KEYBOARD, true);
  command_updater_.UpdateCommandEnabled(IDC_HELP_PAGE_VIA_MENU, true);
  // Zelk: the Support command is enabled in every window, whatever its type
  // or profile, and stays so.
  command_updater_.UpdateCommandEnabled(IDC_SUPPORT_MENU, true);
  UpdateCommandsForIncognitoAvailability();
  UpdateCommandsForDevTools();
}

void BrowserCommandController::UpdateCommandsForIncognitoAvailability() {
  // With kForced, a regular new window is disabled; with any other value it is enabled. The
  // incognito command is decided separately, from the profile and not from this value.
  const IncognitoModePrefs::Availability availability =
      IncognitoModePrefs::GetAvailability(profile()->GetPrefs());
  command_updater_.UpdateCommandEnabled(
      IDC_NEW_WINDOW,
      availability != IncognitoModePrefs::Availability::kForced);
  command_updater_.UpdateCommandEnabled(
      IDC_NEW_INCOGNITO_WINDOW,
      IncognitoModePrefs::IsIncognitoAllowed(profile()));
}

void BrowserCommandController::UpdateCommandsForDevTools() {
  // The first call comes from the constructor, when Browser has just made its strip and no tab has
  // been added.
  const bool dev_tools_enabled = DevToolsWindow::AllowDevToolsFor(
      profile(), browser_->tab_strip_model()->GetActiveWebContents());
  // One answer covers the whole family, so view source is enabled and disabled together with the
  // developer tools.
  for (const int id :
       {IDC_DEV_TOOLS, IDC_DEV_TOOLS_CONSOLE, IDC_DEV_TOOLS_DEVICES,
        IDC_DEV_TOOLS_INSPECT, IDC_DEV_TOOLS_TOGGLE,
        IDC_DEV_TOOLS_ELEMENTS_PANEL, IDC_VIEW_SOURCE}) {
    command_updater_.UpdateCommandEnabled(id, dev_tools_enabled);
  }
}

}  // namespace chrome
