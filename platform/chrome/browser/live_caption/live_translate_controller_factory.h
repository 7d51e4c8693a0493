// Stand-in for the platform's captions::LiveTranslateControllerFactory
// ("LiveTranslateController"): the live-translate feature is not part of this
// tree. The factory exists so that the platform's list of keyed-service
// factories keeps its place and order; it builds no service (every request
// answers null).
#ifndef CHROME_BROWSER_LIVE_CAPTION_LIVE_TRANSLATE_CONTROLLER_FACTORY_H_
#define CHROME_BROWSER_LIVE_CAPTION_LIVE_TRANSLATE_CONTROLLER_FACTORY_H_

#include <memory>

#include "base/no_destructor.h"
#include "chrome/browser/profiles/profile_keyed_service_factory.h"

class KeyedService;

namespace content {
class BrowserContext;
}

namespace captions {

class LiveTranslateControllerFactory : public ProfileKeyedServiceFactory {
 public:
  static LiveTranslateControllerFactory* GetInstance();

  LiveTranslateControllerFactory(const LiveTranslateControllerFactory&) =
      delete;
  LiveTranslateControllerFactory& operator=(
      const LiveTranslateControllerFactory&) = delete;

 private:
  friend class base::NoDestructor<LiveTranslateControllerFactory>;

  LiveTranslateControllerFactory();
  ~LiveTranslateControllerFactory() override;

  // BrowserContextKeyedServiceFactory:
  std::unique_ptr<KeyedService> BuildServiceInstanceForBrowserContext(
      content::BrowserContext* context) const override;
};

}  // namespace captions

#endif  // CHROME_BROWSER_LIVE_CAPTION_LIVE_TRANSLATE_CONTROLLER_FACTORY_H_
