#include "chrome/browser/profiles/chrome_browser_main_extra_parts_profiles.h"

#include "chrome/browser/captive_portal/captive_portal_service_factory.h"
#include "chrome/browser/live_caption/live_translate_controller_factory.h"
#include "extensions/browser/event_router_factory.h"
#include "extensions/browser/extension_registry_factory.h"

// static
void ChromeBrowserMainExtraPartsProfiles::
    EnsureBrowserContextKeyedServiceFactoriesBuilt() {
  // In the platform's order; each GetInstance() constructs and registers its
  // factory once. The extension system's factories come first.
  extensions::ExtensionRegistryFactory::GetInstance();
  extensions::EventRouterFactory::GetInstance();
  captions::LiveTranslateControllerFactory::GetInstance();
  CaptivePortalServiceFactory::GetInstance();
}
