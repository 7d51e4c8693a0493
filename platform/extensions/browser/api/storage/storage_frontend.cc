/*
 * Serves an extension's storage reads and writes, one front end per browser context. A request
 * picks the cache of its area, runs against the extension's store on a single backend sequence and
 * is answered back on the calling sequence. A successful write that changed something is announced
 * to observers first, then as extension events, and then its own callback runs. The caches are
 * created and looked up here but used on the backend, so they are also destroyed there, behind the
 * operations already queued.
 */
#include "extensions/browser/api/storage/storage_frontend.h"

#include <utility>

#include "base/check.h"
#include "base/functional/bind.h"
#include "base/location.h"
#include "base/strings/stringprintf.h"
#include "base/task/sequenced_task_runner.h"
#include "base/task/thread_pool.h"
#include "base/trace_event/trace_event.h"
#include "components/keyed_service/content/browser_context_dependency_manager.h"
#include "components/keyed_service/content/browser_context_keyed_service_factory.h"
#include "content/public/browser/browser_context.h"
#include "content/public/browser/browser_thread.h"
#include "extensions/browser/api/storage/value_store_cache.h"
#include "extensions/browser/event_router.h"
#include "extensions/browser/event_router_factory.h"
#include "extensions/browser/extensions_browser_client.h"
#include "extensions/common/extension.h"

namespace extensions {

namespace {

using value_store::ValueStore;

constexpr char kStorageNotEnabledError[] = "Storage area is not enabled.";
// Reported when the area exists but its cache has no store for the extension, unlike the error
// above, where the area itself has no cache.
constexpr char kInvalidExtensionError[] =
    "Storage is not available for this extension.";
constexpr char kOnChangedEvent[] = "storage.onChanged";

// Picks the identifier for the area's own change event; the general storage.onChanged event uses
// STORAGE_ON_CHANGED instead.
events::HistogramValue AreaEventHistogram(StorageAreaNamespace storage_area) {
  switch (storage_area) {
    case StorageAreaNamespace::kLocal:
      return events::STORAGE_LOCAL_ON_CHANGED;
    case StorageAreaNamespace::kSync:
      return events::STORAGE_SYNC_ON_CHANGED;
    case StorageAreaNamespace::kManaged:
      return events::STORAGE_MANAGED_ON_CHANGED;
    case StorageAreaNamespace::kSession:
      return events::STORAGE_SESSION_ON_CHANGED;
    case StorageAreaNamespace::kInvalid:
      break;
  }
  return events::UNKNOWN;
}

// Reduces a store's status to success and a message; on success the error keeps its default value.
StorageFrontend::ResultStatus ToResultStatus(const ValueStore::Status& status) {
  StorageFrontend::ResultStatus result;
  result.success = status.ok();
  if (!status.ok()) {
    result.error = status.message;
  }
  return result;
}

// Runs on the backend sequence. The id and keys are taken by value because they travel inside the
// posted task, after the caller has returned.
ValueStore::ReadResult ReadOnBackend(
    ValueStoreCache* cache,
    ExtensionId extension_id,
    std::optional<std::vector<std::string>> keys) {
  ValueStore* store = cache->GetStorage(extension_id);
  // A missing store becomes an ordinary failed result, so the caller's callback still gets an
  // answer.
  if (!store) {
    ValueStore::ReadResult result;
    result.status =
        ValueStore::Status(ValueStore::OTHER_ERROR, kInvalidExtensionError);
    return result;
  }
  return store->Get(keys);
}

// The write counterpart of ReadOnBackend(): it finds the store, then lets the operation act on it.
// Without a store the operation is discarded unrun and the result carries no changes, so no change
// event follows.
ValueStore::WriteResult WriteOnBackend(
    ValueStoreCache* cache,
    ExtensionId extension_id,
    base::OnceCallback<ValueStore::WriteResult(ValueStore*)> operation) {
  ValueStore* store = cache->GetStorage(extension_id);
  if (!store) {
    ValueStore::WriteResult result;
    result.status =
        ValueStore::Status(ValueStore::OTHER_ERROR, kInvalidExtensionError);
    return result;
  }
  return std::move(operation).Run(store);
}

// Creates the front end of a context on first request and ties its lifetime to that context.
class StorageFrontendFactory : public BrowserContextKeyedServiceFactory {
 public:
  static StorageFrontendFactory* GetInstance() {
    // Allocated once and never deleted, which avoids destruction-order problems with other static
    // objects at process exit.
    static StorageFrontendFactory* const instance =
        new StorageFrontendFactory();
    return instance;
  }

