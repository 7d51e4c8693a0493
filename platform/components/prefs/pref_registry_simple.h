// Mirrors the platform's PrefRegistrySimple: typed registration of preferences
// with their defaults. Left out: the 64-bit integer and time forms, which
// nothing here registers.
#ifndef COMPONENTS_PREFS_PREF_REGISTRY_SIMPLE_H_
#define COMPONENTS_PREFS_PREF_REGISTRY_SIMPLE_H_

#include <cstdint>
#include <string_view>

#include "base/files/file_path.h"
#include "base/values.h"
#include "components/prefs/pref_registry.h"

// Adds no state of its own: the methods differ only in the type of the default they pass to the
// base class. They share its rules, so an empty name, or one registered before under whatever
// type, fails a CHECK.
class PrefRegistrySimple : public PrefRegistry {
 public:
  PrefRegistrySimple();
  // Not copyable, like the base class; a registry is shared through scoped_refptr instead.
  PrefRegistrySimple(const PrefRegistrySimple&) = delete;
  PrefRegistrySimple& operator=(const PrefRegistrySimple&) = delete;

  // The flags are optional and default to none, here and in the other methods; pass LOSSY_PREF for
  // values that change often and may wait for another write.
  void RegisterBooleanPref(std::string_view path,
                           bool default_value,
                           uint32_t flags = NO_REGISTRATION_FLAGS);
  void RegisterIntegerPref(std::string_view path,
                           int default_value,
                           uint32_t flags = NO_REGISTRATION_FLAGS);
  void RegisterDoublePref(std::string_view path,
                          double default_value,
                          uint32_t flags = NO_REGISTRATION_FLAGS);
  void RegisterStringPref(std::string_view path,
                          std::string_view default_value,
                          uint32_t flags = NO_REGISTRATION_FLAGS);
  // Stored as the path's text.
  void RegisterFilePathPref(std::string_view path,
                            const base::FilePath& default_value,
                            uint32_t flags = NO_REGISTRATION_FLAGS);
  // Without a default the list starts empty; the overload below takes initial elements.
  void RegisterListPref(std::string_view path,
                        uint32_t flags = NO_REGISTRATION_FLAGS);
  void RegisterListPref(std::string_view path,
                        base::Value::List default_value,
                        uint32_t flags = NO_REGISTRATION_FLAGS);
  void RegisterDictionaryPref(std::string_view path,
                              uint32_t flags = NO_REGISTRATION_FLAGS);
  void RegisterDictionaryPref(std::string_view path,
                              base::Value::Dict default_value,
                              uint32_t flags = NO_REGISTRATION_FLAGS);

 protected:
  // Protected because the reference count decides when the registry dies. The count belongs to
  // PrefRegistry, whose virtual destructor leads here.
  ~PrefRegistrySimple() override;
};

#endif  // COMPONENTS_PREFS_PREF_REGISTRY_SIMPLE_H_
