// Mirrors the platform's extensions::ExtensionSystemImpl: a regular profile's
// extension system, shared with its off-the-record profiles. Its start
// registers the extension management's providers with its ManagementPolicy,
// adds the default component extensions to its ComponentLoader, loads them,
// loads the unpacked extensions named by "--load-extension" (comma-separated
// paths), then signals ready. It also does the extension service's part of an
// install: an extension the management policy lets load is added to the
// registry, enabled. Left out: installed extensions and their loading from the
// profile at start, updates, uninstalls and the system's other parts.
#ifndef CHROME_BROWSER_EXTENSIONS_EXTENSION_SYSTEM_IMPL_H_
#define CHROME_BROWSER_EXTENSIONS_EXTENSION_SYSTEM_IMPL_H_

#include <memory>
#include <string>

#include "base/memory/scoped_refptr.h"
#include "base/memory/weak_ptr.h"
#include "extensions/browser/extension_system.h"

class Profile;

namespace extensions {

class ComponentLoader;
class Extension;

class ExtensionSystemImpl : public ExtensionSystem {
 public:
  explicit ExtensionSystemImpl(Profile* profile);
  ExtensionSystemImpl(const ExtensionSystemImpl&) = delete;
  ExtensionSystemImpl& operator=(const ExtensionSystemImpl&) = delete;
  ~ExtensionSystemImpl() override;

  Profile* profile() const { return profile_; }
  // Null before the system has started.
  ComponentLoader* component_loader() { return component_loader_.get(); }

  // Adds an installed `extension` to the registry, enabled, with the loaded
  // notification, when the management policy lets it load; otherwise returns
  // false with `error` (if given) saying why. An extension already installed
  // is replaced.
  bool AddExtension(scoped_refptr<const Extension> extension,
                    std::u16string* error);

  base::WeakPtr<ExtensionSystemImpl> AsWeakPtr() {
    return weak_factory_.GetWeakPtr();
  }

  // ExtensionSystem:
  void InitForRegularProfile(bool extensions_enabled) override;
  const ReadyEvent& ready() const override { return ready_; }
  bool is_ready() const override { return ready_.is_signaled(); }
  ManagementPolicy* management_policy() override {
    return management_policy_.get();
  }

 private:
  void LoadExtensionsFromCommandLineFlag();

  Profile* const profile_;
  std::unique_ptr<ManagementPolicy> management_policy_;
  std::unique_ptr<ComponentLoader> component_loader_;
  ReadyEvent ready_;
  base::WeakPtrFactory<ExtensionSystemImpl> weak_factory_{this};
};

}  // namespace extensions

#endif  // CHROME_BROWSER_EXTENSIONS_EXTENSION_SYSTEM_IMPL_H_
