/*
 * Builds the simple testing service from two separate new stores, managed first and user second,
 * and a new registry.
 */
#include "components/prefs/testing_pref_service.h"

TestingPrefServiceSimple::TestingPrefServiceSimple()
    : TestingPrefServiceBase(base::MakeRefCounted<TestingPrefStore>(),
                             base::MakeRefCounted<TestingPrefStore>(),
                             base::MakeRefCounted<PrefRegistrySimple>()) {}

TestingPrefServiceSimple::~TestingPrefServiceSimple() = default;
