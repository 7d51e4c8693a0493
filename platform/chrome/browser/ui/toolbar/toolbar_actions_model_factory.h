// Mirrors the platform's ToolbarActionsModelFactory: one ToolbarActionsModel per regular profile and
// one per incognito profile.
#ifndef CHROME_BROWSER_UI_TOOLBAR_TOOLBAR_ACTIONS_MODEL_FACTORY_H_
#define CHROME_BROWSER_UI_TOOLBAR_TOOLBAR_ACTIONS_MODEL_FACTORY_H_

#include <memory>

#include "components/keyed_service/content/browser_context_keyed_service_factory.h"

class Profile;
class ToolbarActionsModel;

class ToolbarActionsModelFactory : public BrowserContextKeyedServiceFactory {
 public:
  ToolbarActionsModelFactory(const ToolbarActionsModelFactory&) = delete;
  ToolbarActionsModelFactory& operator=(const ToolbarActionsModelFactory&) = delete;

  static ToolbarActionsModel* GetForProfile(Profile* profile);
  static ToolbarActionsModelFactory* GetInstance();

 private:
  ToolbarActionsModelFactory();
  ~ToolbarActionsModelFactory() override;

  // BrowserContextKeyedServiceFactory:
  std::unique_ptr<KeyedService> BuildServiceInstanceForBrowserContext(
      content::BrowserContext* context) const override;
  content::BrowserContext* GetBrowserContextToUse(content::BrowserContext* context) const override;
};

#endif  // CHROME_BROWSER_UI_TOOLBAR_TOOLBAR_ACTIONS_MODEL_FACTORY_H_
