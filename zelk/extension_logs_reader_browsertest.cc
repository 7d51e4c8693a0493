// The extension-logs reader against the real engine: the product's read
// script runs in the built-in extension's own service worker in headless
// chromium, and the snapshot is the one the worker writes.
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "base/files/file_path.h"
#include "base/files/file_util.h"
#include "base/functional/bind.h"
#include "base/location.h"
#include "base/run_loop.h"
#include "base/task/sequenced_task_runner.h"
#include "base/time/time.h"
#include "base/values.h"
#include "chrome/browser/profiles/profile.h"
#include "content/browser/devtools_engine/devtools_engine_host.h"
#include "content/browser/devtools_engine/storage_partition_impl.h"
#include "content/public/browser/service_worker_context.h"
#include "content/public/browser/storage_partition.h"
#include "gtest/gtest.h"
#include "url/gurl.h"
#include "url/origin.h"
#include "zelk/extension_logs_reader.h"
#include "zelk/test/config_test_base.h"
#include "zelk/zelk_extension.h"

namespace zelk {
namespace {

constexpr char kDataAbsent[] =
    "zelk::ExtensionLogsFetcher - IDB read result status=complete "
    "data_present=0";

GURL Scope() {
  return GURL(std::string("chrome-extension://") + kZelkExtensionId + "/");
}

// Runs until `done` is true, looking every 20 ms (real time: the engine works
// in its own process).
void RunUntil(const std::function<bool()>& done) {
  while (!done()) {
    base::RunLoop run_loop;
    base::SequencedTaskRunner::GetCurrentDefault()->PostDelayedTask(
        FROM_HERE, run_loop.QuitClosure(), base::Milliseconds(20));
    run_loop.Run();
  }
}

class ExtensionLogsReaderEngineTest : public test::ConfigTestBase {
 protected:
  void SetUp() override {
    if (!base::PathExists(base::FilePath(
            content::DevToolsEngineHost::kDefaultEngineBinary))) {
      GTEST_SKIP() << content::DevToolsEngineHost::kDefaultEngineBinary
                   << " is missing: the engine's tests need Debian's chromium";
    }
    ConfigTestBase::SetUp();
    AddZelkExtension();
    RunUntilIdle();
    ASSERT_TRUE(GetConfig());
    auto* partition = dynamic_cast<content::StoragePartitionImpl*>(
        profile()->GetDefaultStoragePartition());
    ASSERT_TRUE(partition);
    // The worker's own files, as the browser's resource pack holds them.
    partition->RegisterExtension(kZelkExtensionId,
                                 base::FilePath(ZELK_EXTENSION_SOURCE_DIR));
    context_ = partition->GetServiceWorkerContext();
    profile_path_ = profile()->GetPath().value();
  }

  void TearDown() override {
    if (profile_path_.empty()) {
      return;
    }
    // The profile ends its partition and with it the engine.
    ConfigTestBase::TearDown();
    EXPECT_EQ(ProcessesMatching(profile_path_), 0)
        << "an engine outlived its profile";
  }

  // The number of processes whose command line holds `path`. The bracketed
  // first character keeps pgrep's own shell from matching.
  static int ProcessesMatching(const std::string& path) {
    const std::string command =
        "pgrep -f -c -- '[" + path.substr(0, 1) + "]" + path.substr(1) + "'";
    FILE* pipe = popen(command.c_str(), "r");
    int count = -1;
    if (pipe && fscanf(pipe, "%d", &count) != 1) {
      count = -1;
    }
    if (pipe) {
      pclose(pipe);
    }
    return count;
  }

  // Runs `body` (the inside of an async function) in the extension's worker
  // and gives the value it resolves with, or the text of what it threw.
  base::Value RunInWorker(const std::string& body) {
    std::optional<int64_t> version_id;
    context_->StartWorkerForScope(
        Scope(),
        blink::StorageKey::CreateFirstParty(url::Origin::Create(Scope())),
        base::BindOnce([](std::optional<int64_t>* out, int64_t id, int,
                          int) { *out = id; },
                       &version_id),
        base::BindOnce([](blink::ServiceWorkerStatusCode status) {
          ADD_FAILURE() << "worker start failed: " << static_cast<int>(status);
        }));
    RunUntil([&] { return version_id.has_value(); });
    std::optional<base::Value> started;
    context_->ExecuteScriptForTest(
        "self.__engineTest = {done: false}; (async () => {" + body +
            "})().then((value) => { self.__engineTest = {done: true, value}; "
            "}, (error) => { self.__engineTest = {done: true, error: "
            "String(error)}; }); true",
        *version_id,
        base::BindOnce(
            [](std::optional<base::Value>* out, base::Value value,
               const std::optional<std::string>& error) {
              EXPECT_FALSE(error) << *error;
              *out = std::move(value);
            },
            &started));
    RunUntil([&] { return started.has_value(); });
    for (;;) {
      std::optional<base::Value> state;
      context_->ExecuteScriptForTest(
          "self.__engineTest", *version_id,
          base::BindOnce(
              [](std::optional<base::Value>* out, base::Value value,
                 const std::optional<std::string>&) {
                *out = std::move(value);
              },
              &state));
      RunUntil([&] { return state.has_value(); });
      if (state->is_dict() &&
          state->GetDict().FindBool("done").value_or(false)) {
        if (const std::string* error = state->GetDict().FindString("error")) {
          return base::Value(*error);
        }
        const base::Value* value = state->GetDict().Find("value");
        return value ? value->Clone() : base::Value();
      }
    }
  }

