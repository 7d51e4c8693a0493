// The extension-logs fetch with the engine already running: from
// ExtensionLogsFetcher::Begin to the payload, a snapshot stored in the
// worker's IndexedDB before each fetch (outside the timing), against one bare
// script round trip to the same worker (the floor of every step the fetch
// takes). The fetch's polls of the read script's result are 100 ms apart, so
// a fetch whose first poll finds the script pending takes at least that.
// Needs Debian's chromium; without it the benchmarks report an error.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "base/files/file_path.h"
#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/functional/bind.h"
#include "base/functional/callback_helpers.h"
#include "base/location.h"
#include "base/logging.h"
#include "base/run_loop.h"
#include "base/task/sequenced_task_runner.h"
#include "base/values.h"
#include "benchmark/benchmark.h"
#include "chrome/browser/extensions/chrome_extensions_browser_client.h"
#include "chrome/test/base/testing_profile.h"
#include "content/browser/devtools_engine/devtools_engine_host.h"
#include "content/browser/devtools_engine/storage_partition_impl.h"
#include "content/public/browser/service_worker_context.h"
#include "content/public/test/browser_task_environment.h"
#include "extensions/browser/extension_registry.h"
#include "extensions/common/extension.h"
#include "url/gurl.h"
#include "url/origin.h"
#include "zelk/configuration_manager.h"
#include "zelk/extension_logs_reader.h"
#include "zelk/zelk_extension.h"

namespace {

// The async function hands back a promise at once, so the script reports completion through a
// flag: cleared first, so an earlier store's true cannot count, and set only after the transaction
// has completed and the database is closed. The closing true gives the evaluation a plain value.
// The put uses the fixed key 'latest', so repeated stores replace one record. The raw string
// leaves \n for JavaScript to interpret, which makes 200 lines of 7 characters, 1,400 in all.
constexpr char kStoreSnapshot[] = R"(
    self.__benchStored = false;
    (async () => {
      const db = await new Promise((resolve, reject) => {
        const request = indexedDB.open('ZelkExtensionFullLogsSnapshot', 2);
        request.onupgradeneeded = () =>
            request.result.createObjectStore('extensionLogs');
        request.onsuccess = () => resolve(request.result);
        request.onerror = () => reject(request.error);
      });
      await new Promise((resolve) => {
        const transaction = db.transaction('extensionLogs', 'readwrite');
        transaction.objectStore('extensionLogs').put(
            {'extension.log': 'a line\n'.repeat(200)}, 'latest');
        transaction.oncomplete = resolve;
      });
      db.close();
      self.__benchStored = true;
    })();
    true)";

// Checks the condition between slices of about 1 ms of the run loop, so tasks posted to this
// sequence can make it true. There is no time limit: the condition must come true through such a
// task. If it holds at the start, no loop runs.
void RunUntil(const std::function<bool()>& done) {
  while (!done()) {
    base::RunLoop run_loop;
    base::SequencedTaskRunner::GetCurrentDefault()->PostDelayedTask(
        FROM_HERE, run_loop.QuitClosure(), base::Milliseconds(1));
    run_loop.Run();
  }
}

// A browser profile whose configuration exists and whose partition's engine
// runs the built-in extension's worker.
class RunningEngine {
 public:
  RunningEngine() {
    logging::SetMinLogLevel(logging::LOGGING_WARNING);
    extensions::ExtensionsBrowserClient::Set(&client_);
    CHECK(dir_.CreateUniqueTempDir());
    profile_ = TestingProfile::Builder().SetPath(dir_.GetPath()).Build();
    base::Value::Dict manifest;
    manifest.Set("manifest_version", 3);
    manifest.Set("name", "Zelk");
    manifest.Set("version", "1.1.0.50");
    std::string error;
    // The id is passed in explicitly, so the registry entry, the engine's registration and the
    // worker's scope below all agree on it.
    extension_ = extensions::Extension::Create(
        base::FilePath("zelk_extension/extension"),
        extensions::mojom::ManifestLocation::kComponent, manifest,
        extensions::Extension::NO_FLAGS, zelk::kZelkExtensionId, &error);
    extensions::ExtensionRegistry* registry =
        extensions::ExtensionRegistry::Get(profile_.get());
    registry->AddEnabled(extension_);
    registry->TriggerOnLoaded(extension_.get());
    task_environment_.RunUntilIdle();
    CHECK(zelk::ConfigurationManager::get_config(profile_.get()));
    // The cast is unchecked and relies on the default partition being this engine's own
    // implementation, the type that RegisterExtension is called on.
    auto* partition = static_cast<content::StoragePartitionImpl*>(
        profile_->GetDefaultStoragePartition());
    // Comes before the worker start, whose scope names this same id as its host.
    partition->RegisterExtension(zelk::kZelkExtensionId,
                                 base::FilePath(ZELK_EXTENSION_SOURCE_DIR));
    context_ = partition->GetServiceWorkerContext();
    const GURL scope(std::string("chrome-extension://") +
                     zelk::kZelkExtensionId + "/");
    context_->StartWorkerForScope(
        scope, blink::StorageKey::CreateFirstParty(url::Origin::Create(scope)),
        base::BindOnce([](std::optional<int64_t>* out, int64_t id, int,
                          int) { *out = id; },
                       &version_id_),
        base::BindOnce([](bool* failed,
                          blink::ServiceWorkerStatusCode) { *failed = true; },
                       &failed_));
    // Either callback can end the start, so the wait watches both results. After a failure
    // version_id_ stays empty and ok() returns false.
    RunUntil([&] { return version_id_.has_value() || failed_; });
  }
  // The profile goes first, while the task environment and the client still exist, then the tasks
  // its teardown posted are run. The global client pointer is cleared last, before the client_ it
  // points to is destroyed as a member.
  ~RunningEngine() {
    profile_.reset();
    task_environment_.RunUntilIdle();
    extensions::ExtensionsBrowserClient::Set(nullptr);
  }

