// An update announcement from the companion to the UI thread: from the moment
// a ROUTER peer on loopback sends the BROADCAST frame to the moment
// AutoUpdateThread::SetUpdatePrefs stores its version on the UI thread (seen
// by a local-state observer, which runs inside that store). The UI thread is
// otherwise idle, waiting in its run loop. Reports the median and the 99th
// percentile of the iterations as counters (microseconds).

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "base/base_paths.h"
#include "base/files/scoped_temp_dir.h"
#include "base/functional/bind.h"
#include "base/location.h"
#include "base/logging.h"
#include "base/process/internal_linux.h"
#include "base/run_loop.h"
#include "base/strings/string_number_conversions.h"
#include "base/task/single_thread_task_runner.h"
#include "base/test/scoped_path_override.h"
#include "benchmark/benchmark.h"
#include "chrome/test/base/scoped_testing_local_state.h"
#include "chrome/test/base/testing_browser_process.h"
#include "components/prefs/pref_change_registrar.h"
#include "components/prefs/pref_service.h"
#include "content/public/test/browser_task_environment.h"
#include "control_channel/src/ipc_frame.h"
#include "control_channel/src/test/test_router_peer.h"
#include "zelk/auto_update_thread.h"
#include "zelk/pref_names.h"
#include "zelk/proto/control_messages.pb.h"

namespace {

using Clock = std::chrono::steady_clock;

void NoCleanup() {}

void BM_BroadcastToUiTask(benchmark::State& state) {
  // The library's lines go to standard output; keep them out of the report.
  fflush(stdout);
  const int saved_stdout = dup(STDOUT_FILENO);
  const int null_fd = open("/dev/null", O_WRONLY);
  dup2(null_fd, STDOUT_FILENO);
  logging::SetMinLogLevel(logging::LOGGING_FATAL);

  std::vector<double> micros;
  {
    content::BrowserTaskEnvironment task_environment;
    base::ScopedTempDir proc_dir;
    base::ScopedTempDir module_dir;
    CHECK(proc_dir.CreateUniqueTempDir());
    CHECK(module_dir.CreateUniqueTempDir());
    base::internal::ScopedProcRootForTesting proc_root(proc_dir.GetPath());
    base::ScopedPathOverride module_override(base::DIR_MODULE,
                                             module_dir.GetPath(), true, false);
    TestingBrowserProcess::CreateInstance();
    {
      ScopedTestingLocalState local_state(TestingBrowserProcess::GetGlobal());
      zelk::ipc::test::TestRouterPeer peer;
      AutoUpdateThread::SetServerNameForTesting(peer.server_name());
      AutoUpdateThread::SetIpcCleanupForTesting(&NoCleanup);
      auto thread = std::make_unique<AutoUpdateThread>();
      CHECK(thread->Start());
      thread->task_runner()->PostTask(
          FROM_HERE, base::BindOnce(&AutoUpdateThread::Initialize,
                                    base::Unretained(thread.get())));
      auto connect = peer.ReceiveOfType(zelk::ipc::MessageType::CONNECT);
      CHECK(connect);
      base::RunLoop().RunUntilIdle();

      PrefChangeRegistrar registrar;
      registrar.Init(local_state.Get());
      base::RepeatingClosure on_stored;
      registrar.Add(
          zelk::prefs::kUpdateVersion,
          base::BindRepeating([](base::RepeatingClosure* run) { run->Run(); },
                              &on_stored));

      int n = 0;
      for (auto _ : state) {
        ToBrowser message;
        message.mutable_upgrade_available()->set_version(
            "149.0." + base::NumberToString(++n));
        const std::string bytes = message.SerializeAsString();
        base::RunLoop run_loop;
        Clock::time_point stored;
        on_stored = base::BindRepeating(
            [](Clock::time_point* stored, base::RepeatingClosure quit) {
              *stored = Clock::now();
              quit.Run();
            },
            &stored, run_loop.QuitClosure());
        const Clock::time_point sent = Clock::now();
        peer.SendFrame(connect->identity,
                       static_cast<int32_t>(zelk::ipc::MessageType::BROADCAST),
                       bytes);
        run_loop.Run();
        micros.push_back(
            std::chrono::duration<double, std::micro>(stored - sent).count());
        // The bubble's task that follows, so the next frame finds the UI
        // thread idle again.
        base::RunLoop().RunUntilIdle();
      }
      on_stored = base::RepeatingClosure();
      thread.reset();
      AutoUpdateThread::SetServerNameForTesting(std::string());
    }
    TestingBrowserProcess::DeleteInstance();
  }

  fflush(stdout);
  dup2(saved_stdout, STDOUT_FILENO);
  close(saved_stdout);
  close(null_fd);

  std::sort(micros.begin(), micros.end());
  if (!micros.empty()) {
    state.counters["median_us"] = micros[micros.size() / 2];
    state.counters["p99_us"] =
        micros[std::min(micros.size() - 1, micros.size() * 99 / 100)];
  }
}
BENCHMARK(BM_BroadcastToUiTask)
    ->Iterations(2000)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
