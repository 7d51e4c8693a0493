/*
 * Keeps the graph of keyed-service factories and walks it to start and end the services of a
 * context. Factories enter through AddComponent, then AddEdge links them, and each walk computes
 * the order afresh from both lists. Contexts are known only by address, and an ended one stays
 * marked dead until MarkContextLive clears it.
 */
#include "components/keyed_service/core/dependency_manager.h"

#include <algorithm>
#include <string>

#include "base/check.h"
#include "components/keyed_service/core/keyed_service_base_factory.h"

DependencyManager::DependencyManager() = default;

DependencyManager::~DependencyManager() = default;

void DependencyManager::AddComponent(KeyedServiceBaseFactory* component) {
  CHECK(component);
  CHECK(!IsRegistered(component))
      << "Factory registered twice: " << component->name();
  components_.push_back(component);
}

// Drops the factory's edges as well, in either role, so that edges name registered factories only;
// ConstructionOrder relies on this.
void DependencyManager::RemoveComponent(KeyedServiceBaseFactory* component) {
  CHECK(IsRegistered(component)) << "Removing an unknown factory";
  std::erase(components_, component);
  std::erase_if(edges_, [component](const auto& edge) {
    return edge.first == component || edge.second == component;
  });
}

void DependencyManager::AddEdge(KeyedServiceBaseFactory* depended,
                                KeyedServiceBaseFactory* dependee) {
  CHECK(IsRegistered(depended)) << "Dependency on an unknown factory";
  CHECK(IsRegistered(dependee)) << "Dependency of an unknown factory";
  edges_.emplace_back(depended, dependee);
  // Finds a cycle at the edge that closes it rather than at some later context.
  ConstructionOrder();
}

bool DependencyManager::IsContextDead(void* context) const {
  return dead_contexts_.contains(context);
}

void DependencyManager::RegisterPrefsForServices(
    user_prefs::PrefRegistrySyncable* pref_registry) {
  for (KeyedServiceBaseFactory* factory : ConstructionOrder()) {
    factory->RegisterPrefs(pref_registry);
  }
}

void DependencyManager::CreateContextServices(void* context,
                                              bool is_testing_context) {
  // Comes before the loop because a factory may build its service there, and a dead mark left by
  // an earlier context at this address would prevent it.
  MarkContextLive(context);
  for (KeyedServiceBaseFactory* factory : ConstructionOrder()) {
    factory->ContextInitialized(context, is_testing_context);
  }
}

void DependencyManager::DestroyContextServices(void* context) {
  // Marked before the first shutdown, so that a service asking for another during the end cannot
  // cause a new build.
  dead_contexts_.insert(context);
  std::vector<KeyedServiceBaseFactory*> order = ConstructionOrder();
  std::reverse(order.begin(), order.end());
  // Every service is shut down before any is destroyed, so that Shutdown() may
  // still talk to the services it depends on.
  for (KeyedServiceBaseFactory* factory : order) {
    factory->ContextShutdown(context);
  }
  for (KeyedServiceBaseFactory* factory : order) {
    factory->ContextDestroyed(context);
  }
}

void DependencyManager::MarkContextLive(void* context) {
  dead_contexts_.erase(context);
}

bool DependencyManager::IsRegistered(
    const KeyedServiceBaseFactory* component) const {
  return std::find(components_.begin(), components_.end(), component) !=
         components_.end();
}

// Each round places the first registered factory whose dependencies are all placed, then scans
// again from the start. With Top, Middle, Bottom registered in that order, Top using Middle and
// Middle using Bottom, the rounds place Bottom, Middle, Top.
std::vector<KeyedServiceBaseFactory*> DependencyManager::ConstructionOrder()
    const {
  std::vector<KeyedServiceBaseFactory*> order;
  order.reserve(components_.size());
  std::vector<bool> placed(components_.size(), false);
  // The search always finds its factory, since edges name registered factories only; otherwise the
  // index would be past the end.
  auto is_placed = [&](const KeyedServiceBaseFactory* factory) {
    auto it = std::find(components_.begin(), components_.end(), factory);
    return placed[it - components_.begin()];
  };
  while (order.size() < components_.size()) {
    bool progress = false;
    for (size_t i = 0; i < components_.size(); ++i) {
      if (placed[i]) {
        continue;
      }
      bool ready =
          std::none_of(edges_.begin(), edges_.end(), [&](const auto& edge) {
            return edge.second == components_[i] && !is_placed(edge.first);
          });
      if (ready) {
        placed[i] = true;
        order.push_back(components_[i]);
        progress = true;
        break;
      }
    }
    // A round without progress means each remaining factory waits for another. The list can also
    // name factories that merely depend on the cycle.
    if (!progress) {
      std::string involved;
      for (size_t i = 0; i < components_.size(); ++i) {
        if (!placed[i]) {
          involved += std::string(" ") + components_[i]->name();
        }
      }
      CHECK(progress) << "Dependency cycle among keyed-service factories:"
                      << involved;
    }
  }
  return order;
}
