// Mirrors the platform's TestingPrefServiceSimple: a PrefService over in-memory
// managed and user layers, with its own registry, for tests. SetManagedPref()
// stands for a policy: it overrides the user value and notifies observers as a
// managed change would. Left out: the recommended, extension and supervised
// layers of the platform's testing service.
#ifndef COMPONENTS_PREFS_TESTING_PREF_SERVICE_H_
#define COMPONENTS_PREFS_TESTING_PREF_SERVICE_H_

#include <string_view>

#include "base/memory/scoped_refptr.h"
#include "base/values.h"
#include "components/prefs/pref_registry_simple.h"
#include "components/prefs/pref_service.h"
#include "components/prefs/testing_pref_store.h"

// The testing service over a registry of type `ConstructionPrefRegistry`.
template <class ConstructionPrefRegistry>
class TestingPrefServiceBase : public PrefService {
 public:
  TestingPrefServiceBase(const TestingPrefServiceBase&) = delete;
  TestingPrefServiceBase& operator=(const TestingPrefServiceBase&) = delete;
  ~TestingPrefServiceBase() override = default;

  ConstructionPrefRegistry* registry() { return registry_.get(); }

  void SetManagedPref(std::string_view path, base::Value value) {
    managed_prefs_->SetValue(path, std::move(value),
                             WriteablePrefStore::DEFAULT_PREF_WRITE_FLAGS);
  }
  const base::Value* GetManagedPref(std::string_view path) const {
    const base::Value* value = nullptr;
    return managed_prefs_->GetValue(path, &value) ? value : nullptr;
  }
  void RemoveManagedPref(std::string_view path) {
    managed_prefs_->RemoveValue(path,
                                WriteablePrefStore::DEFAULT_PREF_WRITE_FLAGS);
  }

  // Writes the user layer directly, bypassing the service's type checks (to
  // fake stored data).
  void SetUserPref(std::string_view path, base::Value value) {
    user_prefs_->SetValue(path, std::move(value),
                          WriteablePrefStore::DEFAULT_PREF_WRITE_FLAGS);
  }
  const base::Value* GetUserPref(std::string_view path) const {
    const base::Value* value = nullptr;
    return user_prefs_->GetValue(path, &value) ? value : nullptr;
  }
  void RemoveUserPref(std::string_view path) {
    user_prefs_->RemoveValue(path,
                             WriteablePrefStore::DEFAULT_PREF_WRITE_FLAGS);
  }

  TestingPrefStore* user_prefs_store() { return user_prefs_.get(); }

 protected:
  TestingPrefServiceBase(scoped_refptr<TestingPrefStore> managed_prefs,
                         scoped_refptr<TestingPrefStore> user_prefs,
                         scoped_refptr<ConstructionPrefRegistry> registry)
      : PrefService(registry, user_prefs, managed_prefs),
        managed_prefs_(std::move(managed_prefs)),
        user_prefs_(std::move(user_prefs)),
        registry_(std::move(registry)) {}

 private:
  scoped_refptr<TestingPrefStore> managed_prefs_;
  scoped_refptr<TestingPrefStore> user_prefs_;
  scoped_refptr<ConstructionPrefRegistry> registry_;
};

class TestingPrefServiceSimple
    : public TestingPrefServiceBase<PrefRegistrySimple> {
 public:
  TestingPrefServiceSimple();
  TestingPrefServiceSimple(const TestingPrefServiceSimple&) = delete;
  TestingPrefServiceSimple& operator=(const TestingPrefServiceSimple&) = delete;
  ~TestingPrefServiceSimple() override;
};

#endif  // COMPONENTS_PREFS_TESTING_PREF_SERVICE_H_
