/*
 * Supplies the ExtensionSystem that a profile shares with its off-the-record profiles, building an
 * ExtensionSystemImpl when one is first requested. Building does not start it: the system has no
 * management policy or component loader until InitForRegularProfile is called.
 */
#include "chrome/browser/extensions/extension_system_factory.h"

#include "chrome/browser/extensions/extension_management_factory.h"
#include "chrome/browser/extensions/extension_system_impl.h"
#include "chrome/browser/profiles/profile.h"
#include "extensions/browser/extension_prefs_factory.h"
#include "extensions/browser/extension_registry_factory.h"

namespace extensions {

// static
ExtensionSystemFactory* ExtensionSystemFactory::GetInstance() {
  static ExtensionSystemFactory* const instance = new ExtensionSystemFactory();
  return instance;
}

ExtensionSystem* ExtensionSystemFactory::GetForBrowserContext(
    content::BrowserContext* context) {
  return static_cast<ExtensionSystem*>(
      GetServiceForBrowserContext(context, /*create=*/true));
}

ExtensionSystemFactory::ExtensionSystemFactory()
    : ProfileKeyedServiceFactory(
          "ExtensionSystem",
          ProfileSelections::Builder()
              .WithRegular(ProfileSelection::kRedirectedToOriginal)
              .WithGuest(ProfileSelection::kRedirectedToOriginal)
              .Build()) {
  // Keyed services are shut down and destroyed before the services they depend on, so the
  // registry, the preferences and the extension management outlive the system. A new use of
  // another keyed service in ExtensionSystemImpl needs its own DependsOn here.
  DependsOn(ExtensionRegistryFactory::GetInstance());
  DependsOn(ExtensionPrefsFactory::GetInstance());
  // Its management policy refers to the extension management's providers.
  DependsOn(ExtensionManagementFactory::GetInstance());
}

ExtensionSystemFactory::~ExtensionSystemFactory() = default;

std::unique_ptr<KeyedService>
ExtensionSystemFactory::BuildServiceInstanceForBrowserContext(
    content::BrowserContext* context) const {
  return std::make_unique<ExtensionSystemImpl>(
      Profile::FromBrowserContext(context));
}

}  // namespace extensions
