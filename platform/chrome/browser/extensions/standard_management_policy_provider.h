// Mirrors the platform's extensions::StandardManagementPolicyProvider: the
// administrator's installation modes as a management-policy provider.
// Component extensions are always allowed; any other extension whose
// installation mode is blocked or removed may be neither installed nor
// loaded. Left out: the allowed types, install sources, minimum versions and
// the settings-modification checks.
#ifndef CHROME_BROWSER_EXTENSIONS_STANDARD_MANAGEMENT_POLICY_PROVIDER_H_
#define CHROME_BROWSER_EXTENSIONS_STANDARD_MANAGEMENT_POLICY_PROVIDER_H_

#include <string>

#include "base/memory/raw_ptr.h"
#include "extensions/browser/management_policy.h"

class Profile;

namespace extensions {

class ExtensionManagement;

class StandardManagementPolicyProvider : public ManagementPolicy::Provider {
 public:
  StandardManagementPolicyProvider(ExtensionManagement* settings,
                                   Profile* profile);
  ~StandardManagementPolicyProvider() override;

  // ManagementPolicy::Provider:
  std::string GetDebugPolicyProviderName() const override;
  bool UserMayLoad(const Extension* extension,
                   std::u16string* error) const override;
  void UserMayInstall(
      scoped_refptr<const Extension> extension,
      ManagementPolicy::InstallCheckCallback callback) const override;

 private:
  const raw_ptr<ExtensionManagement> settings_;
  const raw_ptr<Profile> profile_;
};

}  // namespace extensions

#endif  // CHROME_BROWSER_EXTENSIONS_STANDARD_MANAGEMENT_POLICY_PROVIDER_H_
