// The configuration's two bulk paths against copying the same data once (the
// floor):
//  - OnStorageChanged with a batch of 1,000 changed keys and 100 subscribers
//  (one on each of 100 of
//    the keys), against one Clone() of the batch;
//  - the comparison of a read with the data held: a 10,000-key read that is
//  unmodified (deep
//    equality) and one that is all new (the change dictionary the first read
//    publishes), against one Clone() of the data set.
// The product logs one ZELK line per applied key. The batch runs twice: with
// the product's minimum (ZELK) into a log file, as in the browser, and with the
// minimum at WARNING, which leaves the work of the Config alone.
#include <memory>
#include <string>
#include <vector>

#include "base/callback_list.h"
#include "base/files/file_path.h"
#include "base/files/scoped_temp_dir.h"
#include "base/functional/bind.h"
#include "base/functional/callback_helpers.h"
#include "base/logging.h"
#include "base/strings/stringprintf.h"
#include "base/values.h"
#include "benchmark/benchmark.h"
#include "chrome/browser/extensions/chrome_extensions_browser_client.h"
#include "chrome/test/base/testing_profile.h"
#include "content/public/test/browser_task_environment.h"
#include "extensions/browser/api/storage/storage_area_namespace.h"
#include "extensions/browser/api/storage/storage_frontend.h"
#include "extensions/browser/extension_registry.h"
#include "extensions/common/extension.h"
#include "zelk/config.h"
#include "zelk/configuration_manager.h"

namespace {

constexpr int kBatchKeys = 1000;
constexpr int kSubscribers = 100;
constexpr int kDataSetKeys = 10000;

std::string Key(int i) {
  return base::StringPrintf("key%05d", i);
}

// A value shaped like the extension's: texts, flags and a small dictionary.
base::Value SampleValue(int i, int generation) {
  switch (i % 3) {
    case 0:
      return base::Value(
          base::StringPrintf("value %d of generation %d", i, generation));
    case 1:
      return base::Value((i + generation) % 2 == 0);
    default:
      return base::Value(
          base::Value::Dict()
              .Set("email", base::StringPrintf("user%d@example.com", i))
              .Set("lastSync", generation));
  }
}

base::Value::Dict DataSet(int keys, int generation) {
  base::Value::Dict data;
  for (int i = 0; i < keys; ++i) {
    data.Set(Key(i), SampleValue(i, generation));
  }
  return data;
}

// A browser with one profile whose Config holds `kBatchKeys` keys and listens
// to the storage.
class LoadedConfig {
 public:
  LoadedConfig() {
    extensions::ExtensionsBrowserClient::Set(&client_);
    profile_ = std::make_unique<TestingProfile>();
    base::Value::Dict manifest;
    manifest.Set("manifest_version", 3);
    manifest.Set("name", "Zelk");
    manifest.Set("version", "1.1.0.50");
    std::string error;
    extension_ = extensions::Extension::Create(
        base::FilePath("zelk_extension/extension"),
        extensions::mojom::ManifestLocation::kComponent, manifest,
        extensions::Extension::NO_FLAGS, zelk::kZelkExtensionId, &error);
    extensions::ExtensionRegistry* registry =
        extensions::ExtensionRegistry::Get(profile_.get());
    registry->AddEnabled(extension_);
    registry->TriggerOnLoaded(extension_.get());
    extensions::StorageFrontend::Get(profile_.get())
        ->Set(extension_, extensions::StorageAreaNamespace::kLocal,
              DataSet(kBatchKeys, 0), base::DoNothing());
    task_environment_.RunUntilIdle();
    config_ = zelk::ConfigurationManager::get_config(profile_.get());
    task_environment_.RunUntilIdle();
    CHECK(config_->is_listening());
  }
  ~LoadedConfig() {
    subscriptions_.clear();
    profile_.reset();
    task_environment_.RunUntilIdle();
    extensions::ExtensionsBrowserClient::Set(nullptr);
  }

  zelk::Config* config() { return config_; }
  void Subscribe(const std::string& key, int* calls) {
    subscriptions_.push_back(config_->subscribe_to_key(
        key, base::BindRepeating([](int* calls, const base::Value*,
                                    const base::Value*) { ++*calls; },
                                 calls)));
  }

