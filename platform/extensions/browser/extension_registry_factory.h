// Mirrors the platform's extensions::ExtensionRegistryFactory: one
// ExtensionRegistry per regular context, shared with its off-the-record
// context.
#ifndef EXTENSIONS_BROWSER_EXTENSION_REGISTRY_FACTORY_H_
#define EXTENSIONS_BROWSER_EXTENSION_REGISTRY_FACTORY_H_

#include <memory>

#include "components/keyed_service/content/browser_context_keyed_service_factory.h"

namespace extensions {

// Callers that use the returned registry include its own header; here only the pointer type is
// needed.
class ExtensionRegistry;

// Overrides just the building and the choice of context; storing the registries by context is left
// to the base class.
class ExtensionRegistryFactory : public BrowserContextKeyedServiceFactory {
 public:
  ExtensionRegistryFactory(const ExtensionRegistryFactory&) = delete;
  ExtensionRegistryFactory& operator=(const ExtensionRegistryFactory&) = delete;

  // Creates the registry if the context has none, and gives the same pointer for an off-the-record
  // context and its original.
  static ExtensionRegistry* GetForBrowserContext(
      content::BrowserContext* context);
  static ExtensionRegistryFactory* GetInstance();

 private:
  ExtensionRegistryFactory();
  ~ExtensionRegistryFactory() override;

  // BrowserContextKeyedServiceFactory:
  std::unique_ptr<KeyedService> BuildServiceInstanceForBrowserContext(
      content::BrowserContext* context) const override;
  // Redirects to the original context; returning `context` itself would give an incognito window a
  // separate, empty registry.
  content::BrowserContext* GetBrowserContextToUse(
      content::BrowserContext* context) const override;
};

}  // namespace extensions

#endif  // EXTENSIONS_BROWSER_EXTENSION_REGISTRY_FACTORY_H_
