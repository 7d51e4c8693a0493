#include "base/feature_list.h"

#include "base/metrics/histogram_functions.h"
#include "base/test/metrics/histogram_tester.h"
#include "base/test/scoped_feature_list.h"
#include "gtest/gtest.h"

namespace base {
namespace {

BASE_FEATURE(kOnByDefault, "TestOnByDefault", FEATURE_ENABLED_BY_DEFAULT);
BASE_FEATURE(kOffByDefault, "TestOffByDefault", FEATURE_DISABLED_BY_DEFAULT);

TEST(FeatureListTest, ScopedOverridesWinAndEndWithTheirScope) {
  EXPECT_TRUE(FeatureList::IsEnabled(kOnByDefault));
  EXPECT_FALSE(FeatureList::IsEnabled(kOffByDefault));
  {
    test::ScopedFeatureList outer;
    outer.InitWithFeatures({kOffByDefault}, {kOnByDefault});
    EXPECT_FALSE(FeatureList::IsEnabled(kOnByDefault));
    EXPECT_TRUE(FeatureList::IsEnabled(kOffByDefault));
    {
      test::ScopedFeatureList inner;
      inner.InitAndEnableFeature(kOnByDefault);
      EXPECT_TRUE(FeatureList::IsEnabled(kOnByDefault));
      EXPECT_TRUE(FeatureList::IsEnabled(kOffByDefault));
    }
    // The inner scope restores the outer one's overrides, not the defaults.
    EXPECT_FALSE(FeatureList::IsEnabled(kOnByDefault));
  }
  EXPECT_TRUE(FeatureList::IsEnabled(kOnByDefault));
  EXPECT_FALSE(FeatureList::IsEnabled(kOffByDefault));
}

TEST(HistogramTesterTest, CountsOnlySamplesRecordedSinceItWasMade) {
  UmaHistogramBoolean("Test.Boolean", true);
  HistogramTester histograms;
  EXPECT_EQ(histograms.GetTotalCount("Test.Boolean"), 0);
  UmaHistogramBoolean("Test.Boolean", false);
  UmaHistogramBoolean("Test.Boolean", false);
  EXPECT_EQ(histograms.GetBucketCount("Test.Boolean", 0), 2);
  EXPECT_EQ(histograms.GetBucketCount("Test.Boolean", 1), 0);
  histograms.ExpectUniqueSample("Test.Boolean", false, 2);
  EXPECT_EQ(histograms.GetTotalCount("Test.Other"), 0);
}

}  // namespace
}  // namespace base
