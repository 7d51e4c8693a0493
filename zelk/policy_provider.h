// The product's management-policy provider: while a profile has its
// configuration, only the extensions the configuration allows may be installed
// or loaded there, whatever their source or kind. Without a configuration it
// allows everything and leaves the decision to the platform's providers.
#ifndef ZELK_POLICY_PROVIDER_H_
#define ZELK_POLICY_PROVIDER_H_

#include <string>

#include "base/memory/raw_ptr.h"
#include "extensions/browser/management_policy.h"

class Profile;

namespace zelk {

class PolicyProvider : public extensions::ManagementPolicy::Provider {
 public:
  // `profile` is the one whose extension management owns this provider.
  explicit PolicyProvider(Profile* profile);
  PolicyProvider(const PolicyProvider&) = delete;
  PolicyProvider& operator=(const PolicyProvider&) = delete;
  ~PolicyProvider() override;

  // Whether the profile's configuration allows `extension`; when it does not
  // and `error` is given, `error` says so.
  bool IsAllowed(const extensions::Extension* extension,
                 std::u16string* error) const;

  bool load_check(const extensions::Extension* extension,
                  std::u16string* error) const;
  // Runs `callback` before returning. A missing callback stops the process.
  void install_check(
      scoped_refptr<const extensions::Extension> extension,
      extensions::ManagementPolicy::InstallCheckCallback callback) const;

  // extensions::ManagementPolicy::Provider:
  std::string GetDebugPolicyProviderName() const override;
  bool UserMayLoad(const extensions::Extension* extension,
                   std::u16string* error) const override;
  void UserMayInstall(scoped_refptr<const extensions::Extension> extension,
                      extensions::ManagementPolicy::InstallCheckCallback
                          callback) const override;

 private:
  raw_ptr<Profile> profile;
};

}  // namespace zelk

#endif  // ZELK_POLICY_PROVIDER_H_
