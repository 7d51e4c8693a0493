/*
 * Provides one process-wide factory that is registered under the service's name but creates
 * nothing.
 */
#include "chrome/browser/captive_portal/captive_portal_service_factory.h"

#include "components/keyed_service/core/keyed_service.h"

// static
CaptivePortalServiceFactory* CaptivePortalServiceFactory::GetInstance() {
  // Built on the first call and never destroyed, so the returned pointer stays valid until the
  // process ends.
  static base::NoDestructor<CaptivePortalServiceFactory> instance;
  return instance.get();
}

CaptivePortalServiceFactory::CaptivePortalServiceFactory()
    : ProfileKeyedServiceFactory("captive_portal::CaptivePortalService") {}

CaptivePortalServiceFactory::~CaptivePortalServiceFactory() = default;

std::unique_ptr<KeyedService>
CaptivePortalServiceFactory::BuildServiceInstanceForBrowserContext(
    content::BrowserContext* /*context*/) const {
  return nullptr;
}
