// Mirrors the platform's base/metrics/histogram_functions.h: recording one
// sample of a named histogram. Samples are kept in memory for the process
// (base::StatisticsRecorder's part here), where base::HistogramTester reads
// them; left out: uploading, persistence, bucketing beyond exact values, and
// every histogram kind but the boolean one.
#ifndef BASE_METRICS_HISTOGRAM_FUNCTIONS_H_
#define BASE_METRICS_HISTOGRAM_FUNCTIONS_H_

#include <string_view>

namespace base {

void UmaHistogramBoolean(std::string_view name, bool sample);

}  // namespace base

#endif  // BASE_METRICS_HISTOGRAM_FUNCTIONS_H_
