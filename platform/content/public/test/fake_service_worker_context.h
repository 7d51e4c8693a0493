// A service-worker context for unit tests, in the shape of the platform's
// content::ServiceWorkerContext: starting a worker answers with the version id
// the test set (or the failure status it set), and each script request is
// answered by the test's handler, or dropped without an answer when the
// handler gives none (a version that stopped). Every answer is posted to the
// sequence of the call, never run inside it, as the platform's are. Records
// what was asked of it.
#ifndef CONTENT_PUBLIC_TEST_FAKE_SERVICE_WORKER_CONTEXT_H_
#define CONTENT_PUBLIC_TEST_FAKE_SERVICE_WORKER_CONTEXT_H_

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/functional/callback.h"
#include "base/values.h"
#include "content/public/browser/service_worker_context.h"
#include "third_party/blink/public/common/service_worker/service_worker_status_code.h"
#include "third_party/blink/public/common/storage_key/storage_key.h"
#include "url/gurl.h"

namespace content {

class FakeServiceWorkerContext : public ServiceWorkerContext {
 public:
  struct ScriptAnswer {
    ScriptAnswer();
    ScriptAnswer(base::Value value, std::optional<std::string> error);
    ScriptAnswer(ScriptAnswer&&);
    ScriptAnswer& operator=(ScriptAnswer&&);
    ~ScriptAnswer();

    base::Value value;
    std::optional<std::string> error;
  };
  // Nothing: the request is dropped.
  using ScriptHandler = base::RepeatingCallback<std::optional<ScriptAnswer>(
      const std::string& script,
      int64_t version_id)>;

  struct StartRequest {
    GURL scope;
    blink::StorageKey key;
  };

  FakeServiceWorkerContext();
  FakeServiceWorkerContext(const FakeServiceWorkerContext&) = delete;
  FakeServiceWorkerContext& operator=(const FakeServiceWorkerContext&) = delete;
  ~FakeServiceWorkerContext() override;

  // Later starts answer with this version id (1 at first).
  void set_version_id(int64_t version_id) { version_id_ = version_id; }
  // Later starts fail with `status`; nothing makes them succeed again.
  void set_start_failure(std::optional<blink::ServiceWorkerStatusCode> status) {
    start_failure_ = status;
  }
  // Without a handler every script answers an undefined value (none).
  void set_script_handler(ScriptHandler handler) {
    script_handler_ = std::move(handler);
  }

  // While held, answers (to starts and scripts) wait for ReleaseHeldAnswers(),
  // as those of a busy worker would.
  void set_hold_answers(bool hold) { hold_answers_ = hold; }
  // Posts every held answer, in order.
  void ReleaseHeldAnswers();
  size_t held_answer_count() const { return held_answers_.size(); }

  const std::vector<StartRequest>& start_requests() const {
    return start_requests_;
  }
  // Every script asked for, with its version id.
  const std::vector<std::pair<std::string, int64_t>>& scripts() const {
    return scripts_;
  }

  // ServiceWorkerContext:
  void StartWorkerForScope(const GURL& scope,
                           const blink::StorageKey& key,
                           StartWorkerCallback info_callback,
                           StatusCodeCallback failure_callback) override;
  void ExecuteScriptForTest(
      const std::string& script,
      int64_t service_worker_version_id,
      ServiceWorkerScriptExecutionCallback callback) override;

 private:
  void Answer(base::OnceClosure answer);

  int64_t version_id_ = 1;
  std::optional<blink::ServiceWorkerStatusCode> start_failure_;
  ScriptHandler script_handler_;
  bool hold_answers_ = false;
  std::vector<base::OnceClosure> held_answers_;
  std::vector<StartRequest> start_requests_;
  std::vector<std::pair<std::string, int64_t>> scripts_;
};

}  // namespace content

#endif  // CONTENT_PUBLIC_TEST_FAKE_SERVICE_WORKER_CONTEXT_H_
