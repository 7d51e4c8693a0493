// Mirrors the platform's chrome::BrowserCommandController: the enabled state
// of one browser window's commands, kept up to date as the profile's
// preferences change, and carrying the enabled ones out. Left out: every
// command family but the new-window ones, the developer-tools ones, settings
// and the help pages, and the fullscreen updates.
#ifndef CHROME_BROWSER_UI_BROWSER_COMMAND_CONTROLLER_H_
#define CHROME_BROWSER_UI_BROWSER_COMMAND_CONTROLLER_H_

#include "base/memory/raw_ptr.h"
#include "chrome/browser/command_updater_delegate.h"
#include "chrome/browser/command_updater_impl.h"
#include "chrome/browser/ui/tabs/tab_strip_model.h"
#include "components/prefs/pref_change_registrar.h"

class Browser;
class Profile;

namespace chrome {

class BrowserCommandController : public CommandUpdaterDelegate,
                                 public TabStripModelObserver {
 public:
  explicit BrowserCommandController(Browser* browser);
  BrowserCommandController(const BrowserCommandController&) = delete;
  BrowserCommandController& operator=(const BrowserCommandController&) = delete;
  ~BrowserCommandController() override;

  bool SupportsCommand(int id) const;
  bool IsCommandEnabled(int id) const;
  bool ExecuteCommand(int id);
  void UpdateCommandEnabled(int id, bool state);

  // CommandUpdaterDelegate:
  void ExecuteCommandWithDisposition(int id) override;

  // TabStripModelObserver:
  void OnTabStripModelChanged(TabStripModel* tab_strip_model) override;

 private:
  Profile* profile() const;

  void InitCommandState();
  // The new-window commands follow the profile's incognito availability.
  void UpdateCommandsForIncognitoAvailability();
  // The developer-tools commands (IDC_DEV_TOOLS and its family, view source)
  // follow whether developer tools are allowed for the profile and the active
  // tab, each time the active tab changes.
  void UpdateCommandsForDevTools();

  const raw_ptr<Browser> browser_;
  CommandUpdaterImpl command_updater_;
  PrefChangeRegistrar profile_pref_registrar_;
};

}  // namespace chrome

#endif  // CHROME_BROWSER_UI_BROWSER_COMMAND_CONTROLLER_H_