  // The snapshot database's record, read without taking it.
  base::Value StoredRecord() {
    return RunInWorker(R"(
        const db = await new Promise((resolve, reject) => {
          const request = indexedDB.open('ZelkExtensionFullLogsSnapshot', 2);
          request.onupgradeneeded = () => {
            if (!request.result.objectStoreNames.contains('extensionLogs')) {
              request.result.createObjectStore('extensionLogs');
            }
          };
          request.onsuccess = () => resolve(request.result);
          request.onerror = () => reject(request.error);
        });
        const value = await new Promise((resolve, reject) => {
          const get = db.transaction('extensionLogs').objectStore(
              'extensionLogs').get('latest');
          get.onsuccess = () => resolve(get.result);
          get.onerror = () => reject(get.error);
        });
        db.close();
        return value === undefined ? 'absent' : value;)");
  }

  std::optional<base::Value> Fetch(std::function<void()> meanwhile = {}) {
    std::optional<std::optional<base::Value>> payload;
    ExtensionLogsFetcher::Begin(
        profile(),
        base::BindOnce(
            [](std::optional<std::optional<base::Value>>* out,
               std::optional<base::Value> value) { *out = std::move(value); },
            &payload));
    if (meanwhile) {
      meanwhile();
    }
    RunUntil([&] { return payload.has_value(); });
    return std::move(*payload);
  }

  content::ServiceWorkerContext* context_ = nullptr;
  std::string profile_path_;
};

TEST_F(ExtensionLogsReaderEngineTest, AStoredSnapshotIsReadAndTaken) {
  ASSERT_EQ(RunInWorker(R"(
      const db = await new Promise((resolve, reject) => {
        const request = indexedDB.open('ZelkExtensionFullLogsSnapshot', 2);
        request.onupgradeneeded = () =>
            request.result.createObjectStore('extensionLogs');
        request.onsuccess = () => resolve(request.result);
        request.onerror = () => reject(request.error);
      });
      await new Promise((resolve, reject) => {
        const transaction = db.transaction('extensionLogs', 'readwrite');
        transaction.objectStore('extensionLogs').put(
            {'stored.txt': 'before the fetch', 'state.json': {n: 1}}, 'latest');
        transaction.oncomplete = resolve;
        transaction.onerror = () => reject(transaction.error);
      });
      db.close();
      return 'stored';)"),
            base::Value("stored"));

  const std::optional<base::Value> payload = Fetch();

  ASSERT_TRUE(payload);
  EXPECT_EQ(*payload, base::Value(base::Value::Dict()
                                      .Set("stored.txt", "before the fetch")
                                      .Set("state.json",
                                           base::Value::Dict().Set("n", 1))));
  EXPECT_FALSE(log().Contains(kDataAbsent));
  EXPECT_EQ(StoredRecord(), base::Value("absent"));
}

TEST_F(ExtensionLogsReaderEngineTest,
       TheWorkersSnapshotArrivesThroughAContentChangeEveryTime) {
  // Twice in one session: the worker resets its request key each time.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    ASSERT_EQ(StoredRecord(), base::Value("absent"));
    log().Clear();
    const std::optional<base::Value> payload = Fetch([&] {
      // The first attempt finds nothing; only then does the extension hear
      // the request (the browser's storage is not the engine's: the request
      // is passed on as the shell's stand-in does).
      RunUntil([&] { return log().Contains(kDataAbsent); });
      RunInWorker("await chrome.storage.local.set({startFetchLogs: true});");
    });
    ASSERT_TRUE(payload);
    // The first attempt found nothing; the content change started the second.
    size_t attempts = 0;
    for (const std::string& message : log().Messages("ZELK")) {
      attempts +=
          message.find("starting IDB read attempt") != std::string::npos;
    }
    EXPECT_EQ(attempts, 2u);
    ASSERT_TRUE(payload->is_dict());
    const std::string* lines = payload->GetDict().FindString("extension.log");
    ASSERT_TRUE(lines);
    EXPECT_NE(lines->find("log snapshot requested"), std::string::npos);
    EXPECT_EQ(StoredRecord(), base::Value("absent"));
    EXPECT_EQ(RunInWorker("return (await chrome.storage.local.get("
                          "'startFetchLogs')).startFetchLogs;"),
              base::Value(false));
  }
}

}  // namespace
}  // namespace zelk
