// Mirrors the platform's extensions::PermissionsBasedManagementPolicyProvider:
// refuses to load an extension (other than a component extension) that asks
// for an API permission the administrator blocks for it. The stand-in takes
// the permissions from the manifest's "permissions" list as texts. Left out:
// optional and host permissions and the permission message texts.
#ifndef CHROME_BROWSER_EXTENSIONS_PERMISSIONS_BASED_MANAGEMENT_POLICY_PROVIDER_H_
#define CHROME_BROWSER_EXTENSIONS_PERMISSIONS_BASED_MANAGEMENT_POLICY_PROVIDER_H_

#include <string>

#include "base/memory/raw_ptr.h"
#include "extensions/browser/management_policy.h"

namespace extensions {

class ExtensionManagement;

class PermissionsBasedManagementPolicyProvider
    : public ManagementPolicy::Provider {
 public:
  explicit PermissionsBasedManagementPolicyProvider(
      ExtensionManagement* settings);
  ~PermissionsBasedManagementPolicyProvider() override;

  // ManagementPolicy::Provider:
  std::string GetDebugPolicyProviderName() const override;
  bool UserMayLoad(const Extension* extension,
                   std::u16string* error) const override;

 private:
  const raw_ptr<ExtensionManagement> settings_;
};

}  // namespace extensions

#endif  // CHROME_BROWSER_EXTENSIONS_PERMISSIONS_BASED_MANAGEMENT_POLICY_PROVIDER_H_
