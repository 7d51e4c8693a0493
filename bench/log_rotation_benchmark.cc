// The periodic rotation check while the log is small, next to a bare stat(2) of
// the same file: the check costs one file-status call, so the two should take
// about the same time.
#include <stdlib.h>
#include <sys/stat.h>

#include <string>

#include "base/files/file_path.h"
#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "benchmark/benchmark.h"
#include "zelk/log_rotator.h"

namespace {

// In a folder removed with everything in it when the benchmark exits.
base::FilePath SmallLog() {
  static base::ScopedTempDir dir;
  if (!dir.IsValid()) {
    if (!dir.CreateUniqueTempDir())
      abort();
    base::WriteFile(dir.GetPath().Append("zelk_browser.log"),
                    std::string(64 * 1024, 'x'));
  }
  return dir.GetPath().Append("zelk_browser.log");
}

void BM_RotateIfNeededSmallFile(benchmark::State& state) {
  zelk::LogRotator rotator(SmallLog());
  for (auto _ : state)
    rotator.RotateIfNeeded();
}
BENCHMARK(BM_RotateIfNeededSmallFile);

void BM_BareStat(benchmark::State& state) {
  const std::string path = SmallLog().value();
  for (auto _ : state) {
    struct stat info;
    benchmark::DoNotOptimize(stat(path.c_str(), &info));
  }
}
BENCHMARK(BM_BareStat);

}  // namespace

BENCHMARK_MAIN();
