/*
 * Checks how a feature's state is resolved with no list, with overrides from both switch lists,
 * and with nested scoped lists. The tests share the process-wide instance, so each one either
 * restores what it removed or leaves that to a ScopedFeatureList.
 */
#include "base/feature_list.h"

#include <memory>
#include <string>
#include <utility>

#include "base/test/scoped_feature_list.h"
#include "gtest/gtest.h"

namespace base {
namespace {

BASE_FEATURE(kOnByDefault, "TestOnByDefault", FEATURE_ENABLED_BY_DEFAULT);
BASE_FEATURE(kOffByDefault, "TestOffByDefault", FEATURE_DISABLED_BY_DEFAULT);

TEST(FeatureListTest, DefaultStateWithoutAList) {
  std::unique_ptr<FeatureList> saved = FeatureList::ClearInstanceForTesting();
  EXPECT_TRUE(FeatureList::IsEnabled(kOnByDefault));
  EXPECT_FALSE(FeatureList::IsEnabled(kOffByDefault));
  FeatureList::RestoreInstanceForTesting(std::move(saved));
}

// In the fourth row the spaces are trimmed and the empty entry between the commas is dropped, so
// TestOffByDefault goes on, TestOnByDefault goes off, and the unknown names Other and Another
// change nothing.
TEST(FeatureListTest, SwitchListsOverrideDefaults) {
  struct Case {
    const char* enable;
    const char* disable;
    bool on_by_default;
    bool off_by_default;
  } cases[] = {
      {"", "", true, false},
      {"", "TestOnByDefault", false, false},
      {"TestOffByDefault", "", true, true},
      {" TestOffByDefault , Other", "Another,,TestOnByDefault ", false, true},
      // The enable list is read first and the first override wins.
      {"TestOnByDefault", "TestOnByDefault", true, false},
      // Names are matched whole and by case.
      {"", "testonbydefault,TestOnBy", true, false},
  };
  for (const Case& c : cases) {
    // Names the failing row by its two inputs, since every row runs the same two expectations.
    SCOPED_TRACE(std::string(c.enable) + " | " + c.disable);
    test::ScopedFeatureList features;
    features.InitFromCommandLine(c.enable, c.disable);
    EXPECT_EQ(FeatureList::IsEnabled(kOnByDefault), c.on_by_default);
    EXPECT_EQ(FeatureList::IsEnabled(kOffByDefault), c.off_by_default);
  }
}

TEST(FeatureListTest, ScopedListGivesTheProcessListBack) {
  test::ScopedFeatureList outer;
  outer.InitAndDisableFeature(kOnByDefault);
  {
    test::ScopedFeatureList inner;
    inner.InitAndEnableFeature(kOffByDefault);
    // The inner list does not inherit the outer one's override, so this feature is back at its
    // default.
    EXPECT_TRUE(FeatureList::IsEnabled(kOnByDefault));
    EXPECT_TRUE(FeatureList::IsEnabled(kOffByDefault));
  }
  EXPECT_FALSE(FeatureList::IsEnabled(kOnByDefault));
  EXPECT_FALSE(FeatureList::IsEnabled(kOffByDefault));
  outer.Reset();
  EXPECT_TRUE(FeatureList::IsEnabled(kOnByDefault));
}

}  // namespace
}  // namespace base
