/*
 * Calls each factory's accessor and drops the returned pointers: the calls matter only because
 * they build the factories before a context asks for a service.
 */
#include "extensions/browser/browser_context_keyed_service_factories.h"

#include "extensions/browser/api/storage/storage_frontend.h"
#include "extensions/browser/event_router_factory.h"
#include "extensions/browser/extension_prefs_factory.h"
#include "extensions/browser/extension_registry_factory.h"

namespace extensions {

void EnsureBrowserContextKeyedServiceFactoriesBuilt() {
  ExtensionRegistryFactory::GetInstance();
  EventRouterFactory::GetInstance();
  ExtensionPrefsFactory::GetInstance();
  StorageFrontend::GetFactoryInstance();
}

}  // namespace extensions
