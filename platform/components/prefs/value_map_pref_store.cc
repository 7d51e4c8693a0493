/*
 * Keeps values in an in-memory map, with reads and writes going straight to it and the write flags
 * ignored. SetValue() and RemoveValue() notify observers only when the map reports a change. Edits
 * made in place through GetMutableValue() are announced by ReportValueChanged(), which notifies
 * without comparing anything.
 */
#include "components/prefs/value_map_pref_store.h"

#include <utility>

ValueMapPrefStore::ValueMapPrefStore() = default;

ValueMapPrefStore::~ValueMapPrefStore() = default;

bool ValueMapPrefStore::GetValue(std::string_view key,
                                 const base::Value** result) const {
  return prefs_.GetValue(key, result);
}

base::Value::Dict ValueMapPrefStore::GetValues() const {
  return prefs_.AsDict();
}

void ValueMapPrefStore::SetValue(std::string_view key,
                                 base::Value value,
                                 uint32_t /*flags*/) {
  if (prefs_.SetValue(key, std::move(value))) {
    NotifyPrefValueChanged(key);
  }
}

void ValueMapPrefStore::RemoveValue(std::string_view key, uint32_t /*flags*/) {
  if (prefs_.RemoveValue(key)) {
    NotifyPrefValueChanged(key);
  }
}

bool ValueMapPrefStore::GetMutableValue(std::string_view key,
                                        base::Value** result) {
  return prefs_.GetValue(key, result);
}

void ValueMapPrefStore::ReportValueChanged(std::string_view key,
                                           uint32_t /*flags*/) {
  NotifyPrefValueChanged(key);
}

// Drops the map's answer, so observers are not told even when the value differs.
void ValueMapPrefStore::SetValueSilently(std::string_view key,
                                         base::Value value,
                                         uint32_t /*flags*/) {
  prefs_.SetValue(key, std::move(value));
}
