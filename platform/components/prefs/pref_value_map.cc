/*
 * Stores preference values under their full dotted names and reports whether each write or removal
 * changed anything, so a caller can tell when there is something to announce.
 */
#include "components/prefs/pref_value_map.h"

#include <utility>

PrefValueMap::PrefValueMap() = default;

PrefValueMap::~PrefValueMap() = default;

bool PrefValueMap::GetValue(std::string_view key,
                            const base::Value** value) const {
  auto it = prefs_.find(key);
  if (it == prefs_.end()) {
    return false;
  }
  // A null `value` turns the call into a plain test for presence.
  if (value) {
    *value = &it->second;
  }
  return true;
}

// Edits made through this pointer bypass the comparison in SetValue().
bool PrefValueMap::GetValue(std::string_view key, base::Value** value) {
  auto it = prefs_.find(key);
  if (it == prefs_.end()) {
    return false;
  }
  if (value) {
    *value = &it->second;
  }
  return true;
}

bool PrefValueMap::SetValue(std::string_view key, base::Value value) {
  auto it = prefs_.find(key);
  if (it != prefs_.end()) {
    if (it->second == value) {
      return false;
    }
    it->second = std::move(value);
    return true;
  }
  prefs_.emplace(std::string(key), std::move(value));
  return true;
}

bool PrefValueMap::RemoveValue(std::string_view key) {
  auto it = prefs_.find(key);
  if (it == prefs_.end()) {
    return false;
  }
  prefs_.erase(it);
  return true;
}

base::Value::Dict PrefValueMap::AsDict() const {
  base::Value::Dict result;
  for (const auto& [key, value] : prefs_) {
    // A value 1 under "test.int" becomes {"test": {"int": 1}}.
    result.SetByDottedPath(key, value.Clone());
  }
  return result;
}
