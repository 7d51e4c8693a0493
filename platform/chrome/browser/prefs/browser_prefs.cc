#include "chrome/browser/prefs/browser_prefs.h"

#include <string>

#include "chrome/browser/ui/webui/new_tab_page/ntp_pref_names.h"
#include "chrome/common/pref_names.h"
#include "components/omnibox/browser/omnibox_prefs.h"
#include "components/policy/core/common/policy_pref_names.h"
#include "components/pref_registry/pref_registry_syncable.h"
#include "components/prefs/pref_registry_simple.h"
#include "zelk/pref_names.h"
#include "zelk/update_prefs.h"

namespace chrome {

void RegisterLocalState(PrefRegistrySimple* registry) {
  registry->RegisterStringPref(prefs::kProfileLastUsed, std::string());
  registry->RegisterBooleanPref(prefs::kBrowserGuestModeEnabled, true);
  registry->RegisterBooleanPref(prefs::kDevToolsRemoteDebuggingAllowed, true);
  registry->RegisterBooleanPref(prefs::kQRCodeGeneratorEnabled, true);
  // Zelk: the update notice's preferences, after the platform's own.
  zelk::RegisterLocalStatePrefs(registry);
}

void RegisterProfilePrefs(
    [[maybe_unused]] user_prefs::PrefRegistrySyncable* registry) {
  // The keyed services' own preferences (the extension system's among them) are
  // registered by their factories:
  // BrowserContextDependencyManager::RegisterProfilePrefsForServices().
  registry->RegisterBooleanPref(omnibox::kShowAiModeOmniboxButton, true);
  registry->RegisterBooleanPref(ntp_prefs::kNtpToolChipsVisible, true);
  registry->RegisterListPref(prefs::kUrlBlocklist);
  registry->RegisterIntegerPref(
      policy::policy_prefs::kIncognitoModeAvailability, 0);
  registry->RegisterBooleanPref(prefs::kExtensionsUIDeveloperMode, false);
  registry->RegisterIntegerPref(prefs::kLensOverlaySettings, 0);
  registry->RegisterBooleanPref(prefs::kEnableMediaRouter, true);
  registry->RegisterBooleanPref(prefs::kDesktopSharingHubEnabled, true);
  registry->RegisterBooleanPref(prefs::kDisableScreenshots, false);
  registry->RegisterBooleanPref(prefs::kWebKitJavascriptEnabled, true);
  // Zelk: the new-tab page that the configuration names, kept across restarts.
  registry->RegisterStringPref(zelk::prefs::kCachedNewTabPageUrl,
                               std::string());
}

}  // namespace chrome
