/*
 * Supplies one AI-mode eligibility service per regular profile through the keyed-service system.
 * GetForProfile asks the shared factory instance, which builds the service on first request and
 * returns the same object afterwards.
 */
#include "chrome/browser/ui/omnibox/ai_mode_eligibility_service_factory.h"

#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/ui/omnibox/ai_mode_eligibility_service.h"

// static
AiModeEligibilityService* AiModeEligibilityServiceFactory::GetForProfile(
    Profile* profile) {
  return static_cast<AiModeEligibilityService*>(
      GetInstance()->GetServiceForBrowserContext(profile, /*create=*/true));
}

// static
AiModeEligibilityServiceFactory*
AiModeEligibilityServiceFactory::GetInstance() {
  // Allocated once and not deleted, so no destructor runs at process exit.
  static AiModeEligibilityServiceFactory* const instance =
      new AiModeEligibilityServiceFactory();
  return instance;
}

AiModeEligibilityServiceFactory::AiModeEligibilityServiceFactory()
    : ProfileKeyedServiceFactory("AiModeEligibilityService",
                                 ProfileSelections::BuildForRegularProfile()) {}

AiModeEligibilityServiceFactory::~AiModeEligibilityServiceFactory() = default;

std::unique_ptr<KeyedService>
AiModeEligibilityServiceFactory::BuildServiceInstanceForBrowserContext(
    content::BrowserContext* /*context*/) const {
  // Every service starts out eligible; the context plays no part in the answer.
  return std::make_unique<AiModeEligibilityService>(/*eligible=*/true);
}
