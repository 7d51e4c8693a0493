// Mirrors the platform's user_prefs::PrefRegistrySyncable, the registry of
// profile preferences. The syncable flags are accepted and kept with the
// registration; this tree has no sync, so they change nothing. Left out: the
// per-type sync observers and the registry for off-the-record profiles.
#ifndef COMPONENTS_PREF_REGISTRY_PREF_REGISTRY_SYNCABLE_H_
#define COMPONENTS_PREF_REGISTRY_PREF_REGISTRY_SYNCABLE_H_

#include <cstdint>

#include "components/prefs/pref_registry_simple.h"

namespace user_prefs {

class PrefRegistrySyncable : public PrefRegistrySimple {
 public:
  // Bits 0 to 7 of the registration flags (the base registry's flags use the
  // higher ones).
  enum PrefRegistrationFlags : uint32_t {
    SYNCABLE_PREF = 1 << 0,
    SYNCABLE_PRIORITY_PREF = 1 << 1,
  };

  PrefRegistrySyncable();
  PrefRegistrySyncable(const PrefRegistrySyncable&) = delete;
  PrefRegistrySyncable& operator=(const PrefRegistrySyncable&) = delete;

 private:
  ~PrefRegistrySyncable() override;
};

}  // namespace user_prefs

#endif  // COMPONENTS_PREF_REGISTRY_PREF_REGISTRY_SYNCABLE_H_
