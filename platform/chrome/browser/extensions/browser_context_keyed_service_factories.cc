/*
 * Builds the extension factories in one call by asking for their instances, those of the extension
 * system itself first and then the browser's management and system factories.
 */
#include "chrome/browser/extensions/browser_context_keyed_service_factories.h"

#include "chrome/browser/extensions/extension_management_factory.h"
#include "chrome/browser/extensions/extension_system_factory.h"
#include "extensions/browser/browser_context_keyed_service_factories.h"

namespace chrome_extensions {

void EnsureBrowserContextKeyedServiceFactoriesBuilt() {
  extensions::EnsureBrowserContextKeyedServiceFactoriesBuilt();
  extensions::ExtensionManagementFactory::GetInstance();
  extensions::ExtensionSystemFactory::GetInstance();
}

}  // namespace chrome_extensions
