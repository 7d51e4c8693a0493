// Mirrors the platform's factory of the AI-mode eligibility service: regular
// profiles only (an incognito, guest or system profile has none).
#ifndef CHROME_BROWSER_UI_OMNIBOX_AI_MODE_ELIGIBILITY_SERVICE_FACTORY_H_
#define CHROME_BROWSER_UI_OMNIBOX_AI_MODE_ELIGIBILITY_SERVICE_FACTORY_H_

#include <memory>

#include "chrome/browser/profiles/profile_keyed_service_factory.h"

class AiModeEligibilityService;
class Profile;

class AiModeEligibilityServiceFactory : public ProfileKeyedServiceFactory {
 public:
  AiModeEligibilityServiceFactory(const AiModeEligibilityServiceFactory&) =
      delete;
  AiModeEligibilityServiceFactory& operator=(
      const AiModeEligibilityServiceFactory&) = delete;

  // Null for a profile the factory does not serve.
  static AiModeEligibilityService* GetForProfile(Profile* profile);
  static AiModeEligibilityServiceFactory* GetInstance();

 private:
  AiModeEligibilityServiceFactory();
  ~AiModeEligibilityServiceFactory() override;

  // BrowserContextKeyedServiceFactory:
  std::unique_ptr<KeyedService> BuildServiceInstanceForBrowserContext(
      content::BrowserContext* context) const override;
};

#endif  // CHROME_BROWSER_UI_OMNIBOX_AI_MODE_ELIGIBILITY_SERVICE_FACTORY_H_
