/*
 * Checks that a HistogramTester leaves out samples recorded before its construction, although the
 * recorder keeps them for the whole process.
 */
#include "base/metrics/histogram_functions.h"

#include "base/test/metrics/histogram_tester.h"
#include "gtest/gtest.h"

namespace base {
namespace {

TEST(HistogramTesterTest, CountsOnlySamplesRecordedSinceItWasMade) {
  // Comes before the tester on purpose: bucket 1 must still count 0 below.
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
