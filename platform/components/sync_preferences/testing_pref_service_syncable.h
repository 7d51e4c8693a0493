// Mirrors the platform's sync_preferences::TestingPrefServiceSyncable: the
// testing PrefService of a TestingProfile, over a profile registry
// (user_prefs::PrefRegistrySyncable). Same managed and user test layers as
// TestingPrefServiceSimple. Left out: the sync machinery of the platform's
// service.
#ifndef COMPONENTS_SYNC_PREFERENCES_TESTING_PREF_SERVICE_SYNCABLE_H_
#define COMPONENTS_SYNC_PREFERENCES_TESTING_PREF_SERVICE_SYNCABLE_H_

#include "components/pref_registry/pref_registry_syncable.h"
#include "components/prefs/testing_pref_service.h"

namespace sync_preferences {

class TestingPrefServiceSyncable
    : public TestingPrefServiceBase<user_prefs::PrefRegistrySyncable> {
 public:
  TestingPrefServiceSyncable();
  TestingPrefServiceSyncable(const TestingPrefServiceSyncable&) = delete;
  TestingPrefServiceSyncable& operator=(const TestingPrefServiceSyncable&) =
      delete;
  ~TestingPrefServiceSyncable() override;
};

}  // namespace sync_preferences

#endif  // COMPONENTS_SYNC_PREFERENCES_TESTING_PREF_SERVICE_SYNCABLE_H_
