// A console reporter that also keeps each benchmark's time per iteration (in
// the benchmark's own unit): its one run, or the median over its repetitions,
// so a benchmark's main() can print a closing comparison of two of them.
#ifndef BENCH_MEDIAN_TIME_REPORTER_H_
#define BENCH_MEDIAN_TIME_REPORTER_H_

#include <map>
#include <set>
#include <string>
#include <vector>

#include "benchmark/benchmark.h"

namespace zelk::bench {

class MedianTimeReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median") {
        continue;
      }
      const bool median = run.run_type == Run::RT_Aggregate;
      const std::string name = run.run_name.function_name;
      if (median || !medians_.count(name)) {
        times[name] = run.GetAdjustedRealTime();
      }
      if (median) {
        medians_.insert(name);
      }
    }
  }

  // By the benchmark's function name.
  std::map<std::string, double> times;

 private:
  std::set<std::string> medians_;
};

}  // namespace zelk::bench

#endif  // BENCH_MEDIAN_TIME_REPORTER_H_
