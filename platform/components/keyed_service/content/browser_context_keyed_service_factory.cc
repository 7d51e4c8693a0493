/*
 * Keeps one service per browser context and builds it on the first request that allows it. A
 * request passes the context rule, then the map, then the check for an ending context, and only
 * then reaches a build, by the testing factory if one is set, else by the subclass. Ending a
 * service takes two steps, shutdown and then destruction. The overrides that take an untyped
 * context cast it back and lead into the same methods.
 */
#include "components/keyed_service/content/browser_context_keyed_service_factory.h"

#include <utility>

#include "components/keyed_service/content/browser_context_dependency_manager.h"
#include "components/keyed_service/core/keyed_service.h"
#include "content/public/browser/browser_context.h"

BrowserContextKeyedServiceFactory::BrowserContextKeyedServiceFactory(
    const char* name,
    BrowserContextDependencyManager* manager)
    : KeyedServiceBaseFactory(name, manager) {}

BrowserContextKeyedServiceFactory::~BrowserContextKeyedServiceFactory() =
    default;

void BrowserContextKeyedServiceFactory::SetTestingFactory(
    content::BrowserContext* context,
    TestingFactory testing_factory) {
  // A test may swap the service mid-test: the old one ends as it would with its
  // context.
  dependency_manager()->MarkContextLive(context);
  // The order matters: ContextDestroyed() also erases the context's earlier testing factory, so
  // the new one can be stored only after it.
  ContextShutdown(context);
  ContextDestroyed(context);
  testing_factories_.insert_or_assign(context, std::move(testing_factory));
}

KeyedService* BrowserContextKeyedServiceFactory::SetTestingFactoryAndUse(
    content::BrowserContext* context,
    TestingFactory testing_factory) {
  SetTestingFactory(context, std::move(testing_factory));
  return GetServiceForBrowserContext(context, /*create=*/true);
}

KeyedService* BrowserContextKeyedServiceFactory::GetServiceForBrowserContext(
    content::BrowserContext* context,
    bool create) {
  if (!context) {
    return nullptr;
  }
  // From here on the picked context is the key. If a factory redirects an off-the-record context
  // to its original, both share one service, and a testing factory set for the off-the-record
  // context is not looked up.
  context = GetBrowserContextToUse(context);
  if (!context) {
    return nullptr;
  }
  auto it = mapping_.find(context);
  // A stored null counts as found, so a build that gave nothing is not tried again.
  if (it != mapping_.end()) {
    return it->second.get();
  }
  // A context whose services are ending gets no new ones: they would miss their
  // Shutdown().
  if (!create || dependency_manager()->IsContextDead(context)) {
    return nullptr;
  }

  std::unique_ptr<KeyedService> service;
  auto testing = testing_factories_.find(context);
  if (testing != testing_factories_.end()) {
    // A null callback skips the subclass's build as well; the service stays null and is stored
    // that way below.
    if (testing->second) {
      service = testing->second.Run(context);
    }
  } else {
    service = BuildServiceInstanceForBrowserContext(context);
  }
  KeyedService* result = service.get();
  mapping_.insert_or_assign(context, std::move(service));
  return result;
}

content::BrowserContext*
BrowserContextKeyedServiceFactory::GetBrowserContextToUse(
    content::BrowserContext* context) const {
  // Off-the-record contexts get no service unless a factory says otherwise.
  return context->IsOffTheRecord() ? nullptr : context;
}

bool BrowserContextKeyedServiceFactory::ServiceIsCreatedWithBrowserContext()
    const {
  return false;
}

void BrowserContextKeyedServiceFactory::RegisterProfilePrefs(
    user_prefs::PrefRegistrySyncable* /*registry*/) {}

bool BrowserContextKeyedServiceFactory::ServiceIsNULLWhileTesting() const {
  return false;
}

void BrowserContextKeyedServiceFactory::BrowserContextShutdown(
    content::BrowserContext* context) {
  auto it = mapping_.find(context);
  if (it != mapping_.end() && it->second) {
    // The entry stays in the map until BrowserContextDestroyed(), so a request made between the
    // two steps still gets this service, already shut down.
    it->second->Shutdown();
  }
}

void BrowserContextKeyedServiceFactory::BrowserContextDestroyed(
    content::BrowserContext* context) {
  // Taken out of the map first, so a destructor that asks for this factory's
  // service gets none.
  auto node = mapping_.extract(context);
  // The service itself is destroyed after this line, when `node` goes out of scope.
  testing_factories_.erase(context);
}

void BrowserContextKeyedServiceFactory::ContextShutdown(void* context) {
  BrowserContextShutdown(static_cast<content::BrowserContext*>(context));
}

void BrowserContextKeyedServiceFactory::ContextDestroyed(void* context) {
  BrowserContextDestroyed(static_cast<content::BrowserContext*>(context));
  KeyedServiceBaseFactory::ContextDestroyed(context);
}

void BrowserContextKeyedServiceFactory::RegisterPrefs(
    user_prefs::PrefRegistrySyncable* registry) {
  RegisterProfilePrefs(registry);
}

bool BrowserContextKeyedServiceFactory::ServiceIsCreatedWithContext() const {
  return ServiceIsCreatedWithBrowserContext();
}

void BrowserContextKeyedServiceFactory::CreateServiceNow(void* context) {
  // The result can be dropped because mapping_ owns the service. The context rule applies here
  // too: under the default rule an off-the-record context builds nothing.
  GetServiceForBrowserContext(static_cast<content::BrowserContext*>(context),
                              /*create=*/true);
}

bool BrowserContextKeyedServiceFactory::HasTestingFactory(void* context) {
  // True for a null callback too, since that is also a choice made for this context.
  return testing_factories_.contains(context);
}

void BrowserContextKeyedServiceFactory::SetEmptyTestingFactory(void* context) {
  // Takes the full path of a replacement, so a service already built is shut down and destroyed
  // first.
  SetTestingFactory(static_cast<content::BrowserContext*>(context),
                    TestingFactory());
}
