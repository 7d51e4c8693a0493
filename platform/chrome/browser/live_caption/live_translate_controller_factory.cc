/*
 * Provides the process-wide factory registered under the name "LiveTranslateController", which
 * yields no service for any context.
 */
#include "chrome/browser/live_caption/live_translate_controller_factory.h"

#include "components/keyed_service/core/keyed_service.h"

namespace captions {

// static
LiveTranslateControllerFactory* LiveTranslateControllerFactory::GetInstance() {
  // Built on the first call and never destroyed, so the pointer stays valid through shutdown.
  static base::NoDestructor<LiveTranslateControllerFactory> instance;
  return instance.get();
}

LiveTranslateControllerFactory::LiveTranslateControllerFactory()
    : ProfileKeyedServiceFactory("LiveTranslateController") {}

LiveTranslateControllerFactory::~LiveTranslateControllerFactory() = default;

std::unique_ptr<KeyedService>
LiveTranslateControllerFactory::BuildServiceInstanceForBrowserContext(
    content::BrowserContext* /*context*/) const {
  return nullptr;
}

}  // namespace captions
