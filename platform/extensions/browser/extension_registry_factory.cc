/*
 * Supplies the ExtensionRegistry of a context, creating it at the first lookup. The context is
 * first redirected to its original through the ExtensionsBrowserClient, so a regular context and
 * its off-the-record one share a registry. The client must be set before any lookup.
 */
#include "extensions/browser/extension_registry_factory.h"

#include "base/check.h"
#include "components/keyed_service/content/browser_context_dependency_manager.h"
#include "extensions/browser/extension_registry.h"
#include "extensions/browser/extensions_browser_client.h"

namespace extensions {

// static
ExtensionRegistry* ExtensionRegistryFactory::GetForBrowserContext(
    content::BrowserContext* context) {
  return static_cast<ExtensionRegistry*>(
      GetInstance()->GetServiceForBrowserContext(context, /*create=*/true));
}

// static
ExtensionRegistryFactory* ExtensionRegistryFactory::GetInstance() {
  // One instance for the whole process, never deleted; each lookup goes through it.
  static ExtensionRegistryFactory* const instance =
      new ExtensionRegistryFactory();
  return instance;
}

ExtensionRegistryFactory::ExtensionRegistryFactory()
    : BrowserContextKeyedServiceFactory(
          "ExtensionRegistry",
          BrowserContextDependencyManager::GetInstance()) {}

ExtensionRegistryFactory::~ExtensionRegistryFactory() = default;

std::unique_ptr<KeyedService>
ExtensionRegistryFactory::BuildServiceInstanceForBrowserContext(
    content::BrowserContext* context) const {
  // The context is the one chosen by GetBrowserContextToUse, so the registry reports the original
  // as its browser_context() even when an off-the-record context asked first.
  return std::make_unique<ExtensionRegistry>(context);
}

content::BrowserContext* ExtensionRegistryFactory::GetBrowserContextToUse(
    content::BrowserContext* context) const {
  ExtensionsBrowserClient* client = ExtensionsBrowserClient::Get();
  CHECK(client) << "the extension system needs an ExtensionsBrowserClient";
  return client->GetContextRedirectedToOriginal(context);
}

}  // namespace extensions
