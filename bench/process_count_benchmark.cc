// Looking for the companion: counting the current user's "browser-control"
// processes over /proc in this process (base::GetProcessCount, what the
// watchdog does every 5 minutes) against running
// `pgrep -u <euid> -x browser-control` as a whole process (spawned, run and
// waited for, its output to /dev/null), in one run. Three idle programs named
// "browser-control" run meanwhile, so both find something (and the count
// fails the run when it does not see them). A closing line
// gives the ratio of the in-process count to the whole process (goal: well
// under 1). On a busy machine run it with --benchmark_repetitions=9
// --benchmark_enable_random_interleaving=true; the ratio then takes the
// medians.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "base/check.h"
#include "base/command_line.h"
#include "base/files/file_path.h"
#include "base/files/file_util.h"
#include "base/files/scoped_file.h"
#include "base/files/scoped_temp_dir.h"
#include "base/process/launch.h"
#include "base/process/process.h"
#include "base/process/process_iterator.h"
#include "base/strings/string_number_conversions.h"
#include "bench/median_time_reporter.h"
#include "benchmark/benchmark.h"

namespace {

constexpr char kCompanion[] = "browser-control";
constexpr int kCompanions = 3;

base::CommandLine PgrepCommandLine() {
  base::CommandLine cmdline(base::FilePath("/usr/bin/pgrep"));
  cmdline.AppendArg("-u");
  cmdline.AppendArg(base::NumberToString(::geteuid()));
  cmdline.AppendArg("-x");
  cmdline.AppendArg(kCompanion);
  return cmdline;
}

void BM_GetProcessCount(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(base::GetProcessCount(kCompanion, nullptr));
  }
}
BENCHMARK(BM_GetProcessCount)->Unit(benchmark::kMicrosecond);

void BM_PgrepProcess(benchmark::State& state) {
  base::ScopedFD null(::open("/dev/null", O_WRONLY | O_CLOEXEC));
  CHECK(null.is_valid());
  base::LaunchOptions options;
  options.fds_to_remap.emplace_back(null.get(), STDOUT_FILENO);
  const base::CommandLine cmdline = PgrepCommandLine();
  for (auto _ : state) {
    base::Process pgrep = base::LaunchProcess(cmdline, options);
    int exit_code = -1;
    CHECK(pgrep.IsValid() && pgrep.WaitForExit(&exit_code) && exit_code == 0);
  }
}
BENCHMARK(BM_PgrepProcess)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
    return 1;
  }
  // Idle programs of the companion's name: copies of sleep, since a link
  // would run under its target's name.
  base::ScopedTempDir dir;
  CHECK(dir.CreateUniqueTempDir());
  const base::FilePath program = dir.GetPath().Append(kCompanion);
  CHECK(base::CopyFile(base::FilePath("/bin/sleep"), program));
  CHECK(::chmod(program.value().c_str(), 0700) == 0);
  std::vector<base::Process> companions;
  for (int i = 0; i < kCompanions; ++i) {
    companions.push_back(
        base::LaunchProcess({program.value(), "600"}, base::LaunchOptions()));
    CHECK(companions.back().IsValid());
  }
  // The count must see them before its time means anything; other programs
  // of that name of this user (a companion that runs anyway) count too.
  int found = 0;
  for (int tries = 0; tries < 1000 && found < kCompanions; ++tries) {
    found = base::GetProcessCount(kCompanion, nullptr);
  }
  std::printf("browser-control processes of this user: %d\n", found);

  zelk::bench::MedianTimeReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  for (base::Process& companion : companions) {
    companion.Terminate(0, /*wait=*/true);
  }
  const double in_process = reporter.times["BM_GetProcessCount"];
  const double whole = reporter.times["BM_PgrepProcess"];
  if (in_process > 0 && whole > 0) {
    std::printf(
        "in-process count %.1f us / pgrep as a process %.1f us = %.3fx\n",
        in_process, whole, in_process / whole);
  }
  return found >= kCompanions ? 0 : 1;
}
