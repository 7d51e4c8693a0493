#include "chrome/browser/profiles/chrome_browser_main_extra_parts_profiles.h"

#include "chrome/browser/captive_portal/captive_portal_service_factory.h"
#include "chrome/browser/extensions/browser_context_keyed_service_factories.h"
#include "chrome/browser/live_caption/live_translate_controller_factory.h"
#include "chrome/browser/ui/toolbar/toolbar_actions_model_factory.h"
#include "zelk/configuration_manager.h"

// static
void ChromeBrowserMainExtraPartsProfiles::
    EnsureBrowserContextKeyedServiceFactoriesBuilt() {
  // In the platform's order; each GetInstance() constructs and registers its
  // factory once. The extension system's factories come first.
  chrome_extensions::EnsureBrowserContextKeyedServiceFactoriesBuilt();
  ToolbarActionsModelFactory::GetInstance();
  captions::LiveTranslateControllerFactory::GetInstance();
  // Zelk: the configuration's factory, so its dependency on the extension
  // storage is in place before the first profile exists.
  zelk::ConfigurationManager::GetInstance();
  CaptivePortalServiceFactory::GetInstance();
}
