/*
 * Opens browser windows after choosing between a profile's regular and off-the-record side. The
 * window functions end in OpenEmptyWindow(), which adds no tab and returns null when
 * Browser::Create() refuses the profile, so callers must expect null.
 */
#include "chrome/browser/ui/browser_commands.h"

#include <memory>
#include <utility>

#include "base/command_line.h"
#include "base/logging.h"
#include "chrome/browser/prefs/incognito_mode_prefs.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/browser_list.h"
#include "chrome/browser/ui/tabs/tab_strip_model.h"
#include "content/public/browser/navigation_controller.h"
#include "content/public/browser/web_contents.h"
#include "ui/base/page_transition_types.h"
#include "url/gurl.h"
#include "zelk/config.h"
#include "zelk/configuration_manager.h"

namespace chrome {

Browser* NewEmptyWindow(Profile* profile) {
  if (!profile) {
    return nullptr;
  }
  bool off_the_record = profile->IsOffTheRecord();
  const PrefService* prefs = profile->GetPrefs();
  // The preference can override the profile passed in, both ways: an off-the-record profile with
  // kDisabled gets a regular window, and a regular one gets an off-the-record window if it is a
  // guest or incognito is forced on later windows.
  if (off_the_record) {
    if (IncognitoModePrefs::GetAvailability(prefs) ==
        IncognitoModePrefs::Availability::kDisabled) {
      off_the_record = false;
    }
  } else if (profile->IsGuestSession() ||
             IncognitoModePrefs::ShouldOpenSubsequentBrowsersInIncognito(
                 *base::CommandLine::ForCurrentProcess(), prefs)) {
    off_the_record = true;
  }
  if (off_the_record) {
    return OpenEmptyWindow(
        profile->GetPrimaryOTRProfile(/*create_if_needed=*/true));
  }
  // Also leads back from an off-the-record profile to its regular one in the kDisabled case.
  return OpenEmptyWindow(profile->GetOriginalProfile());
}

Browser* NewWindow(Browser* browser) {
  // Starting from the original profile makes a new window opened from an incognito one regular,
  // unless NewEmptyWindow() switches it back.
  return NewEmptyWindow(browser->profile()->GetOriginalProfile());
}

void NewIncognitoWindow(Profile* profile) {
  // Zelk: no incognito window while the profile's configuration forbids it.
  if (zelk::Config* config = zelk::ConfigurationManager::get_config(profile);
      config && !config->incognito_allowed()) {
    LOG(WARNING)
        << "Attempt to open incognito window blocked by zelk configuration";
    return;
  }
  if (!profile) {
    return;
  }
  // NewEmptyWindow() checks the preference again, so with kDisabled an off-the-record profile
  // passed here ends in a regular window.
  NewEmptyWindow(profile->GetPrimaryOTRProfile(/*create_if_needed=*/true));
}

Browser* OpenURLOffTheRecord(Profile* profile, const GURL& url) {
  Profile* otr_profile =
      profile ? profile->GetPrimaryOTRProfile(/*create_if_needed=*/true)
              : nullptr;
  if (!otr_profile) {
    return nullptr;
  }
  Browser* browser = nullptr;
  // No break, so among several matching windows the last one in the list is used.
  for (Browser* open : BrowserList::GetInstance()->browsers()) {
    if (open->profile() == otr_profile && open->is_type_normal()) {
      browser = open;
    }
  }
  if (!browser) {
    browser = OpenEmptyWindow(otr_profile);
    if (!browser) {
      return nullptr;
    }
  }
  std::unique_ptr<content::WebContents> contents = content::WebContents::Create(
      content::WebContents::CreateParams(otr_profile));
  // Taken before the move, because the tab strip then owns the contents and the load below still
  // needs them.
  content::WebContents* raw = contents.get();
  browser->tab_strip_model()->AppendWebContents(std::move(contents),
                                                /*foreground=*/true);
  content::NavigationController::LoadURLParams load(url);
  load.transition_type = ui::PAGE_TRANSITION_LINK;
  raw->GetController().LoadURLWithParams(load);
  return browser;
}

Browser* OpenEmptyWindow(Profile* profile) {
  // A refused off-the-record profile arrives here as null: nothing opens.
  if (!profile) {
    return nullptr;
  }
  // These parameters give a TYPE_NORMAL window, which a later OpenURLOffTheRecord() can find and
  // reuse.
  return Browser::Create(Browser::CreateParams(profile, /*user_gesture=*/true));
}

}  // namespace chrome
