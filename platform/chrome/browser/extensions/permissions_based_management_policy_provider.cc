/*
 * Refuses to load an extension whose manifest lists an API permission blocked for it. The blocked
 * names are fetched from ExtensionManagement for the extension's identifier at each check and not
 * kept here.
 */
#include "chrome/browser/extensions/permissions_based_management_policy_provider.h"

#include <algorithm>
#include <vector>

#include "base/strings/utf_string_conversions.h"
#include "base/values.h"
#include "chrome/browser/extensions/extension_management.h"
#include "extensions/common/extension.h"

namespace extensions {

// `settings` is borrowed and must outlive this provider.
PermissionsBasedManagementPolicyProvider::
    PermissionsBasedManagementPolicyProvider(ExtensionManagement* settings)
    : settings_(settings) {}

PermissionsBasedManagementPolicyProvider::
    ~PermissionsBasedManagementPolicyProvider() = default;

std::string
PermissionsBasedManagementPolicyProvider::GetDebugPolicyProviderName() const {
  return "Controlled by enterprise policy, restricting extension permissions.";
}

bool PermissionsBasedManagementPolicyProvider::UserMayLoad(
    const Extension* extension,
    std::u16string* error) const {
  // Decided before the settings are consulted, so a block list does not affect component
  // extensions.
  if (extension->location() == mojom::ManifestLocation::kComponent) {
    return true;
  }
  const base::Value* permissions =
      extension->manifest()->FindPath("permissions");
  // A missing "permissions" key, or one that is not a list, leaves nothing to compare and the
  // extension passes.
  if (!permissions || !permissions->is_list()) {
    return true;
  }
  const std::vector<std::string> blocked =
      settings_->GetBlockedAPIPermissions(extension->id());
  // Entries that are not texts are skipped. The first blocked one ends the search, so if "tabs"
  // and "history" are both blocked and listed in that order, `error` names "tabs" alone.
  for (const base::Value& permission : permissions->GetList()) {
    if (permission.is_string() &&
        std::find(blocked.begin(), blocked.end(), permission.GetString()) !=
            blocked.end()) {
      if (error) {
        *error = base::UTF8ToUTF16(
            "The extension " + extension->name() + " (" + extension->id() +
            ") asks for the permission \"" + permission.GetString() +
            "\", which the administrator blocks.");
      }
      return false;
    }
  }
  return true;
}

}  // namespace extensions
