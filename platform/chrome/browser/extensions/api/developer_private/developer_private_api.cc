/*
 * Builds the profile record for the extensions page from the profile's preferences, its extension
 * management and its Zelk configuration. The platform's values are worked out first, and the
 * configuration can then only tighten them: it can mark developer mode as controlled or withdraw
 * unpacked loading, but never grant either. A profile without a configuration keeps the platform's
 * values.
 */
#include "chrome/browser/extensions/api/developer_private/developer_private_api.h"

#include "chrome/browser/extensions/extension_management.h"
#include "chrome/browser/extensions/extension_management_factory.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/common/pref_names.h"
#include "components/policy/core/common/policy_pref_names.h"
#include "components/prefs/pref_service.h"
#include "zelk/config.h"
#include "zelk/configuration_manager.h"

namespace extensions {

namespace api::developer_private {

// The names are string literals, so the returned views stay valid after the record is gone.
std::vector<std::pair<std::string_view, bool>> ProfileInfo::Fields() const {
  return {
      {"canLoadUnpacked", can_load_unpacked},
      {"inDeveloperMode", in_developer_mode},
      {"isDeveloperModeControlledByPolicy",
       is_developer_mode_controlled_by_policy},
      {"isIncognitoAvailable", is_incognito_available},
      {"isChildAccount", is_child_account},
      {"isMv2DeprecationNoticeDismissed", is_mv2_deprecation_notice_dismissed},
  };
}

}  // namespace api::developer_private

namespace {

// Incognito windows may not open.
constexpr int kIncognitoDisabled = 1;

}  // namespace

api::developer_private::ProfileInfo DeveloperProfileInfoBuilder(
    Profile* profile) {
  const PrefService* prefs = profile->GetPrefs();
  api::developer_private::ProfileInfo info;
  // Only the value 1 makes incognito unavailable; any other value counts as available.
  info.is_incognito_available =
      prefs->GetInteger(policy::policy_prefs::kIncognitoModeAvailability) !=
      kIncognitoDisabled;
  info.is_developer_mode_controlled_by_policy =
      prefs->IsManagedPreference(prefs::kExtensionsUIDeveloperMode);
  // Zelk: while the profile has a configuration, developer mode is the
  // configuration's to allow.
  zelk::Config* config = zelk::ConfigurationManager::get_config(profile);
  // Only ever sets the flag, so a managed preference stays reported as controlled whatever the
  // configuration allows.
  if (config && !config->developer_mode_allowed()) {
    info.is_developer_mode_controlled_by_policy = true;
  }
  // Reported as the preference holds it; the configuration check above changes only the controlled
  // flag.
  info.in_developer_mode = prefs->GetBoolean(prefs::kExtensionsUIDeveloperMode);
  info.is_child_account = false;
  ExtensionManagement* management =
      ExtensionManagementFactory::GetForBrowserContext(profile);
  // A profile without extension management cannot load unpacked extensions.
  info.can_load_unpacked = management && management->HasAllowlistedExtension();
  // Zelk: the configuration may forbid loading unpacked extensions.
  if (config && !config->load_unpacked_allowed()) {
    info.can_load_unpacked = false;
  }
  info.is_mv2_deprecation_notice_dismissed = false;
  return info;
}

}  // namespace extensions