  StorageFrontend* GetForBrowserContext(content::BrowserContext* context) {
    return static_cast<StorageFrontend*>(
        GetServiceForBrowserContext(context, /*create=*/true));
  }

 private:
  StorageFrontendFactory()
      : BrowserContextKeyedServiceFactory(
            "StorageFrontend",
            BrowserContextDependencyManager::GetInstance()) {
    // Changes are dispatched as events until the front end ends.
    DependsOn(EventRouterFactory::GetInstance());
  }
  ~StorageFrontendFactory() override = default;

  // BrowserContextKeyedServiceFactory:
  std::unique_ptr<KeyedService> BuildServiceInstanceForBrowserContext(
      content::BrowserContext* context) const override {
    return std::make_unique<StorageFrontend>(context);
  }
  content::BrowserContext* GetBrowserContextToUse(
      content::BrowserContext* context) const override {
    // An off-the-record context is redirected to its original, so both use the same front end and
    // see the same stored values.
    ExtensionsBrowserClient* client = ExtensionsBrowserClient::Get();
    CHECK(client) << "the extension system needs an ExtensionsBrowserClient";
    return client->GetContextRedirectedToOriginal(context);
  }
};

}  // namespace

StorageFrontend::ResultStatus::ResultStatus() = default;
StorageFrontend::ResultStatus::ResultStatus(const ResultStatus&) = default;
StorageFrontend::ResultStatus& StorageFrontend::ResultStatus::operator=(
    const ResultStatus&) = default;
StorageFrontend::ResultStatus::~ResultStatus() = default;

StorageFrontend::GetResult::GetResult() = default;
StorageFrontend::GetResult::GetResult(GetResult&&) = default;
StorageFrontend::GetResult& StorageFrontend::GetResult::operator=(GetResult&&) =
    default;
StorageFrontend::GetResult::~GetResult() = default;

// One sequenced runner serves all areas, so operations run in the order they were posted: a read
// issued after a write sees that write. MayBlock() allows disk access, and BLOCK_SHUTDOWN makes
// shutdown wait for tasks posted before it, so queued writes are not lost.
StorageFrontend::StorageFrontend(content::BrowserContext* browser_context)
    : browser_context_(browser_context),
      backend_task_runner_(base::ThreadPool::CreateSequencedTaskRunner(
          {base::MayBlock(), base::TaskShutdownBehavior::BLOCK_SHUTDOWN})) {
  const base::FilePath profile_path = browser_context_->GetPath();
  caches_[StorageAreaNamespace::kLocal] = std::make_unique<ValueStoreCache>(
      profile_path.AppendASCII("Local Extension Settings"),
      /*read_only=*/false);
  caches_[StorageAreaNamespace::kSync] = std::make_unique<ValueStoreCache>(
      profile_path.AppendASCII("Sync Extension Settings"), /*read_only=*/false);
  // No policy sets managed storage in the stand-in, so it is an empty read-only
  // area.
  caches_[StorageAreaNamespace::kManaged] =
      std::make_unique<ValueStoreCache>(base::FilePath(), /*read_only=*/true);
  // Like managed storage it has no directory, but it accepts writes.
  caches_[StorageAreaNamespace::kSession] =
      std::make_unique<ValueStoreCache>(base::FilePath(), /*read_only=*/false);
}

StorageFrontend::~StorageFrontend() {
  // Operations still queued on the backend use the caches; they go after them.
  for (auto& [area, cache] : caches_) {
    // The task does nothing but own the cache, which is freed along with it. Posting it to the
    // same sequence puts it behind earlier operations that hold raw pointers to the cache.
    backend_task_runner_->PostTask(
        FROM_HERE, base::BindOnce([](std::unique_ptr<ValueStoreCache>) {},
                                  std::move(cache)));
  }
}

// static
StorageFrontend* StorageFrontend::Get(content::BrowserContext* context) {
  return StorageFrontendFactory::GetInstance()->GetForBrowserContext(context);
}

// static
BrowserContextKeyedServiceFactory* StorageFrontend::GetFactoryInstance() {
  return StorageFrontendFactory::GetInstance();
}

// An area counts as enabled while its cache is in the map, so the answer changes after
// DisableStorageForTesting().
bool StorageFrontend::IsStorageEnabled(
    settings_namespace::Namespace settings_namespace) const {
  switch (settings_namespace) {
    case settings_namespace::LOCAL:
      return caches_.contains(StorageAreaNamespace::kLocal);
    case settings_namespace::SYNC:
      return caches_.contains(StorageAreaNamespace::kSync);
    case settings_namespace::MANAGED:
      return caches_.contains(StorageAreaNamespace::kManaged);
    case settings_namespace::INVALID:
      break;
  }
  return false;
}

void StorageFrontend::DisableStorageForTesting(
    settings_namespace::Namespace settings_namespace) {
  // Converts by way of the shared name: SYNC becomes "sync" and then kSync. INVALID becomes "" and
  // then kInvalid, which has no cache, so the call returns below without effect. The session area
  // cannot be named through this parameter.
  StorageAreaNamespace area =
      StorageAreaFromString(settings_namespace::ToString(settings_namespace));
  auto it = caches_.find(area);
  if (it == caches_.end()) {
    return;
  }
  // Requests already queued still finish against the cache, since its deletion waits behind them.
  // Later requests find no map entry and fail with kStorageNotEnabledError.
  backend_task_runner_->PostTask(
      FROM_HERE, base::BindOnce([](std::unique_ptr<ValueStoreCache>) {},
                                std::move(it->second)));
  caches_.erase(it);
}

// Reads the given keys, or passes nullopt through to the store when the caller named none. The
// extension must not be null; a disabled area is reported through the callback.
void StorageFrontend::GetValues(scoped_refptr<const Extension> extension,
                                StorageAreaNamespace storage_area,
                                std::optional<std::vector<std::string>> keys,
                                base::OnceCallback<void(GetResult)> callback) {
  CHECK(extension);
  ValueStoreCache* cache = GetCache(storage_area);
  if (!cache) {
    ValueStore::ReadResult result;
    result.status =
        ValueStore::Status(ValueStore::OTHER_ERROR, kStorageNotEnabledError);
    // Even this immediate failure is posted, so the callback does not run before GetValues() has
    // returned and callers see the same order as with a real read.
    content::GetUIThreadTaskRunner({})->PostTask(
        FROM_HERE, base::BindOnce(&StorageFrontend::OnReadFinished,
                                  weak_factory_.GetWeakPtr(),
                                  std::move(callback), std::move(result)));
    return;
  }
  // Unretained() holds because a cache is deleted only by a task posted later to this same
  // sequence. The reply uses a weak pointer: if the front end is gone by then, the callback is
  // dropped without being run.
  backend_task_runner_->PostTaskAndReplyWithResult(
      FROM_HERE,
      base::BindOnce(&ReadOnBackend, base::Unretained(cache), extension->id(),
                     std::move(keys)),
      base::BindOnce(&StorageFrontend::OnReadFinished,
                     weak_factory_.GetWeakPtr(), std::move(callback)));
}

// The values are bound now and the store is supplied on the backend, which gives the lambda the
// single-argument form that RunWrite() expects.
void StorageFrontend::Set(scoped_refptr<const Extension> extension,
                          StorageAreaNamespace storage_area,
                          base::Value::Dict values,
                          base::OnceCallback<void(ResultStatus)> callback) {
  RunWrite(std::move(extension), storage_area,
           base::BindOnce([](base::Value::Dict values,
                             ValueStore* store) { return store->Set(values); },
                          std::move(values)),
           std::move(callback));
}

void StorageFrontend::Remove(scoped_refptr<const Extension> extension,
                             StorageAreaNamespace storage_area,
                             const std::vector<std::string>& keys,
                             base::OnceCallback<void(ResultStatus)> callback) {
  // The keys are copied into the operation because the caller's vector may be gone when the
  // backend runs it.
  RunWrite(std::move(extension), storage_area,
           base::BindOnce([](std::vector<std::string> keys,
                             ValueStore* store) { return store->Remove(keys); },
                          keys),
           std::move(callback));
}

void StorageFrontend::Clear(scoped_refptr<const Extension> extension,
                            StorageAreaNamespace storage_area,
                            base::OnceCallback<void(ResultStatus)> callback) {
  // Needs no bound data; the changes reported by the store decide whether an event follows, as
  // with the other writes.
  RunWrite(std::move(extension), storage_area,
           base::BindOnce([](ValueStore* store) { return store->Clear(); }),
           std::move(callback));
}

// Observers are not owned and must be removed before they are destroyed.
void StorageFrontend::AddObserver(Observer* observer) {
  observers_.AddObserver(observer);
}

void StorageFrontend::RemoveObserver(Observer* observer) {
  observers_.RemoveObserver(observer);
}

// Announces one write to three audiences in turn: observers, listeners of the general event and
// listeners of the area's own event. A change in kLocal sends storage.onChanged with the changes
// and "local", then storage.local.onChanged with the changes alone.
void StorageFrontend::OnSettingsChanged(const ExtensionId& extension_id,
                                        StorageAreaNamespace storage_area,
                                        base::Value changes) {
  TRACE_EVENT0("browser", "SettingsObserver:OnSettingsChanged");
  // Zelk: the storage-change observers hear of a change before the extension
  // events go out, so the configuration has applied it before the extension's
  // own listeners can answer it.
  for (Observer& observer : observers_) {
    observer.OnStorageChanged(extension_id, storage_area, changes);
  }

  EventRouter* event_router = EventRouter::Get(browser_context_);
  // Without a router the extension events are skipped, but the observers above have already been
  // told.
  if (!event_router) {
    return;
  }
  const char* area_name = StorageAreaToString(storage_area);

  base::Value::List args;
  // Cloned because the second event still needs the changes; that one takes the original by move.
  args.Append(changes.Clone());
  args.Append(area_name);
  event_router->DispatchEventToExtension(
      extension_id,
      std::make_unique<Event>(events::STORAGE_ON_CHANGED, kOnChangedEvent,
                              std::move(args), browser_context_));

  base::Value::List area_args;
  area_args.Append(std::move(changes));
  event_router->DispatchEventToExtension(
      extension_id, std::make_unique<Event>(
                        AreaEventHistogram(storage_area),
                        base::StringPrintf("storage.%s.onChanged", area_name),
                        std::move(area_args), browser_context_));
}

// Gives null for a disabled area and for kInvalid, which both callers turn into a "not enabled"
// error. The pointer stays owned by the map.
ValueStoreCache* StorageFrontend::GetCache(
    StorageAreaNamespace storage_area) const {
  auto it = caches_.find(storage_area);
  return it == caches_.end() ? nullptr : it->second.get();
}

// Shared path of Set(), Remove() and Clear(), which differ only in the operation they pass. It
// must be called with a non-null extension; only the id goes on to the backend.
void StorageFrontend::RunWrite(
    scoped_refptr<const Extension> extension,
    StorageAreaNamespace storage_area,
    WriteOperation operation,
    base::OnceCallback<void(ResultStatus)> callback) {
  CHECK(extension);
  ValueStoreCache* cache = GetCache(storage_area);
  if (!cache) {
    ValueStore::WriteResult result;
    result.status =
        ValueStore::Status(ValueStore::OTHER_ERROR, kStorageNotEnabledError);
    // Posted rather than called directly, so a write to a disabled area also answers after the
    // caller has returned. The failed status keeps OnWriteFinished() from announcing a change.
    content::GetUIThreadTaskRunner({})->PostTask(
        FROM_HERE,
        base::BindOnce(&StorageFrontend::OnWriteFinished,
                       weak_factory_.GetWeakPtr(), extension->id(),
                       storage_area, std::move(callback), std::move(result)));
    return;
  }
  // The id and area are bound a second time for the reply, because the store's result does not say
  // whose data changed and OnWriteFinished() has to address the events. The cache pointer relies
  // on the same deletion order as in GetValues().
  backend_task_runner_->PostTaskAndReplyWithResult(
      FROM_HERE,
      base::BindOnce(&WriteOnBackend, base::Unretained(cache), extension->id(),
                     std::move(operation)),
      base::BindOnce(&StorageFrontend::OnWriteFinished,
                     weak_factory_.GetWeakPtr(), extension->id(), storage_area,
                     std::move(callback)));
}

void StorageFrontend::OnReadFinished(
    base::OnceCallback<void(GetResult)> callback,
    ValueStore::ReadResult result) {
  GetResult answer;
  answer.status = ToResultStatus(result.status);
  // Data is handed over only on success; after a failure the answer keeps its default data and the
  // status tells the reason.
  if (result.status.ok()) {
    answer.data = std::move(result.settings);
  }
  // A null callback is accepted and the result is simply dropped.
  if (callback) {
    std::move(callback).Run(std::move(answer));
  }
}

void StorageFrontend::OnWriteFinished(
    const ExtensionId& extension_id,
    StorageAreaNamespace storage_area,
    base::OnceCallback<void(ResultStatus)> callback,
    ValueStore::WriteResult result) {
  // A write that altered nothing, such as one with an empty set of changes, succeeds without an
  // event. A failed write is not announced even if its result lists changes.
  if (result.status.ok() && !result.changes.empty()) {
    OnSettingsChanged(extension_id, storage_area,
                      base::Value(std::move(result.changes)));
  }
  // Runs after the announcement, so observers have heard of the change by the time the writer
  // learns that it succeeded. A null callback does not suppress the events.
  if (callback) {
    std::move(callback).Run(ToResultStatus(result.status));
  }
}

}  // namespace extensions
