/*
 * Picks the profile for the first window of a start and opens an empty window with it. Start first
 * settles the incognito question through GetPrivateProfileIfRequested, then swaps a guest for its
 * off-the-record profile, and reports whether a window came out of it.
 */
#include "chrome/browser/ui/startup/startup_browser_creator.h"

#include "base/command_line.h"
#include "base/logging.h"
#include "chrome/browser/prefs/incognito_mode_prefs.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/browser_commands.h"
#include "chrome/common/chrome_switches.h"

StartupBrowserCreator::StartupBrowserCreator() = default;
StartupBrowserCreator::~StartupBrowserCreator() = default;

bool StartupBrowserCreator::Start(const base::CommandLine& command_line,
                                  Profile* profile) {
  // Checked first because the profile's preferences are read right below.
  if (!profile) {
    return false;
  }
  Profile* profile_to_open =
      GetPrivateProfileIfRequested(command_line, profile);
  // A guest browses in its off-the-record profile only.
  if (profile_to_open->IsGuestSession()) {
    profile_to_open =
        profile_to_open->GetPrimaryOTRProfile(/*create_if_needed=*/true);
  }
  return chrome::OpenEmptyWindow(profile_to_open) != nullptr;
}

// static
Profile* StartupBrowserCreator::GetPrivateProfileIfRequested(
    const base::CommandLine& command_line,
    Profile* profile) {
  if (IncognitoModePrefs::ShouldLaunchIncognito(command_line,
                                                profile->GetPrefs())) {
    // A profile that refuses its incognito profile still gets its window.
    if (Profile* incognito =
            profile->GetPrimaryOTRProfile(/*create_if_needed=*/true)) {
      return incognito;
    }
    return profile;
  }
  // Reached when incognito was not granted, so a switch found here was refused; without the switch
  // the normal profile is returned silently.
  if (command_line.HasSwitch(switches::kIncognito)) {
    LOG(WARNING) << "Incognito mode disabled by policy, launching a normal "
                 << "browser session.";
  }
  return profile;
}
