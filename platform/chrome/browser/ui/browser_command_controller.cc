#include "chrome/browser/ui/browser_command_controller.h"

#include "base/functional/bind.h"
#include "chrome/app/chrome_command_ids.h"
#include "chrome/browser/prefs/incognito_mode_prefs.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/browser_commands.h"
#include "components/policy/core/common/policy_pref_names.h"

namespace chrome {

BrowserCommandController::BrowserCommandController(Browser* browser)
    : browser_(browser), command_updater_(this) {
  profile_pref_registrar_.Init(profile()->GetPrefs());
  profile_pref_registrar_.Add(
      policy::policy_prefs::kIncognitoModeAvailability,
      base::BindRepeating(
          &BrowserCommandController::UpdateCommandsForIncognitoAvailability,
          base::Unretained(this)));
  InitCommandState();
}

BrowserCommandController::~BrowserCommandController() = default;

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

void BrowserCommandController::ExecuteCommandWithDisposition(int id) {
  switch (id) {
    case IDC_NEW_WINDOW:
      NewWindow(browser_);
      break;
    case IDC_NEW_INCOGNITO_WINDOW:
      NewIncognitoWindow(profile());
      break;
    default:
      break;
  }
}

Profile* BrowserCommandController::profile() const {
  return browser_->profile();
}

void BrowserCommandController::InitCommandState() {
  UpdateCommandsForIncognitoAvailability();
  UpdateCommandsForDevTools();
}

void BrowserCommandController::UpdateCommandsForIncognitoAvailability() {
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
  // Left for the developer-tools gate: IDC_DEV_TOOLS (40004),
  // IDC_DEV_TOOLS_CONSOLE (40005), 40007, 40023, 40237, 40253 and
  // IDC_VIEW_SOURCE (35002) will take their state from
  // DevToolsWindow::AllowDevToolsFor here.
}

}  // namespace chrome
