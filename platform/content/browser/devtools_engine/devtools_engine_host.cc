#include "content/browser/devtools_engine/devtools_engine_host.h"

#include <utility>

#include "base/functional/bind.h"
#include "base/location.h"
#include "base/logging.h"
#include "base/task/sequenced_task_runner.h"

namespace content {

// Filled in with the engine's transport.
class DevToolsPipeConnection {};

DevToolsEngineHost::PendingStart::PendingStart() = default;
DevToolsEngineHost::PendingStart::PendingStart(PendingStart&&) = default;
DevToolsEngineHost::PendingStart& DevToolsEngineHost::PendingStart::operator=(
    PendingStart&&) = default;
DevToolsEngineHost::PendingStart::~PendingStart() = default;

DevToolsEngineHost::DevToolsEngineHost(const base::FilePath& user_data_dir)
    : user_data_dir_(user_data_dir) {}

DevToolsEngineHost::~DevToolsEngineHost() {
  Shutdown();
}

void DevToolsEngineHost::RegisterExtension(
    const std::string& extension_id,
    const base::FilePath& extension_dir) {
  extension_id_ = extension_id;
  extension_dir_ = extension_dir;
}

void DevToolsEngineHost::Shutdown() {
  observers_.clear();
}

base::ProcessId DevToolsEngineHost::engine_pid_for_testing() const {
  return base::kNullProcessId;
}

void DevToolsEngineHost::StartWorkerForScope(
    const GURL& /*scope*/,
    const blink::StorageKey& /*key*/,
    StartWorkerCallback /*info_callback*/,
    StatusCodeCallback failure_callback) {
  // Not wired to the engine yet: every start fails.
  base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
      FROM_HERE,
      base::BindOnce(std::move(failure_callback),
                     blink::ServiceWorkerStatusCode::kErrorStartWorkerFailed));
}

void DevToolsEngineHost::ExecuteScriptForTest(
    const std::string& /*script*/,
    int64_t /*service_worker_version_id*/,
    ServiceWorkerScriptExecutionCallback /*callback*/) {
  // No version is live.
}

void DevToolsEngineHost::AddObserver(
    mojo::PendingRemote<storage::mojom::IndexedDBObserver> observer) {
  observers_.emplace_back(std::move(observer));
}

}  // namespace content