  bool ok() const { return version_id_.has_value(); }
  Profile* profile() { return profile_.get(); }

  // Requires ok(), because the version id is dereferenced unchecked. The callback writes to locals
  // of this frame through raw pointers, which holds because the frame waits in the loop until the
  // callback quits it.
  base::Value Execute(const std::string& script) {
    std::optional<base::Value> result;
    base::RunLoop run_loop;
    context_->ExecuteScriptForTest(
        script, *version_id_,
        base::BindOnce(
            [](std::optional<base::Value>* out, base::OnceClosure quit,
               base::Value value, const std::optional<std::string>&) {
              *out = std::move(value);
              std::move(quit).Run();
            },
            &result, run_loop.QuitClosure()));
    run_loop.Run();
    return result ? std::move(*result) : base::Value();
  }

  void StoreSnapshot() {
    // This returns once the script has been evaluated, when the write may still be under way,
    // hence the polling of the flag. Any result other than the boolean true, such as false, means
    // another round trip.
    Execute(kStoreSnapshot);
    while (Execute("self.__benchStored") != base::Value(true)) {
    }
  }

 private:
  // Declared first and so destroyed last: the members below need its task runners until they are
  // gone.
  content::BrowserTaskEnvironment task_environment_;
  extensions::ChromeExtensionsBrowserClient client_;
  base::ScopedTempDir dir_;
  std::unique_ptr<TestingProfile> profile_;
  scoped_refptr<const extensions::Extension> extension_;
  // Borrowed from the profile's partition, so it must not be used once profile_ is reset.
  content::ServiceWorkerContext* context_ = nullptr;
  std::optional<int64_t> version_id_;
  bool failed_ = false;
};

// Built on the first call and shared by both benchmarks, so the worker starts once, outside the
// timed loops. No static destructor frees it, and no call may follow the delete in main.
RunningEngine* Engine() {
  static RunningEngine* engine = new RunningEngine();
  return engine;
}

void BM_FetchFromBeginToPayload(benchmark::State& state) {
  // The path test comes first and short-circuits, so without the binary this check does not
  // construct the engine.
  if (!base::PathExists(
          base::FilePath(content::DevToolsEngineHost::kDefaultEngineBinary)) ||
      !Engine()->ok()) {
    state.SkipWithError("the engine (Debian's chromium) does not run");
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    Engine()->StoreSnapshot();
    state.ResumeTiming();
    // Two levels keep two outcomes apart: an empty outer optional means the callback has not run,
    // an empty inner one that the fetch ended without a payload.
    std::optional<std::optional<base::Value>> payload;
    base::RunLoop run_loop;
    zelk::ExtensionLogsFetcher::Begin(
        Engine()->profile(),
        base::BindOnce(
            [](std::optional<std::optional<base::Value>>* out,
               base::OnceClosure quit, std::optional<base::Value> value) {
              *out = std::move(value);
              std::move(quit).Run();
            },
            &payload, run_loop.QuitClosure()));
    // If the callback has already run inside Begin, the quit is remembered and this returns at
    // once.
    run_loop.Run();
    if (!payload || !payload->has_value()) {
      state.SkipWithError("the fetch found no snapshot");
      return;
    }
  }
}
BENCHMARK(BM_FetchFromBeginToPayload)->Unit(benchmark::kMillisecond);

void BM_ScriptRoundTrip(benchmark::State& state) {
  if (!base::PathExists(
          base::FilePath(content::DevToolsEngineHost::kDefaultEngineBinary)) ||
      !Engine()->ok()) {
    state.SkipWithError("the engine (Debian's chromium) does not run");
    return;
  }
  for (auto _ : state) {
    // The script is a bare constant, so the time is that of the trip itself, including the run
    // loop Execute sets up for each call.
    benchmark::DoNotOptimize(Engine()->Execute("1"));
  }
}
BENCHMARK(BM_ScriptRoundTrip)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // Ends the engine before the process does.
  delete Engine();
  return 0;
}
