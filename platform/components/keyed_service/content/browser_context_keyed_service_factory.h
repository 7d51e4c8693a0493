// Mirrors the platform's BrowserContextKeyedServiceFactory: builds and owns one
// KeyedService per browser context, lazily on the first request unless
// ServiceIsCreatedWithBrowserContext(), and ends it with the context through
// the BrowserContextDependencyManager. The default context rule serves regular
// contexts and gives off-the-record ones no service. Testing factories replace
// the build for one context. A factory registers its services' profile
// preferences by overriding RegisterProfilePrefs(). Left out: the "has a
// service been built" queries and the templated base the platform shares with
// its other context kinds.
#ifndef COMPONENTS_KEYED_SERVICE_CONTENT_BROWSER_CONTEXT_KEYED_SERVICE_FACTORY_H_
#define COMPONENTS_KEYED_SERVICE_CONTENT_BROWSER_CONTEXT_KEYED_SERVICE_FACTORY_H_

#include <map>
#include <memory>

#include "base/functional/callback.h"
#include "components/keyed_service/core/keyed_service_base_factory.h"

class BrowserContextDependencyManager;
class KeyedService;

namespace content {
class BrowserContext;
}

namespace user_prefs {
class PrefRegistrySyncable;
}

class BrowserContextKeyedServiceFactory : public KeyedServiceBaseFactory {
 public:
  using TestingFactory = base::RepeatingCallback<std::unique_ptr<KeyedService>(
      content::BrowserContext* context)>;

  // Replaces the build of this factory's service for `context` (ending a
  // service already built). A null factory makes the service null for that
  // context.
  void SetTestingFactory(content::BrowserContext* context,
                         TestingFactory testing_factory);
  KeyedService* SetTestingFactoryAndUse(content::BrowserContext* context,
                                        TestingFactory testing_factory);

 protected:
  BrowserContextKeyedServiceFactory(const char* name,
                                    BrowserContextDependencyManager* manager);
  ~BrowserContextKeyedServiceFactory() override;

  // The service of the context that GetBrowserContextToUse() picks; built now
  // when `create` and the context's services have not begun to end. Null when
  // the rule serves no context.
  KeyedService* GetServiceForBrowserContext(content::BrowserContext* context,
                                            bool create);

  virtual std::unique_ptr<KeyedService> BuildServiceInstanceForBrowserContext(
      content::BrowserContext* context) const = 0;

  // Which context's service answers for `context`: `context` itself, another
  // one (for example the original of an off-the-record context) or none.
  virtual content::BrowserContext* GetBrowserContextToUse(
      content::BrowserContext* context) const;

  virtual bool ServiceIsCreatedWithBrowserContext() const;

  // Registers the preferences of this factory's services in a new profile's
  // registry.
  virtual void RegisterProfilePrefs(user_prefs::PrefRegistrySyncable* registry);

  virtual void BrowserContextShutdown(content::BrowserContext* context);
  virtual void BrowserContextDestroyed(content::BrowserContext* context);

  // KeyedServiceBaseFactory:
  bool ServiceIsNULLWhileTesting() const override;

 private:
  // KeyedServiceBaseFactory:
  void ContextShutdown(void* context) final;
  void ContextDestroyed(void* context) final;
  void RegisterPrefs(user_prefs::PrefRegistrySyncable* registry) final;
  bool ServiceIsCreatedWithContext() const final;
  void CreateServiceNow(void* context) final;
  bool HasTestingFactory(void* context) final;
  void SetEmptyTestingFactory(void* context) final;

  // A null service is kept too: it records that the context has none.
  std::map<void*, std::unique_ptr<KeyedService>> mapping_;
  // A null callback stands for "no service for this context".
  std::map<void*, TestingFactory> testing_factories_;
};

#endif  // COMPONENTS_KEYED_SERVICE_CONTENT_BROWSER_CONTEXT_KEYED_SERVICE_FACTORY_H_
