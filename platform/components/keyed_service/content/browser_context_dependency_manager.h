// Mirrors the platform's BrowserContextDependencyManager: the process-wide
// dependency manager of the factories whose contexts are
// content::BrowserContexts (profiles). A context's owner calls
// CreateBrowserContextServices() once the context is ready and
// DestroyBrowserContextServices() when it ends. Left out: the platform's
// callbacks observing service creation for tests.
#ifndef COMPONENTS_KEYED_SERVICE_CONTENT_BROWSER_CONTEXT_DEPENDENCY_MANAGER_H_
#define COMPONENTS_KEYED_SERVICE_CONTENT_BROWSER_CONTEXT_DEPENDENCY_MANAGER_H_

#include "base/no_destructor.h"
#include "components/keyed_service/core/dependency_manager.h"

namespace content {
class BrowserContext;
}

namespace user_prefs {
class PrefRegistrySyncable;
}

class BrowserContextDependencyManager : public DependencyManager {
 public:
  static BrowserContextDependencyManager* GetInstance();

  // Registers the preferences of every factory's services in a new profile's
  // registry; called when the profile's preferences are made, so every factory
  // must have been built before
  // (ChromeBrowserMainExtraPartsProfiles::EnsureBrowserContextKeyedServiceFactoriesBuilt).
  void RegisterProfilePrefsForServices(
      user_prefs::PrefRegistrySyncable* pref_registry);

  // Builds the services whose factories build them with the context.
  void CreateBrowserContextServices(content::BrowserContext* context);
  // The same for a testing context: factories that are null while testing build
  // nothing.
  void CreateBrowserContextServicesForTest(content::BrowserContext* context);

  // Shuts down every service of `context`, dependents first, then destroys them
  // in the same order.
  void DestroyBrowserContextServices(content::BrowserContext* context);

  void MarkBrowserContextLive(content::BrowserContext* context);

 private:
  friend class base::NoDestructor<BrowserContextDependencyManager>;

  BrowserContextDependencyManager();
  ~BrowserContextDependencyManager() override;
};

#endif  // COMPONENTS_KEYED_SERVICE_CONTENT_BROWSER_CONTEXT_DEPENDENCY_MANAGER_H_
