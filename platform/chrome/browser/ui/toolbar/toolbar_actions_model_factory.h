// Mirrors the platform's ToolbarActionsModelFactory: every regular or guest
// profile and each of its off-the-record profiles has a ToolbarActionsModel of
// its own.
#ifndef CHROME_BROWSER_UI_TOOLBAR_TOOLBAR_ACTIONS_MODEL_FACTORY_H_
#define CHROME_BROWSER_UI_TOOLBAR_TOOLBAR_ACTIONS_MODEL_FACTORY_H_

#include <memory>

#include "chrome/browser/profiles/profile_keyed_service_factory.h"

class Profile;
class ToolbarActionsModel;

class ToolbarActionsModelFactory : public ProfileKeyedServiceFactory {
 public:
  ToolbarActionsModelFactory(const ToolbarActionsModelFactory&) = delete;
  ToolbarActionsModelFactory& operator=(const ToolbarActionsModelFactory&) =
      delete;

  static ToolbarActionsModel* GetForProfile(Profile* profile);
  static ToolbarActionsModelFactory* GetInstance();

 private:
  ToolbarActionsModelFactory();
  ~ToolbarActionsModelFactory() override;

  // BrowserContextKeyedServiceFactory:
  std::unique_ptr<KeyedService> BuildServiceInstanceForBrowserContext(
      content::BrowserContext* context) const override;
};

#endif  // CHROME_BROWSER_UI_TOOLBAR_TOOLBAR_ACTIONS_MODEL_FACTORY_H_
