// Mirrors the platform's extensions::EventRouterFactory: one EventRouter per
// context, an off-the-record context having its own.
#ifndef EXTENSIONS_BROWSER_EVENT_ROUTER_FACTORY_H_
#define EXTENSIONS_BROWSER_EVENT_ROUTER_FACTORY_H_

#include <memory>

#include "components/keyed_service/content/browser_context_keyed_service_factory.h"

namespace extensions {

// A forward declaration is enough, as only pointers to the router appear here.
class EventRouter;

// Constructor and destructor are private, so callers reach the factory through GetInstance() or
// the static lookup.
class EventRouterFactory : public BrowserContextKeyedServiceFactory {
 public:
  EventRouterFactory(const EventRouterFactory&) = delete;
  EventRouterFactory& operator=(const EventRouterFactory&) = delete;

  // Builds the router when the context has none yet, since the lookup passes create=true.
  static EventRouter* GetForBrowserContext(content::BrowserContext* context);
  static EventRouterFactory* GetInstance();

 private:
  EventRouterFactory();
  ~EventRouterFactory() override;

  // BrowserContextKeyedServiceFactory:
  std::unique_ptr<KeyedService> BuildServiceInstanceForBrowserContext(
      content::BrowserContext* context) const override;
  // Names the context whose router serves `context`; returning the argument unchanged is what
  // keeps off-the-record events apart.
  content::BrowserContext* GetBrowserContextToUse(
      content::BrowserContext* context) const override;
};

}  // namespace extensions

#endif  // EXTENSIONS_BROWSER_EVENT_ROUTER_FACTORY_H_
