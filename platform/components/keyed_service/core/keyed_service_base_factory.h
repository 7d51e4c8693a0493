// Mirrors the platform's KeyedServiceBaseFactory: one node of a dependency
// manager's graph. Contexts are untyped here, as in the platform; the typed
// factories (BrowserContextKeyedServiceFactory) cast. Left out: the ash/lacros
// context kinds and the per-factory testing-mode enum of the platform.
#ifndef COMPONENTS_KEYED_SERVICE_CORE_KEYED_SERVICE_BASE_FACTORY_H_
#define COMPONENTS_KEYED_SERVICE_CORE_KEYED_SERVICE_BASE_FACTORY_H_

class DependencyManager;

namespace user_prefs {
class PrefRegistrySyncable;
}

class KeyedServiceBaseFactory {
 public:
  KeyedServiceBaseFactory(const KeyedServiceBaseFactory&) = delete;
  KeyedServiceBaseFactory& operator=(const KeyedServiceBaseFactory&) = delete;

  // The name the factory was registered with, for diagnostics.
  const char* name() const { return service_name_; }

 protected:
  KeyedServiceBaseFactory(const char* service_name, DependencyManager* manager);
  virtual ~KeyedServiceBaseFactory();

  // Declares that this factory's services use those of `rhs`: they are built
  // after and shut down and destroyed before the services of `rhs`.
  void DependsOn(KeyedServiceBaseFactory* rhs);

  // Called by the dependency manager when a context starts. A testing context
  // gets no service from a factory that is null while testing (unless a testing
  // factory was set); otherwise the service is built now when the factory
  // builds it with the context.
  virtual void ContextInitialized(void* context, bool is_testing_context);

  // The two phases of a context's end, in dependency order (dependents first).
  virtual void ContextShutdown(void* context) = 0;
  virtual void ContextDestroyed(void* context);

  // Registers the preferences of this factory's services in a new context's
  // registry.
  virtual void RegisterPrefs(user_prefs::PrefRegistrySyncable* registry) = 0;

  virtual bool ServiceIsCreatedWithContext() const = 0;
  virtual bool ServiceIsNULLWhileTesting() const = 0;
  virtual void CreateServiceNow(void* context) = 0;
  virtual bool HasTestingFactory(void* context) = 0;
  virtual void SetEmptyTestingFactory(void* context) = 0;

  DependencyManager* dependency_manager() const { return dependency_manager_; }

 private:
  friend class DependencyManager;

  DependencyManager* const dependency_manager_;
  const char* const service_name_;
};

#endif  // COMPONENTS_KEYED_SERVICE_CORE_KEYED_SERVICE_BASE_FACTORY_H_
