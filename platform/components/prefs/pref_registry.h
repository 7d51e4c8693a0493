// Mirrors the platform's PrefRegistry: the registered preferences of one
// PrefService, each with its default value (which fixes its type) and
// registration flags. Registration happens before the service is built;
// registering a name twice is a programming error. Left out: the default
// store's observers, foreign-pref whitelisting and changing defaults after
// registration.
#ifndef COMPONENTS_PREFS_PREF_REGISTRY_H_
#define COMPONENTS_PREFS_PREF_REGISTRY_H_

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "base/memory/ref_counted.h"
#include "base/values.h"

class PrefRegistry : public base::RefCounted<PrefRegistry> {
 public:
  // Flags of a registration. Bits 0 to 7 belong to subclasses (for example the
  // syncable registry).
  enum PrefRegistrationFlags : uint32_t {
    NO_REGISTRATION_FLAGS = 0,
    // A change of the preference alone does not schedule a write of the store;
    // it is written with the next other change or commit.
    LOSSY_PREF = 1 << 8,
  };

  PrefRegistry();
  PrefRegistry(const PrefRegistry&) = delete;
  PrefRegistry& operator=(const PrefRegistry&) = delete;

  // The default value of `path`, or null when it is not registered.
  const base::Value* GetDefaultValue(std::string_view path) const;
  uint32_t GetRegistrationFlags(std::string_view path) const;
  bool IsRegistered(std::string_view path) const;

  void RegisterPreference(std::string_view path,
                          base::Value default_value,
                          uint32_t flags);

 protected:
  friend class base::RefCounted<PrefRegistry>;
  virtual ~PrefRegistry();

 private:
  struct Entry {
    base::Value default_value;
    uint32_t flags;
  };
  std::map<std::string, Entry, std::less<>> entries_;
};

#endif  // COMPONENTS_PREFS_PREF_REGISTRY_H_
