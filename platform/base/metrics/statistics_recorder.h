// Mirrors the part of the platform's base::StatisticsRecorder that tests read:
// how many samples of each value a histogram has recorded in this process.
// Any thread. Left out: histogram objects, snapshots and observers.
#ifndef BASE_METRICS_STATISTICS_RECORDER_H_
#define BASE_METRICS_STATISTICS_RECORDER_H_

#include <map>
#include <string>
#include <string_view>

namespace base {

class StatisticsRecorder {
 public:
  using Samples = std::map<int, int>;  // value -> count

  static void Record(std::string_view name, int sample);
  // Every sample recorded so far under `name` (empty when none).
  static Samples GetSamples(std::string_view name);
  // Every histogram's samples, by name.
  static std::map<std::string, Samples, std::less<>> GetAllSamples();
};

}  // namespace base

#endif  // BASE_METRICS_STATISTICS_RECORDER_H_
