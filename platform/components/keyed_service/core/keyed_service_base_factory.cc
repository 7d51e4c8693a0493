/*
 * Ties a factory's lifetime to its place in the dependency manager's graph and decides what
 * happens when a context starts. The manager must outlive the factory, whose destructor still
 * calls it.
 */
#include "components/keyed_service/core/keyed_service_base_factory.h"

#include "base/check.h"
#include "components/keyed_service/core/dependency_manager.h"

KeyedServiceBaseFactory::KeyedServiceBaseFactory(const char* service_name,
                                                 DependencyManager* manager)
    : dependency_manager_(manager), service_name_(service_name) {
  // Both members are already set here, so AddComponent can use name() in its failure message. The
  // name is kept as a pointer, so its string must outlive the factory.
  CHECK(manager);
  dependency_manager_->AddComponent(this);
}

KeyedServiceBaseFactory::~KeyedServiceBaseFactory() {
  dependency_manager_->RemoveComponent(this);
}

void KeyedServiceBaseFactory::DependsOn(KeyedServiceBaseFactory* rhs) {
  CHECK(rhs);
  CHECK_NE(rhs, this) << "A factory cannot depend on itself: " << service_name_;
  CHECK_EQ(rhs->dependency_manager_, dependency_manager_)
      << "Factories of different dependency managers: " << service_name_
      << " and " << rhs->service_name_;
  // The arguments swap roles: `rhs` is the one depended on.
  dependency_manager_->AddEdge(rhs, this);
}

void KeyedServiceBaseFactory::ContextInitialized(void* context,
                                                 bool is_testing_context) {
  // Checked first, so a null-while-testing factory that also builds with the context builds
  // nothing in a testing context.
  if (is_testing_context && ServiceIsNULLWhileTesting() &&
      !HasTestingFactory(context)) {
    SetEmptyTestingFactory(context);
  } else if (ServiceIsCreatedWithContext()) {
    CreateServiceNow(context);
  }
}

void KeyedServiceBaseFactory::ContextDestroyed(void* /*context*/) {}
