// Where the stand-in's service-worker system and IndexedDB live: a real
// engine, Debian's headless chromium, driven over its developer-tools
// protocol on --remote-debugging-pipe (JSON messages ended by NUL; the engine
// reads descriptor 3 and writes descriptor 4). It loads the one registered
// extension's unpacked folder and keeps its own user data folder inside the
// browser context's directory.
//
// The contract the product sees is the platform's:
//  - ServiceWorkerContext: StartWorkerForScope(scope, key) answers the
//    running version's id, or a status code: kErrorNotFound for a scope or
//    key that is not the registered extension's, kErrorStartWorkerFailed when
//    the engine cannot be started, dies or the worker does not start, and
//    kErrorTimeout when the worker does not come up in time.
//    ExecuteScriptForTest runs the script as the worker's own expression and
//    answers its value (by value; undefined reads as a none value) or the
//    exception's text; a request for a version that is not live (never given,
//    stopped, or the engine gone) is dropped without an answer.
//  - IndexedDBControl: every observer hears of the registered extension's
//    database changes (the engine's content and list notifications) with the
//    product's storage key; when the engine ends or dies every observer is
//    dropped, so its receiver sees the disconnection. Adding an observer does
//    not start the engine.
// The engine gives the loaded copy of the extension an id of its own (from
// its folder's path); the host maps the product's extension id, scope and
// storage key to it both ways. Every answer is posted to the UI thread, never
// run inside the call. The engine starts lazily on the first start request
// and stays until Shutdown() (the destructor): "Browser.close", a bounded
// wait, then a kill of its process group. A later request after a crash
// starts a new engine. UI thread only, except the connection's reader.
#ifndef CONTENT_BROWSER_DEVTOOLS_ENGINE_DEVTOOLS_ENGINE_HOST_H_
#define CONTENT_BROWSER_DEVTOOLS_ENGINE_DEVTOOLS_ENGINE_HOST_H_

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/files/file_path.h"
#include "base/memory/weak_ptr.h"
#include "base/process/process_handle.h"
#include "base/time/time.h"
#include "base/timer/timer.h"
#include "base/values.h"
#include "components/services/storage/public/mojom/indexed_db_control.h"
#include "content/public/browser/service_worker_context.h"
#include "mojo/public/cpp/bindings/remote.h"

