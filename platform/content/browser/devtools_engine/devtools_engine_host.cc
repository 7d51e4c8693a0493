/*
 * Runs an extension's service worker in a separate headless browser process, driven by DevTools
 * protocol messages over a pipe. StartWorkerForScope queues a request and launches the engine if
 * it is stopped. Set-up is a chain in which each answer sends the next command: discover targets,
 * list them, attach to a page, track IndexedDB; then state_ becomes kReady. The worker is then
 * started and attached to, and queued requests are answered once a version has both a session and
 * a running status. EndEngine resets this shared state and fails whatever is still queued.
 */
#include "content/browser/devtools_engine/devtools_engine_host.h"

#include <unistd.h>

#include <utility>

#include "base/files/file_util.h"
#include "base/functional/bind.h"
#include "base/functional/callback_helpers.h"
#include "base/location.h"
#include "base/logging.h"
#include "base/strings/utf_string_conversions.h"
#include "base/task/sequenced_task_runner.h"
#include "components/crx_file/id_util.h"
#include "content/browser/devtools_engine/devtools_pipe_connection.h"
#include "url/gurl.h"
#include "url/origin.h"

namespace content {
namespace {

constexpr char kExtensionScheme[] = "chrome-extension";

// Runs `task` later on the current sequence; at teardown, with no sequence
// left, it is dropped.
void PostLater(base::OnceClosure task) {
  if (base::SequencedTaskRunner::HasCurrentDefault()) {
    base::SequencedTaskRunner::GetCurrentDefault()->PostTask(FROM_HERE,
                                                             std::move(task));
  }
}

std::string ErrorText(const base::Value::Dict& error) {
  const std::string* message = error.FindString("message");
  return message ? *message : "engine error";
}

// The text of a thrown exception, as the engine describes it.
std::string ExceptionText(const base::Value::Dict& details) {
  // Goes from the most telling source to the least: the description of a thrown Error, then a
  // thrown string itself (throw "x" gives "x"), then the engine's general text.
  if (const base::Value::Dict* exception = details.FindDict("exception")) {
    if (const std::string* description = exception->FindString("description")) {
      return *description;
    }
    if (const base::Value* value = exception->Find("value")) {
      if (value->is_string()) {
        return value->GetString();
      }
    }
  }
  const std::string* text = details.FindString("text");
  return text ? *text : "script failed";
}

}  // namespace

DevToolsEngineHost::PendingStart::PendingStart() = default;
DevToolsEngineHost::PendingStart::PendingStart(PendingStart&&) = default;
DevToolsEngineHost::PendingStart& DevToolsEngineHost::PendingStart::operator=(
    PendingStart&&) = default;
DevToolsEngineHost::PendingStart::~PendingStart() = default;

DevToolsEngineHost::DevToolsEngineHost(const base::FilePath& user_data_dir)
    : user_data_dir_(user_data_dir) {}

DevToolsEngineHost::~DevToolsEngineHost() {
  // Requests still queued get their failure callback through this call, posted and not run inside
  // the destructor.
  Shutdown();
}

// Stores the two values and loads nothing; LaunchEngine reads the folder later. Until an id is
// set, ServesScope refuses every scope, so this has to come before the first start request.
void DevToolsEngineHost::RegisterExtension(
    const std::string& extension_id,
    const base::FilePath& extension_dir) {
  extension_id_ = extension_id;
  extension_dir_ = extension_dir;
}

// Builds Browser.close by hand because no answer is awaited: EndEngine drops the waiting callbacks
// right after. A repeated call finds no connection and just resets the state again.
void DevToolsEngineHost::Shutdown() {
  if (connection_) {
    base::Value::Dict close;
    close.Set("id", next_command_id_++);
    close.Set("method", "Browser.close");
    connection_->Close(close, kShutdownWait);
  }
  EndEngine(blink::ServiceWorkerStatusCode::kErrorStartWorkerFailed);
}

base::ProcessId DevToolsEngineHost::engine_pid_for_testing() const {
  return connection_ ? connection_->pid() : base::kNullProcessId;
}

bool DevToolsEngineHost::ServesScope(const GURL& scope,
                                     const blink::StorageKey& key) const {
  if (extension_id_.empty()) {
    return false;
  }
  const GURL expected(std::string(kExtensionScheme) + "://" + extension_id_ +
                      "/");
  return scope == expected && key == blink::StorageKey::CreateFirstParty(
                                         url::Origin::Create(expected));
}

void DevToolsEngineHost::StartWorkerForScope(
    const GURL& scope,
    const blink::StorageKey& key,
    StartWorkerCallback info_callback,
    StatusCodeCallback failure_callback) {
  if (!ServesScope(scope, key)) {
    // Posted, like the other answers to a start request, so that the caller's callback does not
    // run before this method returns.
    PostLater(base::BindOnce(std::move(failure_callback),
                             blink::ServiceWorkerStatusCode::kErrorNotFound));
    return;
  }
  PendingStart start;
  start.info_callback = std::move(info_callback);
  start.failure_callback = std::move(failure_callback);
  // Queued before the switch because each branch answers from the queue, including the failed
  // launch, which reports through EndEngine.
  pending_starts_.push_back(std::move(start));
  switch (state_) {
    case State::kStopped:
      if (!LaunchEngine()) {
        EndEngine(blink::ServiceWorkerStatusCode::kErrorStartWorkerFailed);
      }
      return;
    // The launch under way serves this request too: OnPageSetUp looks at the queue when the engine
    // becomes ready.
    case State::kStarting:
      return;
    case State::kReady:
      if (RunningVersionId()) {
        AnswerPendingStarts(RunningVersionId(),
                            blink::ServiceWorkerStatusCode::kOk);
      } else {
        StartWorkerInEngine();
      }
      return;
  }
}

void DevToolsEngineHost::ExecuteScriptForTest(
    const std::string& script,
    int64_t service_worker_version_id,
    ServiceWorkerScriptExecutionCallback callback) {
  Version* version = FindRunningVersion(service_worker_version_id);
  if (!version) {
    // Not live: dropped, as the platform does.
    return;
  }
  base::Value::Dict params;
  params.Set("expression", script);
  // Asks for the result as JSON data; without it an object would come back as a handle that lives
  // in the engine.
  params.Set("returnByValue", true);
  // The version id travels with the callback so that OnEvaluated can check again, when the answer
  // comes, that the version still runs.
  SendCommand("Runtime.evaluate", std::move(params), version->session_id,
              base::BindOnce(&DevToolsEngineHost::OnEvaluated,
                             weak_factory_.GetWeakPtr(),
                             service_worker_version_id, std::move(callback)));
}

void DevToolsEngineHost::AddObserver(
    mojo::PendingRemote<storage::mojom::IndexedDBObserver> observer) {
  if (observer.is_valid()) {
    observers_.emplace_back(std::move(observer));
  }
}

// Starts the process and sends the first command of the set-up chain. When it returns false,
// state_ is still kStopped and the queued requests are unanswered; the caller has to pass on the
// failure through EndEngine.
bool DevToolsEngineHost::LaunchEngine() {
  if (user_data_dir_.empty() || extension_dir_.empty()) {
    LOG(ERROR) << "DevToolsEngineHost - no engine folder or extension";
    return false;
  }
  if (!base::PathExists(binary_)) {
    LOG(ERROR) << "DevToolsEngineHost - no engine at " << binary_.value();
    return false;
  }
  // The extension's id is derived from the folder's path, so the id and the --load-extension
  // switch must use the same absolute path. A folder that does not exist gives an empty path and
  // stops the launch.
  const base::FilePath extension_dir =
      base::MakeAbsoluteFilePath(extension_dir_);
  if (extension_dir.empty() || !base::CreateDirectory(user_data_dir_)) {
    LOG(ERROR) << "DevToolsEngineHost - cannot prepare the engine's folders";
    return false;
  }
  // The engine names an unpacked extension after its folder's path; the
  // worker's target confirms or corrects it.
  engine_extension_id_ = crx_file::id_util::GenerateIdForPath(extension_dir);

  // The pipe switch carries the protocol over inherited file descriptors instead of a network
  // port. --disable-extensions-except keeps other extensions out, on which OnTargetInfo relies
  // when it takes an extension's worker for this one's.
  std::vector<std::string> argv = {
      binary_.value(),
      "--headless=new",
      "--remote-debugging-pipe",
      "--user-data-dir=" + user_data_dir_.value(),
      "--load-extension=" + extension_dir.value(),
      "--disable-extensions-except=" + extension_dir.value(),
      "--no-first-run",
      "--no-default-browser-check",
      "--disable-gpu",
      "--disable-background-networking",
      "--disable-component-update",
      "--disable-sync",
  };
  // Chromium refuses to start as root while its sandbox is on.
  if (geteuid() == 0) {
    argv.push_back("--no-sandbox");
  }
  // Opens a page at start-up, which OnTargets looks for as the target to attach to.
  argv.push_back("about:blank");

  connection_ = DevToolsPipeConnection::Launch(
      argv, user_data_dir_.AppendASCII("engine.log"),
      base::BindRepeating(&DevToolsEngineHost::OnEngineMessage,
                          weak_factory_.GetWeakPtr()),
      base::BindOnce(&DevToolsEngineHost::OnEngineGone,
                     weak_factory_.GetWeakPtr()));
  if (!connection_) {
    return false;
  }
  state_ = State::kStarting;
  // Covers the whole set-up, from here until OnPageSetUp stops it. Unretained holds because the
  // timer is a member and its destruction cancels the task.
  start_timer_.Start(FROM_HERE, start_timeout_,
                     base::BindOnce(&DevToolsEngineHost::OnStartTimeout,
                                    base::Unretained(this)));
  base::Value::Dict params;
  params.Set("discover", true);
  SendCommand("Target.setDiscoverTargets", std::move(params), std::string(),
              base::BindOnce(&DevToolsEngineHost::OnDiscoverTargets,
                             weak_factory_.GetWeakPtr()));
  return true;
}

// Sends one command and keeps its callback in commands_ under a fresh id until OnEngineMessage
// sees the answer with that id. An empty session_id addresses the browser itself, another one an
// attached target. Without a connection, or when sending fails, the callback is dropped and does
// not run, so callers must not count on it for clean-up.
void DevToolsEngineHost::SendCommand(const std::string& method,
                                     base::Value::Dict params,
                                     const std::string& session_id,
                                     CommandCallback callback) {
  if (!connection_) {
    return;
  }
  const int id = next_command_id_++;
  base::Value::Dict message;
  message.Set("id", id);
  message.Set("method", method);
  message.Set("params", std::move(params));
  if (!session_id.empty()) {
    message.Set("sessionId", session_id);
  }
  commands_[id] = std::move(callback);
  if (!connection_->Send(message)) {
    // The reader's notice of the engine's end follows.
    commands_.erase(id);
  }
}

void DevToolsEngineHost::OnEngineMessage(base::Value::Dict message) {
  const std::string* session = message.FindString("sessionId");
  const std::string session_id = session ? *session : std::string();
  // In the protocol a message with an id answers a command, and one without an id is an event.
  if (std::optional<int> id = message.FindInt("id")) {
    auto it = commands_.find(*id);
    if (it == commands_.end()) {
      return;
    }
    // Taken out of the map before it runs: the callback may send further commands or end the
    // engine, and both change commands_.
    CommandCallback callback = std::move(it->second);
    commands_.erase(it);
    if (const base::Value::Dict* error = message.FindDict("error")) {
      std::move(callback).Run(std::nullopt, ErrorText(*error));
      return;
    }
    base::Value::Dict* result = message.FindDict("result");
    // An answer without a result field still counts as success and gives an empty dictionary;
    // nullopt is kept for errors.
    std::move(callback).Run(result ? std::move(*result) : base::Value::Dict(),
                            std::string());
    return;
  }
  const std::string* method = message.FindString("method");
  const base::Value::Dict* params = message.FindDict("params");
  if (method) {
    const base::Value::Dict empty;
    OnEvent(*method, params ? *params : empty, session_id);
  }
}

void DevToolsEngineHost::OnEvent(const std::string& method,
                                 const base::Value::Dict& params,
                                 const std::string& session_id) {
  if (method == "Target.targetCreated" ||
      method == "Target.targetInfoChanged") {
    if (const base::Value::Dict* info = params.FindDict("targetInfo")) {
      OnTargetInfo(*info);
    }
  } else if (method == "Target.targetDestroyed") {
    const std::string* target_id = params.FindString("targetId");
    // The two ids are compared separately because they can differ: a newer worker target may
    // already be known while the session still belongs to the old one.
    if (target_id && *target_id == worker_target_id_) {
      worker_target_id_.clear();
    }
    if (target_id && *target_id == attached_target_id_) {
      attached_target_id_.clear();
    }
  } else if (method == "Target.detachedFromTarget") {
    if (const std::string* detached = params.FindString("sessionId")) {
      OnWorkerDetached(*detached);
    }
  } else if (method == "ServiceWorker.workerVersionUpdated") {
    const base::Value::List* list = params.FindList("versions");
    const base::Value::List empty;
    for (const base::Value& entry : list ? *list : empty) {
      if (entry.is_dict()) {
        OnVersionUpdated(entry.GetDict());
      }
    }
  } else if (method == "Storage.indexedDBContentUpdated") {
    NotifyObservers(/*content=*/true, params);
  } else if (method == "Storage.indexedDBListUpdated") {
    NotifyObservers(/*content=*/false, params);
  }
  (void)session_id;
}

void DevToolsEngineHost::OnDiscoverTargets(
    std::optional<base::Value::Dict> result,
    const std::string& error) {
  if (!result) {
    LOG(ERROR) << "DevToolsEngineHost - target discovery failed: " << error;
    // A failure in the set-up chain ends the engine, which also fails the queued requests at once
    // instead of leaving them to the start timer.
    Shutdown();
    return;
  }
  SendCommand("Target.getTargets", base::Value::Dict(), std::string(),
              base::BindOnce(&DevToolsEngineHost::OnTargets,
                             weak_factory_.GetWeakPtr()));
}

void DevToolsEngineHost::OnTargets(std::optional<base::Value::Dict> result,
                                   const std::string& error) {
  const base::Value::List* infos =
      result ? result->FindList("targetInfos") : nullptr;
  if (!infos) {
    LOG(ERROR) << "DevToolsEngineHost - no target list: " << error;
    Shutdown();
    return;
  }
  std::string page_target;
  for (const base::Value& info : *infos) {
    if (!info.is_dict()) {
      continue;
    }
    // Notes a worker that was running before the list was asked for. As state_ is not yet kReady,
    // this stores its target without attaching.
    OnTargetInfo(info.GetDict());
    const std::string* type = info.GetDict().FindString("type");
    const std::string* id = info.GetDict().FindString("targetId");
    if (type && id && *type == "page" && page_target.empty()) {
      page_target = *id;
    }
  }
  // A page is needed because the ServiceWorker and Storage commands below are sent on a page's
  // session. If the engine lists none, one is created first.
  if (!page_target.empty()) {
    AttachPage(page_target);
    return;
  }
  base::Value::Dict params;
  params.Set("url", "about:blank");
  SendCommand(
      "Target.createTarget", std::move(params), std::string(),
      base::BindOnce(
          [](base::WeakPtr<DevToolsEngineHost> host,
             std::optional<base::Value::Dict> result, const std::string&) {
            const std::string* id =
                result ? result->FindString("targetId") : nullptr;
            // The weak pointer is an ordinary argument of a lambda here, so it has to be checked
            // by hand; a callback bound to a method would be cancelled by itself.
            if (!host) {
              return;
            }
            if (!id) {
              host->Shutdown();
              return;
            }
            host->AttachPage(*id);
          },
          weak_factory_.GetWeakPtr()));
}

void DevToolsEngineHost::AttachPage(const std::string& target_id) {
  base::Value::Dict params;
  params.Set("targetId", target_id);
  // With flatten, the session's messages travel on the same pipe marked with a sessionId, which is
  // the field SendCommand writes and OnEngineMessage reads.
  params.Set("flatten", true);
  SendCommand("Target.attachToTarget", std::move(params), std::string(),
              base::BindOnce(&DevToolsEngineHost::OnPageAttached,
                             weak_factory_.GetWeakPtr()));
}

void DevToolsEngineHost::OnPageAttached(std::optional<base::Value::Dict> result,
                                        const std::string& error) {
  const std::string* session_id =
      result ? result->FindString("sessionId") : nullptr;
  if (!session_id) {
    LOG(ERROR) << "DevToolsEngineHost - cannot attach to a page: " << error;
    Shutdown();
    return;
  }
  page_session_id_ = *session_id;
  // Turns on the workerVersionUpdated events, from which OnVersionUpdated learns whether a worker
  // runs. Nothing depends on the answer itself, hence no callback.
  SendCommand("ServiceWorker.enable", base::Value::Dict(), page_session_id_,
              base::DoNothing());
  base::Value::Dict params;
  // The trailing slash belongs to the serialized storage key; NotifyObservers compares the events'
  // keys with this same string.
  params.Set("storageKey", EngineOrigin() + "/");
  SendCommand("Storage.trackIndexedDBForStorageKey", std::move(params),
              page_session_id_,
              base::BindOnce(&DevToolsEngineHost::OnPageSetUp,
                             weak_factory_.GetWeakPtr()));
}

void DevToolsEngineHost::OnPageSetUp(std::optional<base::Value::Dict> result,
                                     const std::string& error) {
  if (!result) {
    // Without tracking the observers stay silent; the workers still run.
    LOG(WARNING) << "DevToolsEngineHost - IndexedDB not tracked: " << error;
  }
  state_ = State::kReady;
  start_timer_.Stop();
  // Requests that arrived during the launch have waited in the queue for this point. Without one,
  // no worker is started.
  if (pending_starts_.empty()) {
    return;
  }
  if (RunningVersionId()) {
    AnswerPendingStarts(RunningVersionId(),
                        blink::ServiceWorkerStatusCode::kOk);
  } else {
    StartWorkerInEngine();
  }
}

void DevToolsEngineHost::StartWorkerInEngine() {
  // A timer that already runs is left alone, so a retry from OnWorkerAttached shares the first
  // deadline instead of extending it.
  if (!worker_start_timer_.IsRunning()) {
    worker_start_timer_.Start(
        FROM_HERE, kWorkerStartTimeout,
        base::BindOnce(&DevToolsEngineHost::OnWorkerStartTimeout,
                       base::Unretained(this)));
  }
  // The worker's target exists already, so it needs a session and not another start.
  if (!worker_target_id_.empty()) {
    AttachWorker();
    return;
  }
  // One start command at a time; OnStartWorkerAnswered clears the flag. Later requests wait in the
  // queue for the same worker.
  if (worker_start_sent_) {
    return;
  }
  worker_start_sent_ = true;
  base::Value::Dict params;
  params.Set("scopeURL", EngineOrigin() + "/");
  SendCommand("ServiceWorker.startWorker", std::move(params), page_session_id_,
              base::BindOnce(&DevToolsEngineHost::OnStartWorkerAnswered,
                             weak_factory_.GetWeakPtr()));
}

void DevToolsEngineHost::OnStartWorkerAnswered(
    std::optional<base::Value::Dict> result,
    const std::string& error) {
  worker_start_sent_ = false;
  // A refusal counts just while no worker target is known. A success ends nothing yet: the
  // requests are answered after the target has appeared, been attached to and reported as running.
  if (!result && worker_target_id_.empty()) {
    LOG(ERROR) << "DevToolsEngineHost - the worker did not start: " << error;
    worker_start_timer_.Stop();
    AnswerPendingStarts(
        std::nullopt, blink::ServiceWorkerStatusCode::kErrorStartWorkerFailed);
  }
  // Otherwise the worker's target follows (or came already).
}

void DevToolsEngineHost::OnTargetInfo(const base::Value::Dict& target_info) {
  const std::string* type = target_info.FindString("type");
  const std::string* url = target_info.FindString("url");
  const std::string* id = target_info.FindString("targetId");
  if (!type || !url || !id || *type != "service_worker") {
    return;
  }
  const GURL worker_url(*url);
  if (!worker_url.is_valid() || worker_url.scheme() != kExtensionScheme) {
    return;
  }
  // Only the one extension is loaded: its worker names the engine's id.
  if (worker_url.host() != engine_extension_id_) {
    LOG(WARNING) << "DevToolsEngineHost - the engine names the extension "
                 << worker_url.host();
    // EngineOrigin() reads this id, so later start commands and storage key comparisons follow the
    // correction.
    engine_extension_id_ = worker_url.host();
  }
  worker_target_id_ = *id;
  // Attaches when a request is waiting. A worker that the engine woke by itself is just
  // remembered, and the next request attaches to it through StartWorkerInEngine.
  if (state_ == State::kReady && !pending_starts_.empty()) {
    AttachWorker();
  }
}

void DevToolsEngineHost::AttachWorker() {
  if (worker_attaching_ || worker_target_id_.empty()) {
    return;
  }
  // Attached already: that session serves.
  if (RunningVersionId()) {
    AnswerPendingStarts(RunningVersionId(),
                        blink::ServiceWorkerStatusCode::kOk);
    return;
  }
  if (attached_target_id_ == worker_target_id_) {
    // Attached; its running status follows.
    return;
  }
  worker_attaching_ = true;
  base::Value::Dict params;
  params.Set("targetId", worker_target_id_);
  params.Set("flatten", true);
  // The target's id goes along with the callback because worker_target_id_ may name another target
  // by the time the answer comes.
  SendCommand("Target.attachToTarget", std::move(params), std::string(),
              base::BindOnce(&DevToolsEngineHost::OnWorkerAttached,
                             weak_factory_.GetWeakPtr(), worker_target_id_));
}

void DevToolsEngineHost::OnWorkerAttached(
    const std::string& target_id,
    std::optional<base::Value::Dict> result,
    const std::string& error) {
  worker_attaching_ = false;
  const std::string* session_id =
      result ? result->FindString("sessionId") : nullptr;
  if (!session_id) {
    // The worker stopped meanwhile; a new start makes a new target.
    LOG(WARNING) << "DevToolsEngineHost - cannot attach to the worker: "
                 << error;
    // A newer target that appeared meanwhile is kept, and the retry below attaches to that one;
    // otherwise the retry starts the worker anew.
    if (worker_target_id_ == target_id) {
      worker_target_id_.clear();
    }
    if (!pending_starts_.empty()) {
      StartWorkerInEngine();
    }
    return;
  }
  // The version's status may come before or after this answer. If it came before, the engine's
  // version id is known and serves as the key; otherwise a provisional key stands in until
  // OnVersionUpdated replaces it. For target "T1" of version "7" the key is "7" in the first case
  // and "target:T1" in the second.
  auto known = version_for_target_.find(target_id);
  const std::string engine_key = known != version_for_target_.end()
                                     ? known->second
                                     : "target:" + target_id;
  int64_t version_id = 0;
  // A version found under its key keeps the id that callers were given earlier, even though its
  // session is new.
  for (auto& [id, version] : versions_) {
    if (version.engine_key == engine_key) {
      version_id = id;
    }
  }
  // 0 means that no entry matched, so next_version_id_ must not hand out 0 as an id.
  if (!version_id) {
    version_id = next_version_id_++;
    versions_[version_id].engine_key = engine_key;
  }
  // The worker counts as started once its script has run.
  auto running = target_running_.find(target_id);
  // Takes over a running status that arrived before the session; with none recorded, the version
  // waits for OnVersionUpdated.
  versions_[version_id].running =
      running != target_running_.end() && running->second;
  versions_[version_id].session_id = *session_id;
  attached_target_id_ = target_id;
  // The session and the running status come in either order. Both handlers end with this call, and
  // the later one finds the version complete.
  MaybeAnswerStarts();
}

void DevToolsEngineHost::OnVersionUpdated(const base::Value::Dict& version) {
  const std::string* version_id = version.FindString("versionId");
  const std::string* target_id = version.FindString("targetId");
  const std::string* running = version.FindString("runningStatus");
  if (!version_id || !running) {
    return;
  }
  if (target_id) {
    version_for_target_[*target_id] = *version_id;
  }
  if (*running == "stopping" || *running == "stopped") {
    // Requests to it from now on are dropped.
    for (auto& [id, known] : versions_) {
      if (known.engine_key == *version_id) {
        known.session_id.clear();
        known.running = false;
      }
    }
    return;
  }
  // Matches the final key or the provisional "target:" one, and turns the latter into the former,
  // so that later updates without a target id still find the entry.
  for (auto& [id, known] : versions_) {
    if (known.engine_key == *version_id ||
        (target_id && known.engine_key == "target:" + *target_id)) {
      known.engine_key = *version_id;
      // "starting" gives false here: the version has a session perhaps, but its script has not
      // finished running.
      known.running = *running == "running";
    }
  }
  // Kept for an attach answer still on its way; OnWorkerAttached reads it.
  if (target_id) {
    target_running_[*target_id] = *running == "running";
  }
  MaybeAnswerStarts();
}

void DevToolsEngineHost::MaybeAnswerStarts() {
  if (pending_starts_.empty()) {
    return;
  }
  if (std::optional<int64_t> version_id = RunningVersionId()) {
    worker_start_timer_.Stop();
    AnswerPendingStarts(version_id, blink::ServiceWorkerStatusCode::kOk);
  }
}

// The version stays in versions_ but no longer counts as running without a session. Clearing
// attached_target_id_ lets AttachWorker attach to the same target again instead of waiting for a
// status.
void DevToolsEngineHost::OnWorkerDetached(const std::string& session_id) {
  for (auto& [id, version] : versions_) {
    if (version.session_id == session_id) {
      version.session_id.clear();
      attached_target_id_.clear();
    }
  }
}

void DevToolsEngineHost::OnWorkerStartTimeout() {
  LOG(ERROR) << "DevToolsEngineHost - the worker did not come up in time";
  // Fails the queued requests but keeps the engine, so a later request can try again without a new
  // launch.
  AnswerPendingStarts(std::nullopt,
                      blink::ServiceWorkerStatusCode::kErrorTimeout);
}

void DevToolsEngineHost::OnStartTimeout() {
  LOG(ERROR) << "DevToolsEngineHost - the engine did not answer in time";
  if (connection_) {
    // No polite close for an engine that does not answer.
    connection_.reset();
  }
  EndEngine(blink::ServiceWorkerStatusCode::kErrorStartWorkerFailed);
}

void DevToolsEngineHost::OnEngineGone() {
  LOG(ERROR) << "DevToolsEngineHost - the engine ended";
  connection_.reset();
  EndEngine(blink::ServiceWorkerStatusCode::kErrorStartWorkerFailed);
}

// Returns the host to its state before a launch, whether the launch failed, the engine ended or a
// shutdown was asked for. Entries in versions_ stay, without a session, so a script sent to an old
// id is dropped until that version is attached again.
void DevToolsEngineHost::EndEngine(blink::ServiceWorkerStatusCode status) {
  connection_.reset();
  state_ = State::kStopped;
  // Dropping the answers' callbacks drops the script requests with them.
  commands_.clear();
  for (auto& [id, version] : versions_) {
    version.session_id.clear();
    version.running = false;
  }
  page_session_id_.clear();
  attached_target_id_.clear();
  target_running_.clear();
  worker_target_id_.clear();
  worker_attaching_ = false;
  worker_start_sent_ = false;
  version_for_target_.clear();
  start_timer_.Stop();
  worker_start_timer_.Stop();
  // Comes after the reset, and the answers are posted, so a callback that asks for a new start
  // finds kStopped and launches the engine afresh.
  AnswerPendingStarts(std::nullopt, status);
  // Observers do not carry over to the next engine; they have to be added again.
  observers_.clear();
}

// Answers the whole queue in one way: success when version_id is set, otherwise the failure. The
// status is not read on success, so callers with an id just pass kOk.
void DevToolsEngineHost::AnswerPendingStarts(
    std::optional<int64_t> version_id,
    blink::ServiceWorkerStatusCode failure) {
  std::vector<PendingStart> starts = std::move(pending_starts_);
  // A moved-from vector has no guaranteed content, so it is emptied explicitly.
  pending_starts_.clear();
  for (PendingStart& start : starts) {
    if (version_id) {
      // The engine runs no worker in this process: no process or thread id.
      PostLater(base::BindOnce(std::move(start.info_callback), *version_id,
                               /*process_id=*/-1, /*thread_id=*/-1));
    } else {
      PostLater(base::BindOnce(std::move(start.failure_callback), failure));
    }
  }
}

void DevToolsEngineHost::OnEvaluated(
    int64_t version_id,
    ServiceWorkerScriptExecutionCallback callback,
    std::optional<base::Value::Dict> result,
    const std::string& error) {
  if (!FindRunningVersion(version_id)) {
    // The version stopped before answering: dropped.
    return;
  }
  // A command that failed gives its error text, a script that threw gives the exception's text,
  // and otherwise the error is nullopt. The script "1 + 1" gives the value 2; one that ends in
  // undefined has no value field and gives an empty base::Value.
  if (!result) {
    std::move(callback).Run(base::Value(), error);
    return;
  }
  if (const base::Value::Dict* details = result->FindDict("exceptionDetails")) {
    std::move(callback).Run(base::Value(), ExceptionText(*details));
    return;
  }
  base::Value value;
  if (base::Value::Dict* remote = result->FindDict("result")) {
    if (base::Value* by_value = remote->Find("value")) {
      value = std::move(*by_value);
    }
  }
  std::move(callback).Run(std::move(value), std::nullopt);
}

void DevToolsEngineHost::NotifyObservers(bool content,
                                         const base::Value::Dict& params) {
  const std::string* engine_key = params.FindString("storageKey");
  if (!engine_key) {
    return;
  }
  // The engine's copy of the extension stands for the product's.
  std::optional<blink::StorageKey> key;
  if (*engine_key == EngineOrigin() + "/") {
    key = blink::StorageKey::CreateFirstParty(url::Origin::Create(
        GURL(std::string(kExtensionScheme) + "://" + extension_id_ + "/")));
  } else {
    key = blink::StorageKey::Deserialize(*engine_key);
  }
  if (!key) {
    return;
  }
  const storage::BucketLocator bucket =
      storage::BucketLocator::ForDefaultBucket(*key);
  // Observers whose pipe has closed are removed here, at the next notice, before the loop calls
  // the rest.
  std::erase_if(observers_,
                [](const auto& observer) { return !observer.is_connected(); });
  for (auto& observer : observers_) {
    if (!content) {
      observer->OnIndexedDBListChanged(bucket);
      continue;
    }
    const std::string* database = params.FindString("databaseName");
    const std::string* store = params.FindString("objectStoreName");
    // A name missing from the event is passed on as an empty string.
    observer->OnIndexedDBContentChanged(
        bucket, base::UTF8ToUTF16(database ? *database : std::string()),
        base::UTF8ToUTF16(store ? *store : std::string()));
  }
}

// The result points into versions_, so use it at once and do not keep it across calls that change
// the map.
DevToolsEngineHost::Version* DevToolsEngineHost::FindRunningVersion(
    int64_t version_id) {
  auto it = versions_.find(version_id);
  if (it == versions_.end() || it->second.session_id.empty() ||
      !it->second.running || !connection_) {
    return nullptr;
  }
  return &it->second;
}

std::optional<int64_t> DevToolsEngineHost::RunningVersionId() const {
  for (const auto& [id, version] : versions_) {
    // Both are needed: without a session there is nowhere to send commands, and without the
    // running status the script has not run yet.
    if (!version.session_id.empty() && version.running) {
      return id;
    }
  }
  return std::nullopt;
}

// Built from the engine's id, not the registered one, and without a trailing slash, which callers
// add for a scope or storage key.
std::string DevToolsEngineHost::EngineOrigin() const {
  return std::string(kExtensionScheme) + "://" + engine_extension_id_;
}

}  // namespace content
