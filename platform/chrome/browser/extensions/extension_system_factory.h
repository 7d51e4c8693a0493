// Mirrors the platform's extensions::ExtensionSystemFactory: one
// ExtensionSystemImpl per regular profile, shared with its off-the-record
// profiles, built after the registry and the preferences it uses.
#ifndef CHROME_BROWSER_EXTENSIONS_EXTENSION_SYSTEM_FACTORY_H_
#define CHROME_BROWSER_EXTENSIONS_EXTENSION_SYSTEM_FACTORY_H_

#include <memory>

#include "chrome/browser/profiles/profile_keyed_service_factory.h"
#include "extensions/browser/extension_system.h"

namespace extensions {

class ExtensionSystemFactory : public ExtensionSystemProvider,
                               public ProfileKeyedServiceFactory {
 public:
  ExtensionSystemFactory(const ExtensionSystemFactory&) = delete;
  ExtensionSystemFactory& operator=(const ExtensionSystemFactory&) = delete;

  static ExtensionSystemFactory* GetInstance();

  // ExtensionSystemProvider:
  ExtensionSystem* GetForBrowserContext(
      content::BrowserContext* context) override;

 private:
  ExtensionSystemFactory();
  ~ExtensionSystemFactory() override;

  // BrowserContextKeyedServiceFactory:
  std::unique_ptr<KeyedService> BuildServiceInstanceForBrowserContext(
      content::BrowserContext* context) const override;
};

}  // namespace extensions

#endif  // CHROME_BROWSER_EXTENSIONS_EXTENSION_SYSTEM_FACTORY_H_
