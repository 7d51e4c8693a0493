/*
 * Counts samples per value under each histogram name, in one process-wide map guarded by a single
 * lock. Both readers return copies made under that lock, so callers can walk them while other
 * threads record.
 */
#include "base/metrics/statistics_recorder.h"

#include "base/no_destructor.h"
#include "base/synchronization/lock.h"

namespace base {
namespace {

struct Histograms {
  Lock lock;
  // The transparent std::less<> lets find() take a string_view without building a string.
  std::map<std::string, StatisticsRecorder::Samples, std::less<>> samples;
};

Histograms& GetHistograms() {
  static NoDestructor<Histograms> histograms;
  return *histograms;
}

}  // namespace

// static
void StatisticsRecorder::Record(std::string_view name, int sample) {
  Histograms& histograms = GetHistograms();
  AutoLock lock(histograms.lock);
  auto it = histograms.samples.find(name);
  if (it == histograms.samples.end()) {
    it = histograms.samples.emplace(std::string(name), Samples()).first;
  }
  // A new value starts at 0, so samples 1, 0, 1 leave {0: 1, 1: 2}.
  ++it->second[sample];
}

// static
StatisticsRecorder::Samples StatisticsRecorder::GetSamples(
    std::string_view name) {
  Histograms& histograms = GetHistograms();
  AutoLock lock(histograms.lock);
  const auto it = histograms.samples.find(name);
  return it == histograms.samples.end() ? Samples() : it->second;
}

// static
std::map<std::string, StatisticsRecorder::Samples, std::less<>>
StatisticsRecorder::GetAllSamples() {
  Histograms& histograms = GetHistograms();
  AutoLock lock(histograms.lock);
  return histograms.samples;
}

}  // namespace base
