// Mirrors the platform's extensions::ExtensionSystemImpl: a regular profile's
// extension system, shared with its off-the-record profiles. Its start adds the
// default component extensions to its ComponentLoader, loads them, then signals
// ready. Left out: the extension service, installed extensions and their
// loading from the profile, and the system's other parts.
#ifndef CHROME_BROWSER_EXTENSIONS_EXTENSION_SYSTEM_IMPL_H_
#define CHROME_BROWSER_EXTENSIONS_EXTENSION_SYSTEM_IMPL_H_

#include <memory>

#include "extensions/browser/extension_system.h"

class Profile;

namespace extensions {

class ComponentLoader;

class ExtensionSystemImpl : public ExtensionSystem {
 public:
  explicit ExtensionSystemImpl(Profile* profile);
  ExtensionSystemImpl(const ExtensionSystemImpl&) = delete;
  ExtensionSystemImpl& operator=(const ExtensionSystemImpl&) = delete;
  ~ExtensionSystemImpl() override;

  // Null before the system has started.
  ComponentLoader* component_loader() { return component_loader_.get(); }

  // ExtensionSystem:
  void InitForRegularProfile(bool extensions_enabled) override;
  const ReadyEvent& ready() const override { return ready_; }
  bool is_ready() const override { return ready_.is_signaled(); }

 private:
  Profile* const profile_;
  std::unique_ptr<ComponentLoader> component_loader_;
  ReadyEvent ready_;
};

}  // namespace extensions

#endif  // CHROME_BROWSER_EXTENSIONS_EXTENSION_SYSTEM_IMPL_H_
