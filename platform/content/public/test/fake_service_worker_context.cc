/*
 * Records each start and script request, works out its answer during the call, and passes it as a
 * bound closure to Answer(), which posts it or queues it while answers are held. The answer's
 * values are fixed at that moment, so a version id or handler set later does not alter one already
 * queued.
 */
#include "content/public/test/fake_service_worker_context.h"

#include <utility>

#include "base/functional/bind.h"
#include "base/location.h"
#include "base/task/sequenced_task_runner.h"

namespace content {

FakeServiceWorkerContext::ScriptAnswer::ScriptAnswer() = default;
FakeServiceWorkerContext::ScriptAnswer::ScriptAnswer(
    base::Value value,
    std::optional<std::string> error)
    : value(std::move(value)), error(std::move(error)) {}
FakeServiceWorkerContext::ScriptAnswer::ScriptAnswer(ScriptAnswer&&) = default;
FakeServiceWorkerContext::ScriptAnswer&
FakeServiceWorkerContext::ScriptAnswer::operator=(ScriptAnswer&&) = default;
FakeServiceWorkerContext::ScriptAnswer::~ScriptAnswer() = default;

FakeServiceWorkerContext::FakeServiceWorkerContext() = default;
FakeServiceWorkerContext::~FakeServiceWorkerContext() = default;

void FakeServiceWorkerContext::StartWorkerForScope(
    const GURL& scope,
    const blink::StorageKey& key,
    StartWorkerCallback info_callback,
    StatusCodeCallback failure_callback) {
  start_requests_.push_back({scope, key});
  if (start_failure_) {
    // The status is copied into the closure, and info_callback is destroyed without running.
    Answer(base::BindOnce(std::move(failure_callback), *start_failure_));
    return;
  }
  Answer(base::BindOnce(std::move(info_callback), version_id_,
                        /*process_id=*/1, /*thread_id=*/1));
}

void FakeServiceWorkerContext::ExecuteScriptForTest(
    const std::string& script,
    int64_t service_worker_version_id,
    ServiceWorkerScriptExecutionCallback callback) {
  scripts_.emplace_back(script, service_worker_version_id);
  // The handler runs inside this call; only its answer is delayed. Returning nullopt destroys the
  // callback unrun, while having no handler gives a default ScriptAnswer, with a none value and no
  // error.
  std::optional<ScriptAnswer> answer =
      script_handler_ ? script_handler_.Run(script, service_worker_version_id)
                      : std::optional<ScriptAnswer>(ScriptAnswer());
  if (!answer) {
    return;
  }
  Answer(base::BindOnce(
      [](ServiceWorkerScriptExecutionCallback callback, ScriptAnswer answer) {
        std::move(callback).Run(std::move(answer.value), answer.error);
      },
      std::move(callback), std::move(*answer)));
}

void FakeServiceWorkerContext::ReleaseHeldAnswers() {
  // This empties the queue but leaves hold_answers_ as it is, so answers made after the release
  // are still held if holding is on.
  std::vector<base::OnceClosure> answers = std::move(held_answers_);
  held_answers_.clear();
  for (base::OnceClosure& answer : answers) {
    base::SequencedTaskRunner::GetCurrentDefault()->PostTask(FROM_HERE,
                                                             std::move(answer));
  }
}

void FakeServiceWorkerContext::Answer(base::OnceClosure answer) {
  // Turning holding off does not flush the queue, so a new answer can be posted ahead of older
  // ones still held.
  if (hold_answers_) {
    held_answers_.push_back(std::move(answer));
    return;
  }
  base::SequencedTaskRunner::GetCurrentDefault()->PostTask(FROM_HERE,
                                                           std::move(answer));
}

}  // namespace content
