/*
 * Passes the testing base two separate new stores, managed then user, and a syncable registry in
 * place of the simple one.
 */
#include "components/sync_preferences/testing_pref_service_syncable.h"

namespace sync_preferences {

TestingPrefServiceSyncable::TestingPrefServiceSyncable()
    : TestingPrefServiceBase(
          base::MakeRefCounted<TestingPrefStore>(),
          base::MakeRefCounted<TestingPrefStore>(),
          base::MakeRefCounted<user_prefs::PrefRegistrySyncable>()) {}

TestingPrefServiceSyncable::~TestingPrefServiceSyncable() = default;

}  // namespace sync_preferences
