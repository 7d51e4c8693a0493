// Mirrors the platform's base::HistogramTester: what histograms recorded since
// the tester was made (samples from before are subtracted). Left out: the
// gmock-style bucket matchers and the total-count listings.
#ifndef BASE_TEST_METRICS_HISTOGRAM_TESTER_H_
#define BASE_TEST_METRICS_HISTOGRAM_TESTER_H_

#include <map>
#include <string>
#include <string_view>

#include "base/metrics/statistics_recorder.h"

namespace base {

class HistogramTester {
 public:
  HistogramTester();
  HistogramTester(const HistogramTester&) = delete;
  HistogramTester& operator=(const HistogramTester&) = delete;
  ~HistogramTester();

  // Samples of `sample` recorded under `name` since construction.
  int GetBucketCount(std::string_view name, int sample) const;
  // All samples recorded under `name` since construction.
  int GetTotalCount(std::string_view name) const;
  // Fails the test unless exactly `count` samples were recorded under `name`
  // since construction, all of them `sample`.
  void ExpectUniqueSample(std::string_view name, int sample, int count) const;

 private:
  StatisticsRecorder::Samples SamplesSinceConstruction(
      std::string_view name) const;

  const std::map<std::string, StatisticsRecorder::Samples, std::less<>>
      baseline_;
};

}  // namespace base

#endif  // BASE_TEST_METRICS_HISTOGRAM_TESTER_H_
