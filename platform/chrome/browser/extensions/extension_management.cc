/*
 * Answers questions about the administrator's extension settings and owns the policy providers
 * that act on them. Each answer is read afresh from the preference dictionary, so nothing here
 * needs invalidating when the settings change. Lookups generally try the extension's own entry
 * first and then the "*" entry, and malformed values count as not set. The providers are built
 * once, and their order in the vector is the order in which they are handed out.
 */
#include "chrome/browser/extensions/extension_management.h"

#include <optional>
#include <string_view>

#include "base/logging.h"
#include "base/values.h"
#include "chrome/browser/extensions/permissions_based_management_policy_provider.h"
#include "chrome/browser/extensions/standard_management_policy_provider.h"
#include "chrome/browser/profiles/profile.h"
#include "components/crx_file/id_util.h"
#include "components/prefs/pref_service.h"
#include "extensions/browser/pref_names.h"
#include "zelk/config.h"
#include "zelk/configuration_manager.h"
#include "zelk/policy_provider.h"

namespace extensions {

namespace {

constexpr char kDefaultSettings[] = "*";
constexpr char kInstallationMode[] = "installation_mode";
constexpr char kBlockedPermissions[] = "blocked_permissions";
constexpr char kToolbarPin[] = "toolbar_pin";
constexpr char kForcePinned[] = "force_pinned";
constexpr char kDefaultUnpinned[] = "default_unpinned";

struct ModeName {
  std::string_view name;
  ExtensionManagement::InstallationMode mode;
};
// The accepted spellings of "installation_mode". The comparison is exact, so "Blocked" would be
// ignored with a warning.
constexpr ModeName kModeNames[] = {
    {"allowed", ExtensionManagement::INSTALLATION_ALLOWED},
    {"blocked", ExtensionManagement::INSTALLATION_BLOCKED},
    {"force_installed", ExtensionManagement::INSTALLATION_FORCED},
    {"normal_installed", ExtensionManagement::INSTALLATION_RECOMMENDED},
    {"removed", ExtensionManagement::INSTALLATION_REMOVED},
};

bool IsBlockedOrRemoved(ExtensionManagement::InstallationMode mode) {
  return mode == ExtensionManagement::INSTALLATION_BLOCKED ||
         mode == ExtensionManagement::INSTALLATION_REMOVED;
}

}  // namespace

ExtensionManagement::ExtensionManagement(Profile* profile)
    : profile_(profile), prefs_(profile->GetPrefs()) {
  // Zelk: the configuration's provider decides first, for every profile; it
  // looks the configuration up at each decision.
  providers_.push_back(std::make_unique<zelk::PolicyProvider>(profile));
  // Two of the providers receive this object while it is still being constructed, after profile_
  // and prefs_ have been set. They are also owned by it, so they do not outlive it.
  providers_.push_back(
      std::make_unique<StandardManagementPolicyProvider>(this, profile));
  providers_.push_back(
      std::make_unique<PermissionsBasedManagementPolicyProvider>(this));
}

ExtensionManagement::~ExtensionManagement() = default;

// The returned pointers are borrowed and become invalid when this object is destroyed.
std::vector<ManagementPolicy::Provider*> ExtensionManagement::GetProviders()
    const {
  std::vector<ManagementPolicy::Provider*> providers;
  for (const auto& provider : providers_) {
    providers.push_back(provider.get());
  }
  return providers;
}

const base::Value* ExtensionManagement::SettingsFor(
    const std::string& key) const {
  const base::Value* settings =
      prefs_->GetDict(pref_names::kExtensionManagement).Find(key);
  // An entry that is not a dictionary is treated as if it were absent, which lets callers use
  // GetDict on any non-null result.
  return settings && settings->is_dict() ? settings : nullptr;
}

std::optional<ExtensionManagement::InstallationMode>
ExtensionManagement::InstallationModeOf(const std::string& key) const {
  const base::Value* settings = SettingsFor(key);
  const base::Value* mode =
      settings ? settings->GetDict().Find(kInstallationMode) : nullptr;
  // An absent mode is normal and stays silent. Only a value that is present but not a known string
  // reaches the warning below, and both cases make the caller fall back.
  if (!mode) {
    return std::nullopt;
  }
  if (mode->is_string()) {
    for (const ModeName& name : kModeNames) {
      if (name.name == mode->GetString()) {
        return name.mode;
      }
    }
  }
  LOG(WARNING) << "Ignoring the invalid \"" << kInstallationMode
               << "\" setting of " << key;
  return std::nullopt;
}

ExtensionManagement::InstallationMode
ExtensionManagement::default_installation_mode() const {
  // A missing or invalid "*" mode means allowed, so a typing error in it does not block
  // extensions.
  return InstallationModeOf(kDefaultSettings).value_or(INSTALLATION_ALLOWED);
}

ExtensionManagement::InstallationMode ExtensionManagement::GetInstallationMode(
    const ExtensionId& extension_id) const {
  // Only a well-formed identifier may have an entry of its own; any other string gets the default.
  // With "*" set to "blocked" and one identifier set to "allowed", that extension is allowed and
  // the others are blocked.
  if (crx_file::id_util::IdIsValid(extension_id)) {
    if (std::optional<InstallationMode> own =
            InstallationModeOf(extension_id)) {
      return *own;
    }
  }
  return default_installation_mode();
}

// The extension's own list replaces the default one and is not merged with it. If "*" blocks
// "tabs" and the extension's entry blocks "history", only "history" is returned; an empty list of
// its own lifts the default's blocks.
std::vector<std::string> ExtensionManagement::GetBlockedAPIPermissions(
    const ExtensionId& extension_id) const {
  const base::Value* settings = nullptr;
  for (const std::string& key : {extension_id, std::string(kDefaultSettings)}) {
    const base::Value* candidate = SettingsFor(key);
    if (candidate && candidate->GetDict().Find(kBlockedPermissions)) {
      settings = candidate;
      break;
    }
  }
  std::vector<std::string> blocked;
  if (!settings) {
    return blocked;
  }
  const base::Value::List* list =
      settings->GetDict().FindList(kBlockedPermissions);
  if (!list) {
    LOG(WARNING) << "Ignoring the invalid \"" << kBlockedPermissions
                 << "\" setting of " << extension_id;
    return blocked;
  }
  for (const base::Value& permission : *list) {
    // Entries that are not strings are skipped without a warning, and the rest of the list still
    // applies.
    if (permission.is_string()) {
      blocked.push_back(permission.GetString());
    }
  }
  return blocked;
}

bool ExtensionManagement::BlockedByDefault() const {
  return IsBlockedOrRemoved(default_installation_mode());
}

bool ExtensionManagement::ExtensionManagementUnpackedAllowed() const {
  // Zelk: unpacked loading is the configuration's to allow; without one the
  // platform's own rules decide.
  zelk::Config* config = zelk::ConfigurationManager::get_config(profile_);
  return !config || config->load_unpacked_allowed();
}

bool ExtensionManagement::HasAllowlistedExtension() const {
  // When the default allows installation, the individual entries cannot change the answer, so they
  // are not read.
  if (!BlockedByDefault()) {
    return true;
  }
  for (const auto [id, settings] :
       prefs_->GetDict(pref_names::kExtensionManagement)) {
    if (!crx_file::id_util::IdIsValid(id)) {
      continue;
    }
    std::optional<InstallationMode> mode = InstallationModeOf(id);
    // An entry without a valid mode inherits the blocking default and does not count. With "*"
    // blocked, one entry set to "normal_installed" gives true, while one set to "removed" gives
    // false.
    if (mode && !IsBlockedOrRemoved(*mode)) {
      return true;
    }
  }
  return false;
}

// Pins come only from an extension's own entry; there is no fall back to "*" as there is for modes
// and permissions.
ExtensionIdSet ExtensionManagement::GetForcePinnedList() const {
  ExtensionIdSet force_pinned;
  for (const auto [id, settings] :
       prefs_->GetDict(pref_names::kExtensionManagement)) {
    // Other keys ("*", update URLs) carry settings for groups of extensions,
    // not pins.
    if (!crx_file::id_util::IdIsValid(id) || !settings.is_dict()) {
      continue;
    }
    const base::Value* pin = settings.GetDict().Find(kToolbarPin);
    if (!pin) {
      continue;
    }
    // Three outcomes: "force_pinned" adds the extension, "default_unpinned" is valid and passes
    // silently, and any other string or type is logged and leaves the extension out.
    if (pin->is_string() && pin->GetString() == kForcePinned) {
      force_pinned.insert(id);
    } else if (!pin->is_string() || pin->GetString() != kDefaultUnpinned) {
      LOG(WARNING) << "Ignoring the invalid \"" << kToolbarPin
                   << "\" setting of extension " << id;
    }
  }
  return force_pinned;
}

}  // namespace extensions
