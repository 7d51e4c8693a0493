// Mirrors the platform's PrefStore: one layer of preference values (managed,
// user...) keyed by preference name, with observers told about each key whose
// value changed. Reference counted, as in the platform: a store may be shared
// by the service and the code that feeds it (policy). Here the store keeps its
// observer list itself and tells them through NotifyPrefValueChanged(); stores
// live on the thread of their service.
#ifndef COMPONENTS_PREFS_PREF_STORE_H_
#define COMPONENTS_PREFS_PREF_STORE_H_

#include <string_view>
#include <vector>

#include "base/memory/ref_counted.h"
#include "base/values.h"

class PrefStore : public base::RefCounted<PrefStore> {
 public:
  class Observer {
   public:
    virtual void OnPrefValueChanged(std::string_view /*key*/) {}
    virtual void OnInitializationCompleted(bool /*succeeded*/) {}

   protected:
    virtual ~Observer() = default;
  };

  PrefStore();
  PrefStore(const PrefStore&) = delete;
  PrefStore& operator=(const PrefStore&) = delete;

  void AddObserver(Observer* observer);
  void RemoveObserver(Observer* observer);
  bool HasObservers() const { return !observers_.empty(); }

  virtual bool IsInitializationComplete() const;

  // Sets `*result` to the store's value of `key` (owned by the store) and
  // returns true when there is one.
  virtual bool GetValue(std::string_view key,
                        const base::Value** result) const = 0;
  // A copy of every value, as nested dictionaries split at the dots of the
  // names.
  virtual base::Value::Dict GetValues() const = 0;

 protected:
  friend class base::RefCounted<PrefStore>;
  virtual ~PrefStore();

  void NotifyPrefValueChanged(std::string_view key);
  void NotifyInitializationCompleted(bool succeeded);

 private:
  std::vector<Observer*> observers_;
};

#endif  // COMPONENTS_PREFS_PREF_STORE_H_
