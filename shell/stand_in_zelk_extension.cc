/*
 * Answers requests that appear in the built-in extension's local storage. A connect request is
 * taken out of the storage, then "userIsConnecting" is written and, after a delay, "connected". A
 * fetch-logs request is instead passed to the extension's service worker by a script, and its key
 * is reset once the script has run. Storage work is asynchronous, and OnWritten() turns its
 * failures into "write_failed" reports.
 */
#include "shell/stand_in_zelk_extension.h"

#include <utility>

#include "base/functional/bind.h"
#include "base/json/json_writer.h"
#include "base/location.h"
#include "chrome/browser/profiles/profile.h"
#include "content/public/browser/service_worker_context.h"
#include "content/public/browser/storage_partition.h"
#include "extensions/browser/extension_registry.h"
#include "extensions/browser/extension_util.h"
#include "extensions/common/extension.h"
#include "third_party/blink/public/common/storage_key/storage_key.h"
#include "url/gurl.h"
#include "url/origin.h"
#include "zelk/zelk_extension.h"

namespace zelk::shell {
namespace {

constexpr char kStartConnectKey[] = "startConnect";
constexpr char kStartFetchLogsKey[] = "startFetchLogs";

// Gives null when the profile has no registry or the extension is not enabled, so callers have to
// check.
const extensions::Extension* FindExtension(Profile* profile) {
  extensions::ExtensionRegistry* registry =
      extensions::ExtensionRegistry::Get(profile);
  return registry ? registry->GetExtensionById(
                        kZelkExtensionId, extensions::ExtensionRegistry::ENABLED)
                  : nullptr;
}

}  // namespace

StandInZelkExtension::StandInZelkExtension(Profile* profile,
                                           ReportCallback report)
    : profile_(profile), report_(std::move(report)) {
  // Without a frontend nothing is observed, and no request is heard.
  if (extensions::StorageFrontend* frontend =
          extensions::StorageFrontend::Get(profile)) {
    storage_observation_.Observe(frontend);
  }
}

StandInZelkExtension::~StandInZelkExtension() = default;

void StandInZelkExtension::OnStorageChanged(
    const extensions::ExtensionId& extension_id,
    extensions::StorageAreaNamespace storage_area,
    const base::Value& changes) {
  // The is_dict() test has to come before the GetDict() calls below, which require a dictionary.
  // Each changed key maps to a dictionary with its "newValue", as in {"startFetchLogs":
  // {"newValue": true}}.
  if (extension_id != kZelkExtensionId ||
      storage_area != extensions::StorageAreaNamespace::kLocal ||
      !changes.is_dict()) {
    return;
  }
  if (const base::Value::Dict* fetch_logs =
          changes.GetDict().FindDict(kStartFetchLogsKey)) {
    // Only a boolean true counts, so the false that OnFetchLogsForwarded() writes back does not
    // start another round.
    const base::Value* requested = fetch_logs->Find("newValue");
    if (requested && requested->is_bool() && requested->GetBool()) {
      ForwardFetchLogs();
    }
  }
  // There is no return after the fetch-logs part, because one change can carry both keys.
  const base::Value::Dict* change =
      changes.GetDict().FindDict(kStartConnectKey);
  // Taking the request out of the storage is a change too; only a request
  // written counts.
  const base::Value::Dict* request =
      change ? change->FindDict("newValue") : nullptr;
  if (!request) {
    return;
  }
  // Every request heard is taken out, so the next one, even the same, is a
  // change again. The removal runs as a later storage task, after the change
  // being reported now.
  if (const extensions::Extension* extension = FindExtension(profile_)) {
    extensions::StorageFrontend::Get(profile_)->Remove(
        extension, extensions::StorageAreaNamespace::kLocal,
        {kStartConnectKey},
        base::BindOnce(&StandInZelkExtension::OnWritten,
                       weak_factory_.GetWeakPtr()));
  }
  // The request has already been taken out at this point; it is reported, but neither restarts the
  // connection nor waits for its end.
  if (is_connecting()) {
    base::Value::Dict details;
    details.Set("request", request->Clone());
    report_.Run("ignored_while_connecting", std::move(details));
    return;
  }
  StartConnecting(request->Clone());
}

void StandInZelkExtension::StartConnecting(base::Value::Dict request) {
  base::Value::Dict connecting;
  connecting.Set("userIsConnecting", true);
  Write(std::move(connecting));
  // The timer belongs to this object and drops its task when destroyed, so the unretained pointer
  // is not used afterwards.
  connect_timer_.Start(FROM_HERE, kConnectDelay,
                       base::BindOnce(&StandInZelkExtension::FinishConnecting,
                                      base::Unretained(this)));
  base::Value::Dict details;
  details.Set("request", std::move(request));
  report_.Run("connecting", std::move(details));
}

// Both values go into one write, so the end of connecting and the connection itself are not stored
// as separate steps. The report marks the end of the delay; a failed write is reported on its own.
void StandInZelkExtension::FinishConnecting() {
  base::Value::Dict connected;
  connected.Set("connected", true);
  connected.Set("userIsConnecting", false);
  Write(std::move(connected));
  report_.Run("connected", base::Value::Dict());
}

void StandInZelkExtension::Write(base::Value::Dict values) {
  // Looked up for each write instead of being kept, since the extension can be disabled or
  // unloaded between two writes.
  const extensions::Extension* extension = FindExtension(profile_);
  extensions::StorageFrontend* frontend =
      extensions::StorageFrontend::Get(profile_);
  if (!extension || !frontend) {
    base::Value::Dict details;
    details.Set("error", "the built-in extension is not loaded");
    report_.Run("write_failed", std::move(details));
    return;
  }
  frontend->Set(extension, extensions::StorageAreaNamespace::kLocal,
                std::move(values),
                base::BindOnce(&StandInZelkExtension::OnWritten,
                               weak_factory_.GetWeakPtr()));
}

void StandInZelkExtension::OnWritten(
    extensions::StorageFrontend::ResultStatus status) {
  // Success is silent. Remove() and Set() share this callback, so "write_failed" can also mean
  // that a connect request could not be taken out.
  if (status.success) {
    return;
  }
  base::Value::Dict details;
  details.Set("error", status.error.value_or("write failed"));
  report_.Run("write_failed", std::move(details));
}

// static
void StandInZelkExtension::RunInWorker(Profile* profile,
                                       const std::string& script,
                                       ScriptCallback done) {
  content::StoragePartition* partition =
      extensions::util::GetStoragePartitionForExtensionId(kZelkExtensionId,
                                                          profile);
  content::ServiceWorkerContext* context =
      partition ? partition->GetServiceWorkerContext() : nullptr;
  if (!context) {
    // This answer comes before RunInWorker() returns, so callers must be ready for `done` to run
    // during the call.
    std::move(done).Run(base::Value(), "no service-worker context");
    return;
  }
  // The scope is the root of the extension's origin, and the storage key is derived from the same
  // URL; the worker is looked up by both.
  const GURL scope(std::string("chrome-extension://") + kZelkExtensionId + "/");
  // Exactly one of the two callbacks runs; they share `done`.
  auto shared_done = std::make_shared<ScriptCallback>(std::move(done));
  context->StartWorkerForScope(
      scope, blink::StorageKey::CreateFirstParty(url::Origin::Create(scope)),
      base::BindOnce(
          [](content::ServiceWorkerContext* context, std::string script,
             std::shared_ptr<ScriptCallback> done, int64_t version_id, int,
             int) {
            context->ExecuteScriptForTest(script, version_id, std::move(*done));
          },
          context, script, shared_done),
      base::BindOnce(
          [](std::shared_ptr<ScriptCallback> done,
             blink::ServiceWorkerStatusCode status) {
            std::move(*done).Run(base::Value(),
                                 "the worker did not start: status " +
                                     std::to_string(static_cast<int>(status)));
          },
          shared_done));
}

void StandInZelkExtension::ForwardFetchLogs() {
  base::Value::Dict request;
  request.Set(kStartFetchLogsKey, true);
  std::string json;
  base::JSONWriter::Write(base::Value(std::move(request)), &json);
  // The script reads chrome.storage.local.set({"startFetchLogs":true}), true. The comma makes its
  // result a plain true instead of the promise of set(), so the answer does not wait for the
  // worker's write.
  RunInWorker(profile_, "chrome.storage.local.set(" + json + "), true",
              base::BindOnce(&StandInZelkExtension::OnFetchLogsForwarded,
                             weak_factory_.GetWeakPtr()));
}

void StandInZelkExtension::OnFetchLogsForwarded(
    base::Value value,
    const std::optional<std::string>& error) {
  (void)value;
  base::Value::Dict details;
  // An error is either a missing context, a worker that did not start or a script that failed; the
  // key is then not reset.
  if (error) {
    details.Set("error", *error);
    report_.Run("fetch_logs_not_forwarded", std::move(details));
    return;
  }
  // The worker resets its own key once it has answered; this storage follows,
  // so the browser's next request is a change again.
  base::Value::Dict reset;
  reset.Set(kStartFetchLogsKey, false);
  Write(std::move(reset));
  // Does not wait for the reset to be stored; if that fails, a separate "write_failed" report
  // tells of it.
  report_.Run("fetch_logs_forwarded", std::move(details));
}

}  // namespace zelk::shell