 private:
  content::BrowserTaskEnvironment task_environment_;
  extensions::ChromeExtensionsBrowserClient client_;
  std::unique_ptr<TestingProfile> profile_;
  scoped_refptr<const extensions::Extension> extension_;
  zelk::Config* config_ = nullptr;
  std::vector<base::CallbackListSubscription> subscriptions_;
};

// The batch that changes every key from `generation` - 1 to `generation`.
base::Value ChangeBatch(int generation) {
  base::Value::Dict changes;
  for (int i = 0; i < kBatchKeys; ++i) {
    changes.Set(Key(i), base::Value::Dict()
                            .Set("oldValue", SampleValue(i, generation - 1))
                            .Set("newValue", SampleValue(i, generation)));
  }
  return base::Value(std::move(changes));
}

void SetLogging(bool product_log, const base::ScopedTempDir& dir) {
  logging::LoggingSettings settings;
  settings.logging_dest = logging::LOG_TO_FILE;
  settings.log_file_path = dir.GetPath().Append("zelk_browser.log").value();
  settings.delete_old = logging::DELETE_OLD_LOG_FILE;
  logging::InitLogging(settings);
  logging::SetMinLogLevel(product_log ? logging::LOGGING_ZELK
                                      : logging::LOGGING_WARNING);
}

void BM_OnStorageChanged(benchmark::State& state) {
  base::ScopedTempDir dir;
  CHECK(dir.CreateUniqueTempDir());
  SetLogging(/*product_log=*/false, dir);
  {
    LoadedConfig loaded;
    int calls = 0;
    for (int i = 0; i < kSubscribers; ++i) {
      loaded.Subscribe(Key(i * (kBatchKeys / kSubscribers)), &calls);
    }
    const base::Value batch = ChangeBatch(1);
    SetLogging(state.range(0) != 0, dir);
    for (auto _ : state) {
      loaded.config()->OnStorageChanged(
          zelk::kZelkExtensionId, extensions::StorageAreaNamespace::kLocal,
          batch);
    }
    CHECK_EQ(calls, kSubscribers * static_cast<int>(state.iterations()));
    SetLogging(/*product_log=*/false, dir);
  }
  logging::ResetLoggingForTesting();
  state.SetItemsProcessed(state.iterations() * kBatchKeys);
}
BENCHMARK(BM_OnStorageChanged)->ArgName("product_log")->Arg(0)->Arg(1);

void BM_CopyChangeBatch(benchmark::State& state) {
  const base::Value batch = ChangeBatch(1);
  for (auto _ : state) {
    base::Value copy = batch.Clone();
    benchmark::DoNotOptimize(copy);
  }
  state.SetItemsProcessed(state.iterations() * kBatchKeys);
}
BENCHMARK(BM_CopyChangeBatch);

void BM_ReadComparisonUnmodified(benchmark::State& state) {
  const base::Value::Dict held = DataSet(kDataSetKeys, 0);
  const base::Value::Dict read = DataSet(kDataSetKeys, 0);
  for (auto _ : state) {
    bool equal = held == read;
    benchmark::DoNotOptimize(equal);
  }
  state.SetItemsProcessed(state.iterations() * kDataSetKeys);
}
BENCHMARK(BM_ReadComparisonUnmodified);

void BM_ReadComparisonAllNew(benchmark::State& state) {
  const base::Value::Dict read = DataSet(kDataSetKeys, 0);
  for (auto _ : state) {
    // The read's dictionary is the Config's own, as the storage hands it over.
    state.PauseTiming();
    base::Value::Dict fresh = read.Clone();
    state.ResumeTiming();
    base::Value::Dict changes =
        zelk::internal::BuildExtensionDataChanges(nullptr, std::move(fresh));
    benchmark::DoNotOptimize(changes);
  }
  state.SetItemsProcessed(state.iterations() * kDataSetKeys);
}
BENCHMARK(BM_ReadComparisonAllNew);

void BM_ReadComparisonAllChanged(benchmark::State& state) {
  const base::Value::Dict data = DataSet(kDataSetKeys, 0);
  const base::Value::Dict read = DataSet(kDataSetKeys, 1);
  for (auto _ : state) {
    state.PauseTiming();
    base::Value::Dict held = data.Clone();
    base::Value::Dict fresh = read.Clone();
    state.ResumeTiming();
    // As the Config does: the comparison first, then the changes; the read and
    // the change dictionary end with the step.
    bool equal = held == fresh;
    benchmark::DoNotOptimize(equal);
    {
      base::Value::Dict changes =
          zelk::internal::BuildExtensionDataChanges(&held, std::move(fresh));
      benchmark::DoNotOptimize(changes);
    }
    // The data held lives on in the Config.
    state.PauseTiming();
    held.clear();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kDataSetKeys);
}
BENCHMARK(BM_ReadComparisonAllChanged);

void BM_CopyDataSet(benchmark::State& state) {
  const base::Value::Dict read = DataSet(kDataSetKeys, 0);
  for (auto _ : state) {
    base::Value::Dict copy = read.Clone();
    benchmark::DoNotOptimize(copy);
  }
  state.SetItemsProcessed(state.iterations() * kDataSetKeys);
}
BENCHMARK(BM_CopyDataSet);

}  // namespace

BENCHMARK_MAIN();
