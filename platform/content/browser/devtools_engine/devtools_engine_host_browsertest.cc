// The stand-in's service-worker context and IndexedDB control against the
// real engine: Debian's headless chromium with the built-in extension's
// folder. One engine serves the suite's shared cases; the cases that end an
// engine make their own.
#include "content/browser/devtools_engine/devtools_engine_host.h"

#include <signal.h>
#include <sys/types.h>

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/files/file_path.h"
#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/functional/bind.h"
#include "base/run_loop.h"
#include "base/strings/utf_string_conversions.h"
#include "base/test/task_environment.h"
#include "base/values.h"
#include "components/services/storage/public/mojom/indexed_db_control.h"
#include "gtest/gtest.h"
#include "mojo/public/cpp/bindings/receiver.h"
#include "url/gurl.h"
#include "url/origin.h"

namespace content {
namespace {

// Id the product knows the extension by. The engine gives its loaded copy another id, so
// expectations are written against this one.
constexpr char kExtensionId[] = "hcnmodlpagfkbejihmocnpadlgfkebjo";

GURL Scope() {
  return GURL(std::string("chrome-extension://") + kExtensionId + "/");
}

// First-party key of the scope's own origin, the key that belongs with Scope(). The observer test
// also expects it back in change notifications.
blink::StorageKey Key() {
  return blink::StorageKey::CreateFirstParty(url::Origin::Create(Scope()));
}

bool EngineInstalled() {
  return base::PathExists(
      base::FilePath(DevToolsEngineHost::kDefaultEngineBinary));
}

// The number of processes whose command line holds `text` (a path). The
// bracketed first character keeps pgrep's own shell from matching.
int ProcessesMatching(const std::string& text) {
  // For "/tmp/x" the pattern becomes '[/]tmp/x', which matches "/tmp/x" but not its own bracketed
  // spelling. `text` has to be non-empty, since substr(1) throws on an empty string, and free of
  // single quotes, which would end the shell quoting. The match is by substring, so a folder
  // "killed" also counts processes of "killed_starting".
  const std::string command =
      "pgrep -f -c -- '[" + text.substr(0, 1) + "]" + text.substr(1) + "'";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) {
    // A count of -1 fails both kinds of check made on it, equal to zero and greater than zero, so
    // a pgrep that could not be run is not taken for "no processes".
    return -1;
  }
  int count = 0;
  if (fscanf(pipe, "%d", &count) != 1) {
    count = 0;
  }
  pclose(pipe);
  return count;
}

// One start request's outcome. One callback fills version_id and the other fills status, so the
// one left unset tells which path was taken.
struct StartResult {
  std::optional<int64_t> version_id;
  std::optional<blink::ServiceWorkerStatusCode> status;
  bool answered_inside_call = false;
};

// Turns the callback pair into a blocking call by running a loop until either callback quits it.
// The callbacks hold pointers to locals of this frame, which stays in place while the loop waits.
StartResult StartWorker(ServiceWorkerContext* context,
                        const GURL& scope = Scope(),
                        const blink::StorageKey& key = Key()) {
  StartResult result;
  bool returned = false;
  base::RunLoop run_loop;
  context->StartWorkerForScope(
      scope, key,
      base::BindOnce(
          [](StartResult* result, bool* returned, base::OnceClosure quit,
             int64_t version_id, int, int) {
            result->version_id = version_id;
            // `returned` turns true only after StartWorkerForScope has come back, so a callback
            // that still sees false was run inside the call. That breaks the host's promise to
            // post its answers.
            result->answered_inside_call = !*returned;
            std::move(quit).Run();
          },
          &result, &returned, run_loop.QuitClosure()),
      base::BindOnce(
          [](StartResult* result, bool* returned, base::OnceClosure quit,
             blink::ServiceWorkerStatusCode status) {
            result->status = status;
            result->answered_inside_call = !*returned;
            std::move(quit).Run();
          },
          &result, &returned, run_loop.QuitClosure()));
  // Has to stand between the call and Run(): posted answers run only in the loop below and so see
  // true. An answer given inside the call has already quit the loop, and Run() then returns at
  // once instead of hanging.
  returned = true;
  run_loop.Run();
  return result;
}

struct ScriptResult {
  base::Value value;
  std::optional<std::string> error;
};

// Blocks until the script is answered, so it suits live versions only. The host drops a request to
// a version that is not live, and nothing would then quit the loop; tests that expect a drop call
// ExecuteScriptForTest themselves.
ScriptResult Execute(ServiceWorkerContext* context,
                     int64_t version_id,
                     const std::string& script) {
  ScriptResult result;
  base::RunLoop run_loop;
  context->ExecuteScriptForTest(
      script, version_id,
      base::BindOnce(
          [](ScriptResult* result, base::OnceClosure quit, base::Value value,
             const std::optional<std::string>& error) {
            result->value = std::move(value);
            result->error = error;
            std::move(quit).Run();
          },
          &result, run_loop.QuitClosure()));
  run_loop.Run();
  return result;
}

// Records what the engine reports, and its disconnection.
class RecordingObserver : public storage::mojom::IndexedDBObserver {
 public:
  struct Change {
    blink::StorageKey key;
    std::string database;
    std::string store;
  };

