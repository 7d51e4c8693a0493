/*
 * Exercises PrefService through a testing service whose user and managed layers the tests can fill
 * directly. The fixture registers one preference of each type used and counts the reported changes
 * of kInt, so the tests can check both the value read back and whether observers were told.
 * Between them the tests cover layer precedence, removal of default values, refused writes, typed
 * access, in-place updates and the fatal reads.
 */
#include "components/prefs/pref_service.h"

#include <string>
#include <vector>

#include "base/files/file_path.h"
#include "base/functional/bind.h"
#include "base/values.h"
#include "components/prefs/pref_change_registrar.h"
#include "components/prefs/scoped_user_pref_update.h"
#include "components/prefs/testing_pref_service.h"
#include "gtest/gtest.h"

namespace {

constexpr char kInt[] = "test.int";
constexpr char kDouble[] = "test.double";
constexpr char kPath[] = "test.path";
constexpr char kList[] = "test.list";
constexpr char kDict[] = "test.dict";
constexpr char kString[] = "test.string";

class PrefServiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The tests rely on these defaults: writing 1 to kInt, for example, counts as going back to
    // the default.
    prefs_.registry()->RegisterIntegerPref(kInt, 1);
    prefs_.registry()->RegisterDoublePref(kDouble, 0.5);
    prefs_.registry()->RegisterFilePathPref(kPath, base::FilePath("/default"));
    prefs_.registry()->RegisterListPref(kList);
    prefs_.registry()->RegisterDictionaryPref(kDict);
    prefs_.registry()->RegisterStringPref(kString, "default");
    registrar_.Init(&prefs_);
    // Unretained fits here because registrar_, which holds the callback, is a member of the same
    // fixture.
    registrar_.Add(kInt, base::BindRepeating(&PrefServiceTest::Changed,
                                             base::Unretained(this)));
  }

  void Changed() { ++changes_; }

  TestingPrefServiceSimple prefs_;
  // Declared after prefs_ so that it is destroyed first, while the service it was initialized with
  // still exists.
  PrefChangeRegistrar registrar_;
  int changes_ = 0;
};

TEST_F(PrefServiceTest, ManagedValueOverridesUserValueUntilRemoved) {
  prefs_.SetInteger(kInt, 2);
  prefs_.SetManagedPref(kInt, base::Value(3));
  // The pointer stays in use while the layers change below. A Preference holds just the service,
  // name and type, so its answers follow the current state.
  const PrefService::Preference* pref = prefs_.FindPreference(kInt);
  ASSERT_TRUE(pref);
  EXPECT_EQ(prefs_.GetInteger(kInt), 3);
  EXPECT_TRUE(pref->IsManaged());
  EXPECT_TRUE(prefs_.IsManagedPreference(kInt));
  EXPECT_FALSE(prefs_.IsUserModifiablePreference(kInt));
  EXPECT_FALSE(pref->IsDefaultValue());
  EXPECT_TRUE(pref->HasUserSetting());

  // A user change under a policy is kept and takes effect when the policy goes.
  prefs_.SetInteger(kInt, 4);
  EXPECT_EQ(prefs_.GetInteger(kInt), 3);
  prefs_.RemoveManagedPref(kInt);
  EXPECT_EQ(prefs_.GetInteger(kInt), 4);
  EXPECT_TRUE(pref->IsUserControlled());
  EXPECT_FALSE(prefs_.IsManagedPreference(kInt));
}

TEST_F(PrefServiceTest, ObserversHearOnlyOfEffectiveChanges) {
  struct Step {
    const char* what;
    // A plain function pointer, so the lambdas can't capture; they get the service as an argument
    // instead.
    void (*action)(TestingPrefServiceSimple*);
    int expected_changes;
  };
  // The steps share one service and their order matters, as each starts from the layers the
  // previous one left. For example, the user's 5 is written under a policy of 5, so removing the
  // policy leaves the effective value at 5 and reports nothing. After the policy of 6 and the
  // user's clear, removing the policy moves the value from 6 to the default 1, which is one
  // change.
  const Step kSteps[] = {
      {"user sets", [](TestingPrefServiceSimple* p) { p->SetInteger(kInt, 2); },
       1},
      {"user sets the same",
       [](TestingPrefServiceSimple* p) { p->SetInteger(kInt, 2); }, 0},
      {"policy sets another",
       [](TestingPrefServiceSimple* p) {
         p->SetManagedPref(kInt, base::Value(5));
       },
       1},
      {"user changes under policy",
       [](TestingPrefServiceSimple* p) { p->SetInteger(kInt, 5); }, 0},
      {"policy goes, equal user value shows",
       [](TestingPrefServiceSimple* p) { p->RemoveManagedPref(kInt); }, 0},
      {"policy sets again",
       [](TestingPrefServiceSimple* p) {
         p->SetManagedPref(kInt, base::Value(6));
       },
       1},
      {"user clears under policy",
       [](TestingPrefServiceSimple* p) { p->ClearPref(kInt); }, 0},
      {"policy goes, default shows",
       [](TestingPrefServiceSimple* p) { p->RemoveManagedPref(kInt); }, 1},
      {"user clears nothing",
       [](TestingPrefServiceSimple* p) { p->ClearPref(kInt); }, 0},
      {"policy sets the default",
       [](TestingPrefServiceSimple* p) {
         p->SetManagedPref(kInt, base::Value(1));
       },
       0},
      {"wrong type refused",
       [](TestingPrefServiceSimple* p) { p->SetString(kInt, "7"); }, 0},
  };
  for (const Step& step : kSteps) {
    SCOPED_TRACE(step.what);
    // Reset for each step, so expected_changes is that step's own count and not a running total.
    changes_ = 0;
    step.action(&prefs_);
    EXPECT_EQ(changes_, step.expected_changes);
  }
  // The policy's 1 is still set here, and the refused string left no trace.
  EXPECT_EQ(prefs_.GetInteger(kInt), 1);
}

