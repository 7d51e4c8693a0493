/*
 * Decides whether windows open in incognito and whether a profile may offer it. Zelk's
 * configuration is asked first and can only refuse; after that the availability preference counts,
 * together with the command-line switch for the first window. The two start-up decisions use the
 * current configuration, while IsIncognitoAllowed uses that of the given profile.
 */
#include "chrome/browser/prefs/incognito_mode_prefs.h"

#include "base/command_line.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/common/chrome_switches.h"
#include "components/policy/core/common/policy_pref_names.h"
#include "components/prefs/pref_service.h"
#include "zelk/config.h"
#include "zelk/configuration_manager.h"

namespace {

// Zelk: the start-up decisions have no profile of their own; they follow the
// last-used profile's configuration.
bool IsRefusedByLastUsedConfig() {
  zelk::Config* config =
      zelk::ConfigurationManager::get_current_config_in_main_thread();
  // No configuration means no refusal.
  return config && !config->incognito_allowed();
}

bool ShouldLaunchIncognitoInternal(const base::CommandLine& command_line,
                                   const PrefService* prefs,
                                   bool for_subsequent_browsers) {
  // The switch counts for the first window only; later windows depend on the preference alone.
  const bool forced_by_switch =
      command_line.HasSwitch(switches::kIncognito) && !for_subsequent_browsers;
  const IncognitoModePrefs::Availability availability =
      IncognitoModePrefs::GetAvailability(prefs);
  // Disabled beats the switch: with the switch and preference 1 the result is false. Preference 2
  // gives true without the switch, and preference 0 gives true only with it.
  return (forced_by_switch ||
          availability == IncognitoModePrefs::Availability::kForced) &&
         availability != IncognitoModePrefs::Availability::kDisabled;
}

}  // namespace

// static
IncognitoModePrefs::Availability IncognitoModePrefs::GetAvailability(
    const PrefService* prefs) {
  Availability result = Availability::kEnabled;
  // The returned bool can be ignored, because IntToAvailability sets `result` to kEnabled for an
  // invalid number.
  IntToAvailability(
      prefs->GetInteger(policy::policy_prefs::kIncognitoModeAvailability),
      &result);
  return result;
}

// static
void IncognitoModePrefs::SetAvailability(PrefService* prefs,
                                         Availability availability) {
  prefs->SetInteger(policy::policy_prefs::kIncognitoModeAvailability,
                    static_cast<int>(availability));
}

// static
bool IncognitoModePrefs::IntToAvailability(int in_value,
                                           Availability* out_value) {
  // Valid numbers are 0 to 2, as kNumTypes is 3. Both -1 and 3 give kEnabled and false, so the
  // cast below never makes an unnamed value.
  if (in_value < 0 || in_value >= static_cast<int>(Availability::kNumTypes)) {
    *out_value = Availability::kEnabled;
    return false;
  }
  *out_value = static_cast<Availability>(in_value);
  return true;
}

// static
bool IncognitoModePrefs::ShouldLaunchIncognito(
    const base::CommandLine& command_line,
    const PrefService* prefs) {
  // Zelk: no incognito start while the last-used profile's configuration
  // forbids it.
  if (IsRefusedByLastUsedConfig()) {
    return false;
  }
  return ShouldLaunchIncognitoInternal(command_line, prefs,
                                       /*for_subsequent_browsers=*/false);
}

// static
bool IncognitoModePrefs::ShouldOpenSubsequentBrowsersInIncognito(
    const base::CommandLine& command_line,
    const PrefService* prefs) {
  // Zelk: no forced incognito window while the last-used profile's
  // configuration forbids it.
  if (IsRefusedByLastUsedConfig()) {
    return false;
  }
  return ShouldLaunchIncognitoInternal(command_line, prefs,
                                       /*for_subsequent_browsers=*/true);
}

// static
bool IncognitoModePrefs::IsIncognitoAllowed(Profile* profile) {
  // Zelk: incognito is not offered while the profile's configuration forbids
  // it.
  if (zelk::Config* config = zelk::ConfigurationManager::get_config(profile);
      config && !config->incognito_allowed()) {
    return false;
  }
  // `profile` must not be null here. A guest session is never offered incognito, whatever its
  // preference says; kForced counts as allowed.
  return !profile->IsGuestSession() &&
         GetAvailability(profile->GetPrefs()) != Availability::kDisabled;
}