  // Call once per observer, because the receiver must be unbound when it makes its pipe. The
  // disconnect handler can only be set once the receiver is bound, hence the order. Unretained
  // holds because receiver_ is a member and drops the handler when it is destroyed.
  void Observe(storage::mojom::IndexedDBControl& control) {
    control.AddObserver(receiver_.BindNewPipeAndPassRemote());
    receiver_.set_disconnect_handler(base::BindOnce(
        &RecordingObserver::OnDisconnected, base::Unretained(this)));
  }

  // Runs until a content change of `store` arrives (or the loop times out).
  void WaitForContentChange(const std::string& store) {
    // Checks the recorded changes again after each wake, since a change of another store or a
    // disconnection ends the inner loop too. A change that arrived before the wait is found
    // without running a loop. Each pass needs a new RunLoop because one can be run only once.
    while (!HasChange(store)) {
      base::RunLoop run_loop;
      quit_ = run_loop.QuitClosure();
      run_loop.Run();
    }
  }
  void WaitForDisconnection() {
    while (!disconnected_) {
      base::RunLoop run_loop;
      quit_ = run_loop.QuitClosure();
      run_loop.Run();
    }
  }

  bool HasChange(const std::string& store) const {
    for (const Change& change : changes_) {
      if (change.store == store) {
        return true;
      }
    }
    return false;
  }
  const std::vector<Change>& changes() const { return changes_; }
  bool disconnected() const { return disconnected_; }

  // storage::mojom::IndexedDBObserver:
  void OnIndexedDBListChanged(const storage::BucketLocator&) override {}
  void OnIndexedDBContentChanged(
      const storage::BucketLocator& bucket,
      const std::u16string& database_name,
      const std::u16string& object_store_name) override {
    changes_.push_back({bucket.storage_key, base::UTF16ToUTF8(database_name),
                        base::UTF16ToUTF8(object_store_name)});
    Wake();
  }

 private:
  void OnDisconnected() {
    disconnected_ = true;
    Wake();
  }
  // Ends the current wait, if there is one. Moving quit_ out leaves it null, so a second event
  // before the next wait does nothing here; it is still recorded in changes_ or disconnected_.
  void Wake() {
    if (quit_) {
      std::move(quit_).Run();
    }
  }