TEST_F(PrefServiceTest, DefaultValuesAreNotStored) {
  prefs_.SetInteger(kInt, 9);
  EXPECT_TRUE(prefs_.HasPrefPath(kInt));
  prefs_.SetInteger(kInt, 1);
  EXPECT_FALSE(prefs_.HasPrefPath(kInt));
  EXPECT_EQ(prefs_.GetUserPref(kInt), nullptr);
  EXPECT_TRUE(prefs_.FindPreference(kInt)->IsDefaultValue());
  // One change from 1 to 9 and one from 9 back to 1; dropping the stored value still counts
  // because the effective value moved.
  EXPECT_EQ(changes_, 2);
}

TEST_F(PrefServiceTest, BadWritesAndStoredValuesOfAnotherTypeAreRefused) {
  prefs_.SetString(kInt, "not a number");
  prefs_.SetInteger("test.unregistered", 3);
  prefs_.ClearPref("test.unregistered");
  EXPECT_EQ(prefs_.GetInteger(kInt), 1);
  EXPECT_EQ(prefs_.FindPreference("test.unregistered"), nullptr);
  EXPECT_FALSE(prefs_.HasPrefPath("test.unregistered"));

  // What a damaged file or policy holds never changes a preference's type.
  prefs_.SetUserPref(kInt, base::Value("text"));
  // The integer in the managed layer is skipped for a string preference, so the default shows and
  // the preference doesn't count as managed.
  prefs_.SetManagedPref(kString, base::Value(12));
  EXPECT_EQ(prefs_.GetInteger(kInt), 1);
  EXPECT_EQ(prefs_.GetString(kString), "default");
  EXPECT_FALSE(prefs_.IsManagedPreference(kString));

  // JSON has one number type: an integer stands for a whole double.
  prefs_.SetUserPref(kDouble, base::Value(2));
  EXPECT_EQ(prefs_.GetDouble(kDouble), 2.0);
  // A write through the service accepts an integer for a double preference too, unlike the string
  // refused for kInt above.
  prefs_.SetInteger(kDouble, 3);
  EXPECT_EQ(prefs_.GetDouble(kDouble), 3.0);
}

TEST_F(PrefServiceTest, TypedAccessorsRoundTrip) {
  prefs_.SetFilePath(kPath, base::FilePath("/profiles/Work"));
  EXPECT_EQ(prefs_.GetFilePath(kPath), base::FilePath("/profiles/Work"));
  // A file path preference is held as a string value.
  EXPECT_EQ(prefs_.GetValue(kPath), base::Value("/profiles/Work"));
  prefs_.SetDouble(kDouble, 1.25);
  EXPECT_EQ(prefs_.GetDouble(kDouble), 1.25);
  base::Value::List list;
  list.Append("a");
  // SetList() takes over its argument, so a clone is passed and the original is kept for the
  // comparison.
  prefs_.SetList(kList, list.Clone());
  EXPECT_EQ(prefs_.GetList(kList), list);
  prefs_.SetValue(kString, base::Value("set"));
  prefs_.Set(kString, base::Value("again"));
  EXPECT_EQ(prefs_.GetString(kString), "again");
}

TEST_F(PrefServiceTest, ScopedUpdatesChangeInPlaceAndNotifyOnce) {
  int dict_changes = 0;
  registrar_.Add(
      kDict, base::BindRepeating([](int* count) { ++*count; }, &dict_changes));
  {
    // The inner scope matters: the change is reported when the update is destroyed, so two Set()
    // calls give one notification.
    ScopedDictPrefUpdate update(&prefs_, kDict);
    update->Set("a", 1);
    update->Set("b", "two");
  }
  EXPECT_EQ(dict_changes, 1);
  EXPECT_EQ(*prefs_.GetDict(kDict).FindInt("a"), 1);
  {
    ScopedDictPrefUpdate update(&prefs_, kDict);
    update->Set("a", 1);  // Unchanged.
  }
  EXPECT_EQ(dict_changes, 1);
  {
    // Emptied again: back to the default, so nothing is stored.
    ScopedDictPrefUpdate update(&prefs_, kDict);
    // kDict was registered without a default of its own, so an empty dictionary equals its
    // default.
    update->clear();
  }
  EXPECT_EQ(dict_changes, 2);
  EXPECT_FALSE(prefs_.HasPrefPath(kDict));

  {
    ScopedListPrefUpdate update(&prefs_, kList);
    update->Append("x");
  }
  {
    // This update starts from the stored list, not from the default, so the result is "x" followed
    // by "y".
    ScopedListPrefUpdate update(&prefs_, kList);
    update->Append("y");
  }
  ASSERT_EQ(prefs_.GetList(kList).size(), 2u);
  EXPECT_EQ(prefs_.GetList(kList)[1], base::Value("y"));
}

using PrefServiceDeathTest = PrefServiceTest;

TEST_F(PrefServiceDeathTest, ReadingAnUnregisteredPrefIsAProgrammingError) {
  // This style runs the test binary again for the child process instead of continuing from a bare
  // fork.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(prefs_.GetInteger("test.unregistered"),
               "Trying to read an unregistered pref: test.unregistered");
  // kInt is registered, so this read gets past the registration check and dies on the type check
  // instead.
  EXPECT_DEATH(prefs_.GetString(kInt), "registered as integer, read as string");
}

}  // namespace
