// Feeds arbitrary bytes, as the text of one broadcast frame, to the control
// thread's broadcast callback and runs what it posts to the UI thread: no
// crash, and local state ends up holding an announcement exactly when the
// bytes up to the first zero are a ToBrowser announcing a version, and then
// that version.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "base/base_paths.h"
#include "base/files/scoped_temp_dir.h"
#include "base/functional/bind.h"
#include "base/location.h"
#include "base/logging.h"
#include "base/process/internal_linux.h"
#include "base/task/single_thread_task_runner.h"
#include "base/test/scoped_path_override.h"
#include "chrome/test/base/scoped_testing_local_state.h"
#include "chrome/test/base/testing_browser_process.h"
#include "components/prefs/pref_service.h"
#include "content/public/test/browser_task_environment.h"
#include "google/protobuf/stubs/logging.h"
#include "zelk/auto_update_thread.h"
#include "zelk/pref_names.h"
#include "zelk/proto/control_messages.pb.h"

namespace {

void NoCleanup() {}

// A browser's UI thread and local state, and a control thread that has run
// Initialize (its client points at a server name nobody serves, and its
// companion check finds neither processes nor the file).
struct Environment {
  Environment() {
    logging::SetMinLogLevel(logging::LOGGING_FATAL);
    // The runtime's own line for each string that is no UTF-8.
    google::protobuf::SetLogHandler(nullptr);
    CHECK(proc_dir.CreateUniqueTempDir());
    CHECK(module_dir.CreateUniqueTempDir());
    proc_root = std::make_unique<base::internal::ScopedProcRootForTesting>(
        proc_dir.GetPath());
    module_override = std::make_unique<base::ScopedPathOverride>(
        base::DIR_MODULE, module_dir.GetPath(), /*is_absolute=*/true,
        /*create=*/false);
    TestingBrowserProcess::CreateInstance();
    local_state = std::make_unique<ScopedTestingLocalState>(
        TestingBrowserProcess::GetGlobal());
    AutoUpdateThread::SetServerNameForTesting("zelk_broadcast_fuzzer_nobody");
    AutoUpdateThread::SetIpcCleanupForTesting(&NoCleanup);
    thread = std::make_unique<AutoUpdateThread>();
    CHECK(thread->Start());
    thread->task_runner()->PostTask(
        FROM_HERE, base::BindOnce(&AutoUpdateThread::Initialize,
                                  base::Unretained(thread.get())));
    task_environment.RunUntilIdle();
  }

  content::BrowserTaskEnvironment task_environment;
  base::ScopedTempDir proc_dir;
  base::ScopedTempDir module_dir;
  std::unique_ptr<base::internal::ScopedProcRootForTesting> proc_root;
  std::unique_ptr<base::ScopedPathOverride> module_override;
  std::unique_ptr<ScopedTestingLocalState> local_state;
  std::unique_ptr<AutoUpdateThread> thread;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Environment* env = new Environment();
  PrefService* prefs = env->local_state->Get();
  prefs->ClearPref(zelk::prefs::kUpdateAvailable);
  prefs->ClearPref(zelk::prefs::kUpdateVersion);

  // The frame's text: the bytes and a terminating zero.
  const std::string text(reinterpret_cast<const char*>(data), size);
  AutoUpdateThread::OnBroadcastMessage(text.c_str(), env->thread.get());
  env->task_environment.RunUntilIdle();

  ToBrowser expected;
  const bool announced =
      expected.ParseFromArray(text.c_str(),
                              static_cast<int>(std::strlen(text.c_str()))) &&
      expected.has_upgrade_available();
  if (prefs->GetBoolean(zelk::prefs::kUpdateAvailable) != announced) {
    abort();
  }
  const std::string& stored = prefs->GetString(zelk::prefs::kUpdateVersion);
  if (stored !=
      (announced ? expected.upgrade_available().version() : std::string())) {
    abort();
  }
  return 0;
}
