/*
 * Applies the administrator's installation mode to loading and to installing. Both checks go
 * through AdminPolicyAllows and so follow the same rule; they differ in delivery, as UserMayLoad
 * returns the answer and UserMayInstall hands it to a callback.
 */
#include "chrome/browser/extensions/standard_management_policy_provider.h"

#include <utility>

#include "base/strings/utf_string_conversions.h"
#include "chrome/browser/extensions/extension_management.h"
#include "extensions/common/extension.h"

namespace extensions {

namespace {

// Goes by the extension's location, not by its identifier.
bool IsComponent(const Extension& extension) {
  return extension.location() == mojom::ManifestLocation::kComponent;
}

// Whether the administrator's installation mode lets `extension` in; `error`
// (if given) says why not.
bool AdminPolicyAllows(const ExtensionManagement& settings,
                       const Extension& extension,
                       std::u16string* error) {
  if (IsComponent(extension)) {
    return true;
  }
  const ExtensionManagement::InstallationMode mode =
      settings.GetInstallationMode(extension.id());
  // Refusal is the listed case and permission the default: a mode added to the enum later would
  // let extensions in unless it is named here.
  if (mode != ExtensionManagement::INSTALLATION_BLOCKED &&
      mode != ExtensionManagement::INSTALLATION_REMOVED) {
    return true;
  }
  // `error` is written on refusal alone, so callers must go by the return value and not by whether
  // the text is empty.
  if (error) {
    *error = base::UTF8ToUTF16("The extension " + extension.name() + " (" +
                               extension.id() +
                               ") is blocked by the administrator.");
  }
  return false;
}

}  // namespace

// `settings` is borrowed and is dereferenced at each check, so it must be non-null and outlive the
// provider.
StandardManagementPolicyProvider::StandardManagementPolicyProvider(
    ExtensionManagement* settings,
    Profile* profile)
    : settings_(settings), profile_(profile) {}

StandardManagementPolicyProvider::~StandardManagementPolicyProvider() = default;

std::string StandardManagementPolicyProvider::GetDebugPolicyProviderName()
    const {
  return "extension management policy controlled settings";
}

bool StandardManagementPolicyProvider::UserMayLoad(
    const Extension* extension,
    std::u16string* error) const {
  return AdminPolicyAllows(*settings_, *extension, error);
}

void StandardManagementPolicyProvider::UserMayInstall(
    scoped_refptr<const Extension> extension,
    ManagementPolicy::InstallCheckCallback callback) const {
  ManagementPolicy::Decision decision;
  // An allowed install leaves `decision.error` as it was constructed.
  decision.allowed = AdminPolicyAllows(*settings_, *extension, &decision.error);
  // The callback runs before this method returns, so a caller must be ready to receive the
  // decision during its own call.
  std::move(callback).Run(std::move(decision));
}

}  // namespace extensions
