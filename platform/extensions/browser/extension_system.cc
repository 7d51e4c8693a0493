/*
 * Holds tasks back until the extension system signals ready, and finds a context's system through
 * the embedder's client. Before the signal, Post queues each task with its caller's runner;
 * afterwards it posts directly. Signal empties the queue in posting order. Flag and queue have no
 * lock.
 */
#include "extensions/browser/extension_system.h"

#include "base/check.h"
#include "base/task/sequenced_task_runner.h"
#include "extensions/browser/extensions_browser_client.h"

namespace extensions {

ExtensionSystem::ReadyEvent::PendingTask::PendingTask(
    const base::Location& from_here,
    base::OnceClosure task,
    scoped_refptr<base::SequencedTaskRunner> runner)
    : from_here(from_here), task(std::move(task)), runner(std::move(runner)) {}
ExtensionSystem::ReadyEvent::PendingTask::PendingTask(PendingTask&&) noexcept =
    default;
ExtensionSystem::ReadyEvent::PendingTask&
ExtensionSystem::ReadyEvent::PendingTask::operator=(PendingTask&&) noexcept =
    default;
ExtensionSystem::ReadyEvent::PendingTask::~PendingTask() = default;

ExtensionSystem::ReadyEvent::ReadyEvent() = default;
ExtensionSystem::ReadyEvent::~ReadyEvent() = default;

void ExtensionSystem::ReadyEvent::Post(const base::Location& from_here,
                                       base::OnceClosure task) const {
  if (signaled_) {
    base::SequencedTaskRunner::GetCurrentDefault()->PostTask(from_here,
                                                             std::move(task));
    return;
  }
  // The runner is taken now, because at signal time the current default would be the signaller's,
  // not the poster's.
  pending_.emplace_back(from_here, std::move(task),
                        base::SequencedTaskRunner::GetCurrentDefault());
}

void ExtensionSystem::ReadyEvent::Signal() {
  // A second signal is fatal.
  CHECK(!signaled_);
  signaled_ = true;
  // With the flag up and the queue moved out first, a later Post goes straight to its runner and
  // cannot grow the vector being walked.
  std::vector<PendingTask> pending = std::move(pending_);
  for (PendingTask& task : pending) {
    task.runner->PostTask(task.from_here, std::move(task.task));
  }
}

ExtensionSystem::ExtensionSystem() = default;
ExtensionSystem::~ExtensionSystem() = default;

// static
ExtensionSystem* ExtensionSystem::Get(content::BrowserContext* context) {
  ExtensionsBrowserClient* client = ExtensionsBrowserClient::Get();
  CHECK(client) << "the extension system needs an ExtensionsBrowserClient";
  return client->GetExtensionSystemFactory()->GetForBrowserContext(context);
}

}  // namespace extensions
