/*
 * Gives each browser context one EventRouter, built at the first lookup and handed to the
 * keyed-service machinery to own. A lookup goes through the single factory instance, which maps
 * the context to itself and builds the router over it, so an off-the-record context gets a router
 * separate from its original's.
 */
#include "extensions/browser/event_router_factory.h"

#include "components/keyed_service/content/browser_context_dependency_manager.h"
#include "extensions/browser/event_router.h"

namespace extensions {

// static
EventRouter* EventRouterFactory::GetForBrowserContext(
    content::BrowserContext* context) {
  // The downcast holds because this factory builds nothing but EventRouter objects.
  return static_cast<EventRouter*>(
      GetInstance()->GetServiceForBrowserContext(context, /*create=*/true));
}

// static
EventRouterFactory* EventRouterFactory::GetInstance() {
  // Never deleted, so no destructor runs for it at process exit.
  static EventRouterFactory* const instance = new EventRouterFactory();
  return instance;
}

EventRouterFactory::EventRouterFactory()
    : BrowserContextKeyedServiceFactory(
          "EventRouter",
          BrowserContextDependencyManager::GetInstance()) {}

EventRouterFactory::~EventRouterFactory() = default;

std::unique_ptr<KeyedService>
EventRouterFactory::BuildServiceInstanceForBrowserContext(
    content::BrowserContext* context) const {
  return std::make_unique<EventRouter>(context);
}

content::BrowserContext* EventRouterFactory::GetBrowserContextToUse(
    content::BrowserContext* context) const {
  // Each context, off-the-record ones included, has its own router.
  return context;
}

}  // namespace extensions
