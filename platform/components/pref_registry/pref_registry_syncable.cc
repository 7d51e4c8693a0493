/*
 * Defines the syncable registry's constructor and private destructor, both defaulted.
 */
#include "components/pref_registry/pref_registry_syncable.h"

namespace user_prefs {

PrefRegistrySyncable::PrefRegistrySyncable() = default;

PrefRegistrySyncable::~PrefRegistrySyncable() = default;

}  // namespace user_prefs
