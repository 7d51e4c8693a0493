/*
 * Measures what a histogram gained during a test by comparing two snapshots of the process-wide
 * recorder. The constructor copies all samples into a baseline, and each query reads the recorder
 * again and subtracts that baseline, so a tester must exist before the code under test records
 * anything.
 */
#include "base/test/metrics/histogram_tester.h"

#include "gtest/gtest.h"

namespace base {

HistogramTester::HistogramTester()
    : baseline_(StatisticsRecorder::GetAllSamples()) {}

HistogramTester::~HistogramTester() = default;

StatisticsRecorder::Samples HistogramTester::SamplesSinceConstruction(
    std::string_view name) const {
  StatisticsRecorder::Samples samples = StatisticsRecorder::GetSamples(name);
  const auto before = baseline_.find(name);
  // With 3 samples of a value before and 5 now, 2 remain. A histogram unknown at construction has
  // no baseline and counts in full.
  if (before != baseline_.end()) {
    for (const auto& [sample, count] : before->second) {
      samples[sample] -= count;
    }
  }
  // Unchanged values end at zero and are dropped.
  std::erase_if(samples, [](const auto& entry) { return entry.second == 0; });
  return samples;
}

int HistogramTester::GetBucketCount(std::string_view name, int sample) const {
  const StatisticsRecorder::Samples samples = SamplesSinceConstruction(name);
  const auto it = samples.find(sample);
  return it == samples.end() ? 0 : it->second;
}

int HistogramTester::GetTotalCount(std::string_view name) const {
  int total = 0;
  for (const auto& [sample, count] : SamplesSinceConstruction(name)) {
    total += count;
  }
  return total;
}

void HistogramTester::ExpectUniqueSample(std::string_view name,
                                         int sample,
                                         int count) const {
  // The bucket check alone would miss samples of other values; the total rules them out.
  EXPECT_EQ(GetBucketCount(name, sample), count)
      << "samples of " << sample << " in " << name;
  EXPECT_EQ(GetTotalCount(name), count) << "samples in " << name;
}

}  // namespace base
