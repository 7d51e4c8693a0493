/*
 * Keeps a map from preference name to default value and flags, filled by RegisterPreference() and
 * read by the lookups. Entries are never removed or replaced here, so a pointer to a default stays
 * valid as long as the registry.
 */
#include "components/prefs/pref_registry.h"

#include <utility>

#include "base/check.h"

PrefRegistry::PrefRegistry() = default;

PrefRegistry::~PrefRegistry() = default;

const base::Value* PrefRegistry::GetDefaultValue(std::string_view path) const {
  auto it = entries_.find(path);
  return it == entries_.end() ? nullptr : &it->second.default_value;
}

// An unregistered name gives the same result as one registered without flags; use IsRegistered()
// to tell them apart.
uint32_t PrefRegistry::GetRegistrationFlags(std::string_view path) const {
  auto it = entries_.find(path);
  return it == entries_.end() ? NO_REGISTRATION_FLAGS : it->second.flags;
}

bool PrefRegistry::IsRegistered(std::string_view path) const {
  return entries_.find(path) != entries_.end();
}

void PrefRegistry::RegisterPreference(std::string_view path,
                                      base::Value default_value,
                                      uint32_t flags) {
  CHECK(!path.empty()) << "Trying to register a pref without a name";
  // An empty value has no type that later reads and writes could be checked against.
  CHECK(!default_value.is_none())
      << "A pref needs a typed default value: " << path;
  CHECK(!IsRegistered(path))
      << "Trying to register a previously registered pref: " << path;
  entries_.emplace(std::string(path), Entry{std::move(default_value), flags});
}
