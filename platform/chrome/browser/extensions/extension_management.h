// Mirrors the platform's extensions::ExtensionManagement: the administrator's
// extension settings from the profile preference "extensions.management" (a
// dictionary from extension identifier, or "*" for the default, to that
// extension's settings, registered with the extension preferences), read at
// each call so an answer follows the settings of the moment; and the profile's
// management-policy providers, which it owns and hands to the extension
// system's ManagementPolicy. The stand-in reads "installation_mode" ("allowed",
// "blocked", "force_installed", "normal_installed", "removed"),
// "blocked_permissions" (a list of API permission names) and "toolbar_pin"
// ("force_pinned" pins the extension to the toolbar for good,
// "default_unpinned" leaves the choice to the user); any other value is
// ignored with a WARNING. Left out: update URLs, install sources, allowed
// types, runtime host restrictions and settings by update URL.
#ifndef CHROME_BROWSER_EXTENSIONS_EXTENSION_MANAGEMENT_H_
#define CHROME_BROWSER_EXTENSIONS_EXTENSION_MANAGEMENT_H_

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/memory/raw_ptr.h"
#include "components/keyed_service/core/keyed_service.h"
#include "extensions/browser/management_policy.h"
#include "extensions/common/extension_id.h"

class PrefService;
class Profile;

namespace base {
class Value;
}

namespace extensions {

class Extension;

class ExtensionManagement : public KeyedService {
 public:
  enum InstallationMode {
    INSTALLATION_ALLOWED = 0,
    INSTALLATION_BLOCKED,
    INSTALLATION_FORCED,
    INSTALLATION_RECOMMENDED,
    INSTALLATION_REMOVED,
  };

  explicit ExtensionManagement(Profile* profile);
  ExtensionManagement(const ExtensionManagement&) = delete;
  ExtensionManagement& operator=(const ExtensionManagement&) = delete;
  ~ExtensionManagement() override;

  // The providers in the order the management policy asks them.
  std::vector<ManagementPolicy::Provider*> GetProviders() const;

  // The "*" settings' installation mode; allowed when none is set.
  InstallationMode default_installation_mode() const;
  // The extension's own installation mode, else the default.
  InstallationMode GetInstallationMode(const ExtensionId& extension_id) const;
  // The API permissions the administrator blocks for the extension: its own
  // list when it has one, else the default's.
  std::vector<std::string> GetBlockedAPIPermissions(
      const ExtensionId& extension_id) const;

  // Every extension is blocked unless its own setting allows it.
  bool BlockedByDefault() const;
  // Zelk: the profile's configuration may forbid loading unpacked extensions.
  bool ExtensionManagementUnpackedAllowed() const;
  // Some extension may be installed: the default allows installation, or some
  // extension's own setting does.
  bool HasAllowlistedExtension() const;

  // The extensions whose settings say "toolbar_pin": "force_pinned".
  ExtensionIdSet GetForcePinnedList() const;

 private:
  // The settings dictionary of `key` ("*" or an identifier), or null.
  const base::Value* SettingsFor(const std::string& key) const;
  // The "installation_mode" of the settings of `key`, or null when none is
  // valid.
  std::optional<InstallationMode> InstallationModeOf(
      const std::string& key) const;

  const raw_ptr<Profile> profile_;
  const raw_ptr<PrefService> prefs_;
  std::vector<std::unique_ptr<ManagementPolicy::Provider>> providers_;
};

}  // namespace extensions

#endif  // CHROME_BROWSER_EXTENSIONS_EXTENSION_MANAGEMENT_H_
