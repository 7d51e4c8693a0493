// The support archive of a 50 MiB log folder (the live log and four backups of
// product log lines), as the browser makes it (staging copy, zip, clean-up),
// against the system's `zip -r -6` of the same folder as a whole process. A
// closing line gives the ratio (goal: at most 1.0x). On a busy machine run it
// with --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true;
// the ratio then uses medians.
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "base/files/file_path.h"
#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/logging.h"
#include "base/path_service.h"
#include "base/strings/stringprintf.h"
#include "bench/median_time_reporter.h"
#include "benchmark/benchmark.h"
#include "chrome/common/chrome_paths.h"
#include "zelk/support_archive.h"

// POSIX leaves this declaration to the program; BM_ZipProcessLevel6 hands it to the child so that
// zip gets the benchmark's own environment.
extern char** environ;

namespace {

constexpr size_t kLogSize = 10 * 1024 * 1024;
constexpr int kBackups = 4;

// Lines as the product writes them: the prefix, then an origin and a text
// with a few varying values.
std::string RealisticLog(std::mt19937& generator, size_t size) {
  // The index which picks from kMessages and kSources together, so entry n of one belongs with
  // entry n of the other, and both must keep six entries to match generator() % 6.
  static const char* const kMessages[] = {
      "zelk::Config::read_extension_data - Reading extension data: "
      "{\"connected\":%s,\"userIsConnecting\":false,\"accountName\":\"user%"
      "u\"}",
      "zelk::InternetBrowsingNavigationThrottle::WillStartRequest - "
      "Blocking navigation to https://site%u.example.com/path/%u",
      "zelk::InternetBlockedTabReloader::reload_blocked_tabs - Reloading %u "
      "blocked tab(s)",
      "AutoUpdateThread::SendUpgradeInfoIfExists - account report sent, "
      "bytes=%u",
      "zelk::ExtensionLogsFetcher - SW started, version_id=%u; injecting IDB "
      "read script",
      "zelk::Config::OnStorageChanged - key changed: userIsAuthenticating "
      "(subscribers: %u)",
  };
  static const char* const kSources[] = {
      "zelk/config.cc",
      "zelk/internet_browsing_navigation_throttle.cc",
      "zelk/internet_blocked_tab_reloader.cc",
      "zelk/auto_update_thread.cc",
      "zelk/extension_logs_reader.cc",
      "zelk/configuration_manager.cc"};
  static const char* const kSeverities[] = {"ZELK", "ZELK", "ZELK", "WARNING",
                                            "ERROR"};
  std::string log;
  log.reserve(size + 512);
  uint64_t micros = 0;
  while (log.size() < size) {
    micros += generator() % 50000;
    const auto which = static_cast<unsigned>(generator() % 6);
    const auto a = static_cast<unsigned>(generator() % 100000);
    const auto b = static_cast<unsigned>(generator() % 1000);
    // Entry 0 needs its own call because its first conversion is %s: an odd a gives true, an even
    // one false. The other formats get both a and b; those with one conversion ignore the second,
    // which printf allows.
    std::string text =
        which == 0
            ? base::StringPrintf(kMessages[0], a % 2 ? "true" : "false", b)
            : base::StringPrintf(kMessages[which], a, b);
    // The stamp is micros split into hours, minutes, seconds and the rest: 3,723,000,045 gives 1,
    // 2, 3 and 45, printed as 010203.000045.
    log += base::StringPrintf(
        "[%u:%u:1219/%02u%02u%02u.%06u:%s:%s:%u] %s\n",
        static_cast<unsigned>(4000 + generator() % 8),
        static_cast<unsigned>(4100 + generator() % 40),
        static_cast<unsigned>(micros / 3600000000ULL % 24),
        static_cast<unsigned>(micros / 60000000ULL % 60),
        static_cast<unsigned>(micros / 1000000ULL % 60),
        static_cast<unsigned>(micros % 1000000), kSeverities[generator() % 5],
        kSources[which], static_cast<unsigned>(40 + generator() % 400),
        text.c_str());
  }
  // The loop ends only once a line has reached or passed size; the cut makes the length exact, so
  // the last line may stop in the middle.
  log.resize(size);
  return log;
}

struct Fixture {
  base::ScopedTempDir dir;
  base::FilePath user_data;
  base::FilePath logs;
};

// Builds the folder on the first call and hands the same one to both benchmarks, so they compress
// identical bytes. The library may call a benchmark function several times to settle the iteration
// count, and the static spares those calls the 50 MiB of writing. Callers fetch it before the
// timing loop to keep the build unmeasured.
Fixture& GetFixture() {
  static Fixture* fixture = [] {
    auto* f = new Fixture;
    if (!f->dir.CreateUniqueTempDir()) {
      abort();
    }
    f->user_data = f->dir.GetPath().Append("user_data");
    f->logs = f->user_data.Append("logs");
    base::CreateDirectory(f->logs);
    std::mt19937 generator(2026);
    const base::FilePath live = f->logs.Append("zelk_browser.log");
    base::WriteFile(live, RealisticLog(generator, kLogSize));
    for (int n = 1; n <= kBackups; ++n) {
      base::WriteFile(live.AddExtension(base::StringPrintf(".%d", n)),
                      RealisticLog(generator, kLogSize));
    }
    base::WriteFile(f->logs.Append("zelk_browser.log.lock"), "");
    // Has to happen before the first collect_logs call: from here on a lookup of the user data
    // folder gives the fixture, not the user's own profile.
    base::PathService::Override(chrome::DIR_USER_DATA, f->user_data);
    return f;
  }();
  return *fixture;
}

void BM_SupportArchive(benchmark::State& state) {
  Fixture& fixture = GetFixture();
  int64_t archive_size = 0;
  for (auto _ : state) {
    const base::FilePath archive = zelk::collect_logs(std::nullopt);
    if (archive.empty()) {
      state.SkipWithError("no archive");
      break;
    }
    // The size query and the delete are timed here and in the zip case alike, so they weigh on
    // both sides of the ratio.
    base::GetFileSize(archive, &archive_size);
    base::DeleteFile(archive);
  }
  (void)fixture;
  state.counters["archive_MiB"] = static_cast<double>(archive_size) / (1 << 20);
}
// Wall time, because the CPU time of the benchmark's own thread would miss the work of a child
// process; both cases need the same clock for the ratio.
BENCHMARK(BM_SupportArchive)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ZipProcessLevel6(benchmark::State& state) {
  Fixture& fixture = GetFixture();
  // Lies beside user_data, not inside it, so the archive is never among the files being zipped.
  const std::string archive =
      fixture.dir.GetPath().Append("zip_r_6.zip").value();
  int64_t archive_size = 0;
  for (auto _ : state) {
    std::vector<std::string> args = {"zip", "-r", "-6", "-q", archive, "logs"};
    std::vector<char*> argv;
    for (std::string& arg : args) {
      argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child starts in user_data, so the relative name logs gives entries such as
    // logs/zelk_browser.log without the temporary path.
    posix_spawn_file_actions_addchdir_np(&actions,
                                         fixture.user_data.value().c_str());
    pid_t pid;
    int status = 0;
    // waitpid runs only after a successful spawn, since pid is not set otherwise. A status other
    // than 0, from a non-zero exit or a signal, counts as failure.
    if (posix_spawnp(&pid, "zip", &actions, nullptr, argv.data(), environ) !=
            0 ||
        waitpid(pid, &status, 0) != pid || status != 0) {
      state.SkipWithError("zip failed");
      posix_spawn_file_actions_destroy(&actions);
      break;
    }
    posix_spawn_file_actions_destroy(&actions);
    base::GetFileSize(base::FilePath(archive), &archive_size);
    // zip updates an archive that already exists, so a leftover file would give the next iteration
    // a different job.
    base::DeleteFile(base::FilePath(archive));
  }
  state.counters["archive_MiB"] = static_cast<double>(archive_size) / (1 << 20);
}
BENCHMARK(BM_ZipProcessLevel6)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
    return 1;
  }
  // The collection's own lines stay off the report.
  logging::SetMinLogLevel(logging::LOGGING_ERROR);
  zelk::bench::MedianTimeReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  const double archive = reporter.times["BM_SupportArchive"];
  const double zip = reporter.times["BM_ZipProcessLevel6"];
  // A case without a time, such as one filtered out, gives no ratio line. With 900 ms against 1000
  // ms it prints 0.900x.
  if (archive > 0 && zip > 0) {
    std::printf("support archive %.1f ms / zip -r -6 %.1f ms = %.3fx\n",
                archive, zip, archive / zip);
  }
  return 0;
}
