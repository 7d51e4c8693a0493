// Mirrors the platform's content::ServiceWorkerContext: a storage partition's
// service-worker system, as far as starting a registered worker and running a
// script in a running version go. Answers arrive later on the UI thread, never
// inside the call. A script request for a version that is no longer live (or
// that stops before answering) is dropped without an answer, as in the
// platform. Leaves out registration, observers, messaging, the running-info
// queries and the other test hooks. The stand-in's own context
// (content/browser/devtools_engine/) drives a real engine; see its contract.
#ifndef CONTENT_PUBLIC_BROWSER_SERVICE_WORKER_CONTEXT_H_
#define CONTENT_PUBLIC_BROWSER_SERVICE_WORKER_CONTEXT_H_

#include <cstdint>
#include <optional>
#include <string>

#include "base/functional/callback.h"
#include "base/values.h"
#include "third_party/blink/public/common/service_worker/service_worker_status_code.h"
#include "third_party/blink/public/common/storage_key/storage_key.h"
#include "url/gurl.h"

namespace content {

class ServiceWorkerContext {
 public:
  using StartWorkerCallback = base::OnceCallback<
      void(int64_t version_id, int process_id, int thread_id)>;
  using StatusCodeCallback =
      base::OnceCallback<void(blink::ServiceWorkerStatusCode)>;
  using ServiceWorkerScriptExecutionCallback =
      base::OnceCallback<void(base::Value value,
                              const std::optional<std::string>& error)>;

  // Starts (or finds running) the worker registered for `scope` under `key`:
  // exactly one of the callbacks runs, `info_callback` with the running
  // version's id, or `failure_callback` with the failure's status code.
  virtual void StartWorkerForScope(const GURL& scope,
                                   const blink::StorageKey& key,
                                   StartWorkerCallback info_callback,
                                   StatusCodeCallback failure_callback) = 0;

  // Runs `script` in the running version `service_worker_version_id`; the
  // callback gets the completion value as a platform value, or an error text.
  virtual void ExecuteScriptForTest(
      const std::string& script,
      int64_t service_worker_version_id,
      ServiceWorkerScriptExecutionCallback callback) = 0;

 protected:
  virtual ~ServiceWorkerContext() = default;
};

}  // namespace content

#endif  // CONTENT_PUBLIC_BROWSER_SERVICE_WORKER_CONTEXT_H_