namespace content {

class DevToolsPipeConnection;

class DevToolsEngineHost : public ServiceWorkerContext,
                           public storage::mojom::IndexedDBControl {
 public:
  static constexpr char kDefaultEngineBinary[] = "/usr/lib/chromium/chromium";
  // From launch to the engine's first answer.
  static constexpr base::TimeDelta kStartTimeout = base::Seconds(20);
  // From the start request to the worker's session.
  static constexpr base::TimeDelta kWorkerStartTimeout = base::Seconds(20);
  // From "Browser.close" to the kill.
  static constexpr base::TimeDelta kShutdownWait = base::Seconds(5);

  // The engine's user data folder is `user_data_dir`; empty means no engine.
  explicit DevToolsEngineHost(const base::FilePath& user_data_dir);
  DevToolsEngineHost(const DevToolsEngineHost&) = delete;
  DevToolsEngineHost& operator=(const DevToolsEngineHost&) = delete;
  ~DevToolsEngineHost() override;

  // The extension the engine loads (see StoragePartitionImpl).
  void RegisterExtension(const std::string& extension_id,
                         const base::FilePath& extension_dir);

  const std::string& registered_extension_id() const { return extension_id_; }

  // Ends the engine: pending start requests answer kErrorStartWorkerFailed,
  // script requests are dropped, observers are disconnected.
  void Shutdown();

  // Test hooks.
  void set_engine_binary_for_testing(const base::FilePath& binary) {
    binary_ = binary;
  }
  void set_start_timeout_for_testing(base::TimeDelta timeout) {
    start_timeout_ = timeout;
  }
  // The running engine's process id, kNullProcessId without one.
  base::ProcessId engine_pid_for_testing() const;

  // ServiceWorkerContext:
  void StartWorkerForScope(const GURL& scope,
                           const blink::StorageKey& key,
                           StartWorkerCallback info_callback,
                           StatusCodeCallback failure_callback) override;
  void ExecuteScriptForTest(
      const std::string& script,
      int64_t service_worker_version_id,
      ServiceWorkerScriptExecutionCallback callback) override;

  // storage::mojom::IndexedDBControl:
  void AddObserver(
      mojo::PendingRemote<storage::mojom::IndexedDBObserver> observer) override;

 private:
  using CommandCallback =
      base::OnceCallback<void(std::optional<base::Value::Dict> result,
                              const std::string& error)>;

  struct PendingStart {
    PendingStart();
    PendingStart(PendingStart&&);
    PendingStart& operator=(PendingStart&&);
    ~PendingStart();
    StartWorkerCallback info_callback;
    StatusCodeCallback failure_callback;
  };
  struct Version {
    // The engine's name of the version (its version id, else its target's).
    std::string engine_key;
    // The worker's session; empty while none is attached.
    std::string session_id;
    // Its script has run and it has not stopped since.
    bool running = false;
  };

  enum class State { kStopped, kStarting, kReady };

  bool ServesScope(const GURL& scope, const blink::StorageKey& key) const;
  bool LaunchEngine();
  void SendCommand(const std::string& method,
                   base::Value::Dict params,
                   const std::string& session_id,
                   CommandCallback callback);
  void OnEngineMessage(base::Value::Dict message);
  void OnEvent(const std::string& method,
               const base::Value::Dict& params,
               const std::string& session_id);
  void OnEngineGone();
  // Forgets the engine: pending starts answer `status`, script requests are
  // dropped, observers disconnected.
  void EndEngine(blink::ServiceWorkerStatusCode status);
  void OnStartTimeout();
  void OnWorkerStartTimeout();
  // The engine's set-up, each step on the previous one's answer.
  void OnDiscoverTargets(std::optional<base::Value::Dict> result,
                         const std::string& error);
  void OnTargets(std::optional<base::Value::Dict> result,
                 const std::string& error);
  void AttachPage(const std::string& target_id);
  void OnPageAttached(std::optional<base::Value::Dict> result,
                      const std::string& error);
  void OnPageSetUp(std::optional<base::Value::Dict> result,
                   const std::string& error);
  void StartWorkerInEngine();
  void OnStartWorkerAnswered(std::optional<base::Value::Dict> result,
                             const std::string& error);
  // A target of the engine's: notes the extension's worker, attaching to it
  // while starts wait.
  void OnTargetInfo(const base::Value::Dict& target_info);
  void AttachWorker();
  void OnWorkerAttached(const std::string& target_id,
                        std::optional<base::Value::Dict> result,
                        const std::string& error);
  void OnWorkerDetached(const std::string& session_id);
  // One entry of the engine's version updates: names the version of a
  // target and follows its running status.
  void OnVersionUpdated(const base::Value::Dict& version);
  // Answers the waiting starts once a version is attached and running.
  void MaybeAnswerStarts();
  void AnswerPendingStarts(std::optional<int64_t> version_id,
                           blink::ServiceWorkerStatusCode failure);
  void OnEvaluated(int64_t version_id,
                   ServiceWorkerScriptExecutionCallback callback,
                   std::optional<base::Value::Dict> result,
                   const std::string& error);
  void NotifyObservers(bool content, const base::Value::Dict& params);
  Version* FindRunningVersion(int64_t version_id);
  std::optional<int64_t> RunningVersionId() const;
  // "chrome-extension://<engine's id>".
  std::string EngineOrigin() const;

  const base::FilePath user_data_dir_;
  base::FilePath binary_{kDefaultEngineBinary};
  base::TimeDelta start_timeout_ = kStartTimeout;
  std::string extension_id_;
  base::FilePath extension_dir_;
  // The engine's id for its loaded copy of the extension.
  std::string engine_extension_id_;

  State state_ = State::kStopped;
  std::unique_ptr<DevToolsPipeConnection> connection_;
  int next_command_id_ = 1;
  std::map<int, CommandCallback> commands_;
  std::string page_session_id_;
  std::string worker_target_id_;
  bool worker_attaching_ = false;
  bool worker_start_sent_ = false;
  // Target id to the engine's version id and whether it runs, from the
  // version updates.
  std::map<std::string, std::string> version_for_target_;
  std::map<std::string, bool> target_running_;
  std::string attached_target_id_;
  std::vector<PendingStart> pending_starts_;
  base::OneShotTimer start_timer_;
  base::OneShotTimer worker_start_timer_;
  // Version ids handed out; never reused while the host lives.
  std::map<int64_t, Version> versions_;
  int64_t next_version_id_ = 1;
  std::vector<mojo::Remote<storage::mojom::IndexedDBObserver>> observers_;
  base::WeakPtrFactory<DevToolsEngineHost> weak_factory_{this};
};

}  // namespace content

#endif  // CONTENT_BROWSER_DEVTOOLS_ENGINE_DEVTOOLS_ENGINE_HOST_H_
