/*
 * Resolves a browser context to its ExtensionManagement through a single factory object. The
 * profile selections send regular and guest profiles to their original, so an off-the-record
 * context receives the very object its original uses. The service is built the first time it is
 * asked for.
 */
#include "chrome/browser/extensions/extension_management_factory.h"

#include "chrome/browser/extensions/extension_management.h"
#include "chrome/browser/profiles/profile.h"

namespace extensions {

// static
ExtensionManagement* ExtensionManagementFactory::GetForBrowserContext(
    content::BrowserContext* context) {
  return static_cast<ExtensionManagement*>(
      GetInstance()->GetServiceForBrowserContext(context, /*create=*/true));
}

// static
ExtensionManagementFactory* ExtensionManagementFactory::GetInstance() {
  // Allocated once and never deleted, so its destructor does not run at process exit, when other
  // globals may already be gone.
  static ExtensionManagementFactory* const instance =
      new ExtensionManagementFactory();
  return instance;
}

ExtensionManagementFactory::ExtensionManagementFactory()
    : ProfileKeyedServiceFactory(
          "ExtensionManagement",
          ProfileSelections::Builder()
              .WithRegular(ProfileSelection::kRedirectedToOriginal)
              .WithGuest(ProfileSelection::kRedirectedToOriginal)
              .Build()) {}

ExtensionManagementFactory::~ExtensionManagementFactory() = default;

std::unique_ptr<KeyedService>
ExtensionManagementFactory::BuildServiceInstanceForBrowserContext(
    content::BrowserContext* context) const {
  return std::make_unique<ExtensionManagement>(
      Profile::FromBrowserContext(context));
}

}  // namespace extensions
