// Mirrors the platform's DependencyManager: the graph of keyed-service
// factories and the order in which a context's services are built (dependencies
// first) and ended (dependents first: every service's Shutdown() in that order,
// then every destruction in the same order). A dependency cycle or an edge to
// an unregistered factory is a programming error and CHECKs. Left out: the
// graph dump for diagnostics.
#ifndef COMPONENTS_KEYED_SERVICE_CORE_DEPENDENCY_MANAGER_H_
#define COMPONENTS_KEYED_SERVICE_CORE_DEPENDENCY_MANAGER_H_

#include <set>
#include <utility>
#include <vector>

class KeyedServiceBaseFactory;

namespace user_prefs {
class PrefRegistrySyncable;
}

class DependencyManager {
 public:
  DependencyManager(const DependencyManager&) = delete;
  DependencyManager& operator=(const DependencyManager&) = delete;

  // Registration, called by the factories' constructors and destructors.
  void AddComponent(KeyedServiceBaseFactory* component);
  void RemoveComponent(KeyedServiceBaseFactory* component);

  // `dependee` uses the services of `depended`.
  void AddEdge(KeyedServiceBaseFactory* depended,
               KeyedServiceBaseFactory* dependee);

  // True once the end of `context`'s services has begun (and until the context
  // is made live again): factories then build no new services for it.
  bool IsContextDead(void* context) const;

  // Clears a dead mark, so that a new context allocated at the address of a
  // destroyed one is served.
  void MarkContextLive(void* context);

  // Factories in construction order: each after every factory it depends on;
  // among independent factories, registration order.
  std::vector<KeyedServiceBaseFactory*> GetConstructionOrderForTesting() const {
    return ConstructionOrder();
  }

 protected:
  DependencyManager();
  virtual ~DependencyManager();

  // Lets every registered factory register its services' preferences in
  // `pref_registry`.
  void RegisterPrefsForServices(
      user_prefs::PrefRegistrySyncable* pref_registry);
  void CreateContextServices(void* context, bool is_testing_context);
  void DestroyContextServices(void* context);

 private:
  bool IsRegistered(const KeyedServiceBaseFactory* component) const;
  std::vector<KeyedServiceBaseFactory*> ConstructionOrder() const;

  std::vector<KeyedServiceBaseFactory*> components_;
  // (depended, dependee) pairs.
  std::vector<std::pair<KeyedServiceBaseFactory*, KeyedServiceBaseFactory*>>
      edges_;
  std::set<void*> dead_contexts_;
};

#endif  // COMPONENTS_KEYED_SERVICE_CORE_DEPENDENCY_MANAGER_H_
