// Mirrors the platform's extensions::ManagementPolicy: the ordered list of
// providers through which every install and load decision of a context passes.
// A decision asks the providers in registration order and stops at the first
// refusal, whose error text it hands back. The list does not own its
// providers. Left out: the settings-modification, must-remain and
// disable-reason checks, and the policy's change notifications.
#ifndef EXTENSIONS_BROWSER_MANAGEMENT_POLICY_H_
#define EXTENSIONS_BROWSER_MANAGEMENT_POLICY_H_

#include <string>
#include <vector>

#include "base/functional/callback.h"
#include "base/memory/scoped_refptr.h"

namespace extensions {

class Extension;

class ManagementPolicy {
 public:
  // The answer to an install check.
  struct Decision {
    bool allowed = true;
    std::u16string error;
  };
  using InstallCheckCallback = base::OnceCallback<void(Decision)>;

  class Provider {
   public:
    Provider() = default;
    Provider(const Provider&) = delete;
    Provider& operator=(const Provider&) = delete;
    virtual ~Provider() = default;

    // A name for debugging output.
    virtual std::string GetDebugPolicyProviderName() const = 0;

    // May the user load and run `extension`? When not, `error` (if given)
    // says why. Allowed by default.
    virtual bool UserMayLoad(const Extension* extension,
                             std::u16string* error) const;

    // May the user install `extension`? Answered through `callback`, which
    // must be run exactly once. Allowed by default.
    virtual void UserMayInstall(scoped_refptr<const Extension> extension,
                                InstallCheckCallback callback) const;
  };

  ManagementPolicy();
  ManagementPolicy(const ManagementPolicy&) = delete;
  ManagementPolicy& operator=(const ManagementPolicy&) = delete;
  ~ManagementPolicy();

  void RegisterProvider(Provider* provider);
  void UnregisterProvider(Provider* provider);
  void RegisterProviders(const std::vector<Provider*>& providers);
  size_t GetNumProviders() const { return providers_.size(); }

  bool UserMayLoad(const Extension* extension, std::u16string* error) const;
  // Runs `callback` once with the first refusal, or allowed when no provider
  // refuses.
  void UserMayInstall(scoped_refptr<const Extension> extension,
                      InstallCheckCallback callback) const;

 private:
  void AskFrom(size_t index,
               scoped_refptr<const Extension> extension,
               InstallCheckCallback callback) const;
  void OnProviderAnswer(size_t next,
                        scoped_refptr<const Extension> extension,
                        InstallCheckCallback callback,
                        Decision decision) const;

  std::vector<Provider*> providers_;
};

}  // namespace extensions

#endif  // EXTENSIONS_BROWSER_MANAGEMENT_POLICY_H_
