/*
 * Records a boolean histogram sample as 1 for true, 0 for false.
 */
#include "base/metrics/histogram_functions.h"

#include "base/metrics/statistics_recorder.h"

namespace base {

void UmaHistogramBoolean(std::string_view name, bool sample) {
  StatisticsRecorder::Record(name, sample ? 1 : 0);
}

}  // namespace base
