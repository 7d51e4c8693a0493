#include "chrome/browser/extensions/extension_management_factory.h"

#include "chrome/browser/extensions/extension_management.h"
#include "chrome/browser/profiles/profile.h"
#include "components/keyed_service/content/browser_context_dependency_manager.h"

namespace extensions {

// static
ExtensionManagement* ExtensionManagementFactory::GetForBrowserContext(
    content::BrowserContext* context) {
  return static_cast<ExtensionManagement*>(
      GetInstance()->GetServiceForBrowserContext(context, /*create=*/true));
}

// static
ExtensionManagementFactory* ExtensionManagementFactory::GetInstance() {
  static ExtensionManagementFactory* const instance = new ExtensionManagementFactory();
  return instance;
}

ExtensionManagementFactory::ExtensionManagementFactory()
    : BrowserContextKeyedServiceFactory("ExtensionManagement",
                                        BrowserContextDependencyManager::GetInstance()) {}

ExtensionManagementFactory::~ExtensionManagementFactory() = default;

std::unique_ptr<KeyedService> ExtensionManagementFactory::BuildServiceInstanceForBrowserContext(
    content::BrowserContext* context) const {
  return std::make_unique<ExtensionManagement>(Profile::FromBrowserContext(context)->GetPrefs());
}

content::BrowserContext* ExtensionManagementFactory::GetBrowserContextToUse(
    content::BrowserContext* context) const {
  return Profile::FromBrowserContext(context)->GetOriginalProfile();
}

}  // namespace extensions