  mojo::Receiver<storage::mojom::IndexedDBObserver> receiver_{this};
  std::vector<Change> changes_;
  bool disconnected_ = false;
  base::OnceClosure quit_;
};

// Keeps one task environment, temporary folder and lazily started engine for the suite, and lets a
// test make further hosts through OwnHost() when it kills or shuts down an engine.
class DevToolsEngineHostTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!EngineInstalled()) {
      return;
    }
    // The environment comes first because hosts and run loops need it, then the folder, because
    // NewHost() builds its path from it. Without the engine's binary all three pointers stay null.
    environment_ = new base::test::TaskEnvironment();
    temp_dir_ = new base::ScopedTempDir();
    CHECK(temp_dir_->CreateUniqueTempDir());
    shared_host_ = NewHost("shared").release();
  }

  static void TearDownTestSuite() {
    if (!environment_) {
      return;
    }
    // Deleting the host shuts its engine down, so it goes before the process count, and the folder
    // and the environment it uses go after. Every host's data folder lies under this one, so the
    // count covers the tests' own engines as well.
    delete shared_host_;
    shared_host_ = nullptr;
    const std::string folder = temp_dir_->GetPath().value();
    EXPECT_EQ(ProcessesMatching(folder), 0) << "an engine outlived the suite";
    delete temp_dir_;
    delete environment_;
    environment_ = nullptr;
  }

  void SetUp() override {
    // Skipping here keeps the test body from running, which would otherwise use the null shared
    // host.
    if (!EngineInstalled()) {
      GTEST_SKIP() << DevToolsEngineHost::kDefaultEngineBinary
                   << " is missing: the engine's tests need Debian's chromium";
    }
  }

  void TearDown() override {
    if (!owned_hosts_.empty()) {
      // Destroying the hosts ends their engines. The idle run afterwards works off tasks already
      // posted, so they do not carry over into the next test.
      owned_hosts_.clear();
    }
    base::RunLoop().RunUntilIdle();
  }

  // Each name gives a separate user data folder. Names must differ between hosts, because Chromium
  // runs one browser instance per data folder and the process counts tell engines apart by that
  // path.
  static std::unique_ptr<DevToolsEngineHost> NewHost(const std::string& name) {
    auto host = std::make_unique<DevToolsEngineHost>(
        temp_dir_->GetPath().AppendASCII(name));
    host->RegisterExtension(kExtensionId,
                            base::FilePath(ZELK_EXTENSION_SOURCE_DIR));
    return host;
  }

  // A host of the test's own, ended in TearDown at the latest.
  DevToolsEngineHost* OwnHost(const std::string& name) {
    owned_hosts_.push_back(NewHost(name));
    return owned_hosts_.back().get();
  }

  static base::test::TaskEnvironment* environment_;
  static base::ScopedTempDir* temp_dir_;
  static DevToolsEngineHost* shared_host_;
  std::vector<std::unique_ptr<DevToolsEngineHost>> owned_hosts_;
};

base::test::TaskEnvironment* DevToolsEngineHostTest::environment_ = nullptr;
base::ScopedTempDir* DevToolsEngineHostTest::temp_dir_ = nullptr;
DevToolsEngineHost* DevToolsEngineHostTest::shared_host_ = nullptr;

TEST_F(DevToolsEngineHostTest, StartsTheWorkerAndRunsScriptsInIt) {
  const StartResult start = StartWorker(shared_host_);
  // Must be an ASSERT, as the version id is dereferenced for every case below. The status is read
  // only when this fails, and then it is the member that was set.
  ASSERT_TRUE(start.version_id)
      << "status " << static_cast<int>(start.status.value());
  EXPECT_FALSE(start.answered_inside_call);
  // A second start finds the running version.
  EXPECT_EQ(StartWorker(shared_host_).version_id, start.version_id);

  // A null error_part means the script must succeed with `value`; otherwise the error text must
  // contain error_part. Values compare by type too, so "1 + 2" has to come back as the integer 3.
  // The object literal needs its parentheses, or its braces would be parsed as a block.
  struct Case {
    const char* script;
    base::Value value;
    const char* error_part;
  } cases[] = {
      {"1 + 2", base::Value(3), nullptr},
      {"({status: 'complete', data: {a: 'b'}})",
       base::Value(base::Value::Dict()
                       .Set("status", "complete")
                       .Set("data", base::Value::Dict().Set("a", "b"))),
       nullptr},
      {"undefined", base::Value(), nullptr},
      // The worker's own globals: the extension's log function is there.
      {"typeof self.zelkExtensionLog", base::Value("function"), nullptr},
      {"throw new Error('broken on purpose')", base::Value(),
       "broken on purpose"},
      {"this is not javascript", base::Value(), "SyntaxError"},
  };
  for (const Case& test_case : cases) {
    SCOPED_TRACE(test_case.script);
    const ScriptResult result =
        Execute(shared_host_, *start.version_id, test_case.script);
    if (test_case.error_part) {
      ASSERT_TRUE(result.error);
      EXPECT_NE(result.error->find(test_case.error_part), std::string::npos)
          << *result.error;
    } else {
      EXPECT_FALSE(result.error) << *result.error;
      EXPECT_EQ(result.value, test_case.value);
    }
  }
}

TEST_F(DevToolsEngineHostTest, RefusesScopesAndKeysOfOtherOrigins) {
  // A well-formed extension origin that is not the registered one. It is used first as the scope
  // with the right key, then as the key with the right scope, so each half of the check is tested
  // alone.
  const GURL other("chrome-extension://aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa/");
  const StartResult wrong_scope = StartWorker(shared_host_, other);
  EXPECT_EQ(wrong_scope.status, blink::ServiceWorkerStatusCode::kErrorNotFound);
  EXPECT_FALSE(wrong_scope.answered_inside_call);
  const StartResult wrong_key = StartWorker(
      shared_host_, Scope(),
      blink::StorageKey::CreateFirstParty(url::Origin::Create(other)));
  EXPECT_EQ(wrong_key.status, blink::ServiceWorkerStatusCode::kErrorNotFound);
}

