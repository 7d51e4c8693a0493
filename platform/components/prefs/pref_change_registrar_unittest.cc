/*
 * Checks the registrar against a testing service with a user and a managed layer. Callbacks append
 * the preference name to a shared list, so the tests can see which calls came and in what order.
 */
#include "components/prefs/pref_change_registrar.h"

#include <string>
#include <vector>

#include "base/functional/bind.h"
#include "base/values.h"
#include "components/prefs/testing_pref_service.h"
#include "gmock/gmock.h"
#include "gtest/gtest.h"

namespace {

using ::testing::ElementsAre;

constexpr char kFirst[] = "registrar.first";
constexpr char kSecond[] = "registrar.second";

class PrefChangeRegistrarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    prefs_.registry()->RegisterBooleanPref(kFirst, false);
    prefs_.registry()->RegisterStringPref(kSecond, "");
  }

  // The callback holds a plain pointer to the fixture's list, so it may not be run after the
  // fixture is gone.
  PrefChangeRegistrar::NamedChangeCallback Record() {
    return base::BindRepeating(
        [](std::vector<std::string>* seen, const std::string& name) {
          seen->push_back(name);
        },
        &seen_);
  }

  TestingPrefServiceSimple prefs_;
  std::vector<std::string> seen_;
};

TEST_F(PrefChangeRegistrarTest, CallsBackForEachObservedPrefUntilRemoved) {
  PrefChangeRegistrar registrar;
  registrar.Init(&prefs_);
  registrar.Add(kFirst, Record());
  registrar.Add(kSecond, Record());
  EXPECT_TRUE(registrar.IsObserved(kFirst));

  prefs_.SetBoolean(kFirst, true);
  // A change in the managed layer must reach the observer just like the user change above.
  prefs_.SetManagedPref(kSecond, base::Value("policy"));
  EXPECT_THAT(seen_, ElementsAre(kFirst, kSecond));

  registrar.Remove(kFirst);
  // This does change the effective value from true to false, so only the removal explains the
  // missing call.
  prefs_.SetBoolean(kFirst, false);
  EXPECT_EQ(seen_.size(), 2u);

  registrar.RemoveAll();
  EXPECT_TRUE(registrar.IsEmpty());
  prefs_.RemoveManagedPref(kSecond);
  EXPECT_EQ(seen_.size(), 2u);
}

TEST_F(PrefChangeRegistrarTest, EndsWithTheRegistrarAndSurvivesSelfRemoval) {
  {
    PrefChangeRegistrar registrar;
    registrar.Init(&prefs_);
    registrar.Add(kFirst, Record());
  }
  // The registrar's destructor must have removed the observation.
  prefs_.SetBoolean(kFirst, true);
  EXPECT_TRUE(seen_.empty());

  PrefChangeRegistrar registrar;
  PrefChangeRegistrar other;
  registrar.Init(&prefs_);
  other.Init(&prefs_);
  int other_calls = 0;
  // The first observer ends both observations while being told; the second is
  // not called.
  registrar.Add(kFirst,
                base::BindRepeating(
                    [](PrefChangeRegistrar* self, PrefChangeRegistrar* other) {
                      self->RemoveAll();
                      other->RemoveAll();
                    },
                    &registrar, &other));
  // Added second, so it would be told second; the service has to notice that it was removed in the
  // meantime.
  other.Add(kFirst,
            base::BindRepeating([](int* calls) { ++*calls; }, &other_calls));
  // The value is still true from the first part, which makes this a real change that triggers
  // notification.
  prefs_.SetBoolean(kFirst, false);
  EXPECT_EQ(other_calls, 0);
  EXPECT_TRUE(registrar.IsEmpty());
}

}  // namespace
