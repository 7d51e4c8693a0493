// Mirrors the platform's extensions::ExtensionManagementFactory: one
// ExtensionManagement per regular profile over its preferences, shared with its
// off-the-record profiles.
#ifndef CHROME_BROWSER_EXTENSIONS_EXTENSION_MANAGEMENT_FACTORY_H_
#define CHROME_BROWSER_EXTENSIONS_EXTENSION_MANAGEMENT_FACTORY_H_

#include <memory>

#include "chrome/browser/profiles/profile_keyed_service_factory.h"

namespace extensions {

class ExtensionManagement;

class ExtensionManagementFactory : public ProfileKeyedServiceFactory {
 public:
  ExtensionManagementFactory(const ExtensionManagementFactory&) = delete;
  ExtensionManagementFactory& operator=(const ExtensionManagementFactory&) =
      delete;

  static ExtensionManagement* GetForBrowserContext(
      content::BrowserContext* context);
  static ExtensionManagementFactory* GetInstance();

 private:
  ExtensionManagementFactory();
  ~ExtensionManagementFactory() override;

  // BrowserContextKeyedServiceFactory:
  std::unique_ptr<KeyedService> BuildServiceInstanceForBrowserContext(
      content::BrowserContext* context) const override;
};

}  // namespace extensions

#endif  // CHROME_BROWSER_EXTENSIONS_EXTENSION_MANAGEMENT_FACTORY_H_
