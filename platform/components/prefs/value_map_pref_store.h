// Mirrors the platform's ValueMapPrefStore: an in-memory WriteablePrefStore.
// Given to a PrefService as its managed layer, it is the production way to
// impose values (the policy layer): what is set here overrides the user's
// values and the defaults, and the service's observers hear of each effective
// change.
#ifndef COMPONENTS_PREFS_VALUE_MAP_PREF_STORE_H_
#define COMPONENTS_PREFS_VALUE_MAP_PREF_STORE_H_

#include <cstdint>
#include <string_view>

#include "base/values.h"
#include "components/prefs/pref_value_map.h"
#include "components/prefs/writeable_pref_store.h"

class ValueMapPrefStore : public WriteablePrefStore {
 public:
  ValueMapPrefStore();

  // PrefStore:
  bool GetValue(std::string_view key,
                const base::Value** result) const override;
  base::Value::Dict GetValues() const override;

  // WriteablePrefStore:
  void SetValue(std::string_view key,
                base::Value value,
                uint32_t flags) override;
  void RemoveValue(std::string_view key, uint32_t flags) override;
  bool GetMutableValue(std::string_view key, base::Value** result) override;
  void ReportValueChanged(std::string_view key, uint32_t flags) override;
  void SetValueSilently(std::string_view key,
                        base::Value value,
                        uint32_t flags) override;

 protected:
  ~ValueMapPrefStore() override;

 private:
  PrefValueMap prefs_;
};

#endif  // COMPONENTS_PREFS_VALUE_MAP_PREF_STORE_H_