TEST_F(DevToolsEngineHostTest, AWriteInTheWorkerReachesObserversWithTheKey) {
  RecordingObserver observer;
  // Observing before the start means no early change can be missed, and adding an observer does
  // not start the engine.
  observer.Observe(*shared_host_);
  const StartResult start = StartWorker(shared_host_);
  ASSERT_TRUE(start.version_id);
  // The function returns 'writing' at once while the database work goes on in events, so the
  // script's answer proves only that it ran. The write itself is shown by the notification awaited
  // below. The store is created in onupgradeneeded, the only place IndexedDB allows it.
  const ScriptResult result = Execute(shared_host_, *start.version_id, R"(
      (() => {
        const request = indexedDB.open('EngineTestDatabase', 1);
        request.onupgradeneeded = () =>
            request.result.createObjectStore('engineTestStore');
        request.onsuccess = () => {
          const db = request.result;
          const transaction = db.transaction('engineTestStore', 'readwrite');
          transaction.objectStore('engineTestStore').put({n: 1}, 'k');
          transaction.oncomplete = () => db.close();
        };
        return 'writing';
      })())");
  ASSERT_FALSE(result.error) << *result.error;
  observer.WaitForContentChange("engineTestStore");
  // Changes of other stores may be recorded too and are passed over. The wait above guarantees at
  // least one match, so the checks inside do run.
  for (const RecordingObserver::Change& change : observer.changes()) {
    if (change.store == "engineTestStore") {
      // The product's key, not the engine's id for its copy.
      EXPECT_EQ(change.key, Key());
      EXPECT_EQ(change.database, "EngineTestDatabase");
    }
  }
}

TEST_F(DevToolsEngineHostTest,
       AKilledEngineFailsStartsDropsScriptsAndComesBack) {
  DevToolsEngineHost* host = OwnHost("killed");
  RecordingObserver observer;
  observer.Observe(*host);
  const StartResult start = StartWorker(host);
  ASSERT_TRUE(start.version_id);
  const base::ProcessId first_pid = host->engine_pid_for_testing();
  // Has to stop the test: the null process id is 0, and kill(0, SIGKILL) would hit the test's own
  // process group.
  ASSERT_NE(first_pid, base::kNullProcessId);

  // A script that never finishes, then a start that waits behind nothing:
  // both are in flight when the engine dies.
  bool ran = false;
  bool dropped = false;
  // Reports the destruction of the callback that owns it. With `ran` still false, a set `dropped`
  // means the host discarded the request without answering, rather than still holding it.
  struct DropSignal {
    explicit DropSignal(bool* dropped) : dropped(dropped) {}
    ~DropSignal() { *dropped = true; }
    bool* dropped;
  };
  host->ExecuteScriptForTest(
      "for (;;) {}", *start.version_id,
      base::BindOnce([](std::unique_ptr<DropSignal>, bool* ran, base::Value,
                        const std::optional<std::string>&) { *ran = true; },
                     std::make_unique<DropSignal>(&dropped), &ran));
  base::RunLoop().RunUntilIdle();
  ASSERT_EQ(kill(first_pid, SIGKILL), 0);

  // The disconnection reaches the observer through the loop, after the host has given up the
  // engine, so the checks below need no further waiting.
  observer.WaitForDisconnection();
  EXPECT_FALSE(ran);
  EXPECT_TRUE(dropped);
  EXPECT_EQ(host->engine_pid_for_testing(), base::kNullProcessId);

  // The old version is gone with its engine: a request to it gets nothing.
  bool old_version_answered = false;
  // Version ids are not reused while the host lives, so this old id cannot come to mean the worker
  // of the next engine.
  host->ExecuteScriptForTest(
      "1", *start.version_id,
      base::BindOnce(
          [](bool* answered, base::Value, const std::optional<std::string>&) {
            *answered = true;
          },
          &old_version_answered));

  // A later start brings up a new engine.
  const StartResult again = StartWorker(host);
  ASSERT_TRUE(again.version_id);
  EXPECT_NE(host->engine_pid_for_testing(), first_pid);
  EXPECT_EQ(Execute(host, *again.version_id, "6 * 7").value, base::Value(42));
  // Checked last, after a whole start and script round trip on the new engine, so that a late
  // answer to the old request would have had time to arrive.
  EXPECT_FALSE(old_version_answered);
}

