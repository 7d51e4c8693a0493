// Mirrors the platform's PrefValueMap: the flat map of preference name to value
// behind the in-memory stores. Setters report whether anything changed.
#ifndef COMPONENTS_PREFS_PREF_VALUE_MAP_H_
#define COMPONENTS_PREFS_PREF_VALUE_MAP_H_

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "base/values.h"

class PrefValueMap {
 public:
  PrefValueMap();
  PrefValueMap(const PrefValueMap&) = delete;
  PrefValueMap& operator=(const PrefValueMap&) = delete;
  ~PrefValueMap();

  bool GetValue(std::string_view key, const base::Value** value) const;
  bool GetValue(std::string_view key, base::Value** value);
  // True when the stored value changed.
  bool SetValue(std::string_view key, base::Value value);
  bool RemoveValue(std::string_view key);
  // Every value, as nested dictionaries split at the dots of the names.
  base::Value::Dict AsDict() const;

 private:
  std::map<std::string, base::Value, std::less<>> prefs_;
};

#endif  // COMPONENTS_PREFS_PREF_VALUE_MAP_H_