TEST_F(DevToolsEngineHostTest, KilledWhileStartingAnswersTheFailure) {
  DevToolsEngineHost* host = OwnHost("killed_starting");
  // The kill lands while the engine sets itself up.
  std::optional<blink::ServiceWorkerStatusCode> status;
  bool started = false;
  base::RunLoop run_loop;
  host->StartWorkerForScope(
      Scope(), Key(),
      base::BindOnce(
          [](bool* started, base::OnceClosure quit, int64_t, int, int) {
            *started = true;
            std::move(quit).Run();
          },
          &started, run_loop.QuitClosure()),
      base::BindOnce(
          [](std::optional<blink::ServiceWorkerStatusCode>* status,
             base::OnceClosure quit, blink::ServiceWorkerStatusCode code) {
            *status = code;
            std::move(quit).Run();
          },
          &status, run_loop.QuitClosure()));
  // No loop has run since the request, so the process is launched inside StartWorkerForScope and
  // none of its answers has been handled yet: the kill lands during set-up. The ASSERT also keeps
  // a null id of 0 away from kill().
  ASSERT_NE(host->engine_pid_for_testing(), base::kNullProcessId);
  kill(host->engine_pid_for_testing(), SIGKILL);
  run_loop.Run();
  EXPECT_FALSE(started);
  StartResult result;
  result.status = status;
  EXPECT_EQ(result.status,
            blink::ServiceWorkerStatusCode::kErrorStartWorkerFailed);
}

TEST_F(DevToolsEngineHostTest, AnEngineThatCannotStartIsTheFailurePath) {
  // Never answers on its pipe.
  const base::FilePath silent = temp_dir_->GetPath().AppendASCII("silent.sh");
  // exec makes the sleep take over the shell's process, so the process launched is the one that
  // stays silent. Its 300 seconds far outlast the one-second start timeout set below.
  ASSERT_TRUE(base::WriteFile(silent, "#!/bin/sh\nexec sleep 300\n"));
  // The file needs its execute bit to be launched; without it this case would fail at launch, like
  // "missing", and never reach the timeout.
  ASSERT_TRUE(base::SetPosixFilePermissions(silent, 0700));

  struct Case {
    const char* name;
    base::FilePath binary;
  } cases[] = {
      {"missing", temp_dir_->GetPath().AppendASCII("no-such-engine")},
      {"silent", silent},
  };
  for (const Case& test_case : cases) {
    SCOPED_TRACE(test_case.name);
    DevToolsEngineHost* host = OwnHost(test_case.name);
    host->set_engine_binary_for_testing(test_case.binary);
    // Shortens the wait for the engine's first answer from 20 seconds. Only the silent engine runs
    // into it, and it still answers kErrorStartWorkerFailed, not kErrorTimeout, which is for a
    // worker that is late.
    host->set_start_timeout_for_testing(base::Seconds(1));
    RecordingObserver observer;
    observer.Observe(*host);
    const StartResult result = StartWorker(host);
    EXPECT_EQ(result.status,
              blink::ServiceWorkerStatusCode::kErrorStartWorkerFailed);
    EXPECT_FALSE(result.answered_inside_call);
    // The host is still alive here, as OwnHost() keeps it until TearDown, so the failed start
    // itself must have cleared the process id.
    EXPECT_EQ(host->engine_pid_for_testing(), base::kNullProcessId);
  }
  EXPECT_EQ(ProcessesMatching(silent.value()), 0);
}

TEST_F(DevToolsEngineHostTest, ShutdownEndsTheEngineAndEveryProcessOfIt) {
  DevToolsEngineHost* host = OwnHost("shutdown");
  RecordingObserver observer;
  observer.Observe(*host);
  ASSERT_TRUE(StartWorker(host).version_id);
  const std::string folder =
      temp_dir_->GetPath().AppendASCII("shutdown").value();
  // Shows that the engine's command lines do hold the folder's path; without this the zero after
  // Shutdown() would prove nothing.
  EXPECT_GT(ProcessesMatching(folder), 0);
  host->Shutdown();
  // No loop runs in between, so Shutdown() must itself have waited until the engine's processes
  // were gone.
  EXPECT_EQ(ProcessesMatching(folder), 0);
  observer.WaitForDisconnection();
}

}  // namespace
}  // namespace content
