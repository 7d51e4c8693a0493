// Mirrors the platform's extensions::StorageFrontend: the keyed service through
// which the browser reads and writes extensions' storage areas ("local" and
// "sync" persisted per profile in
// "<profile>/Local Extension Settings/<id>" and "<profile>/Sync Extension
// Settings/<id>", "managed" read-only, "session" in memory). Every operation
// runs on a blocking-allowed backend sequence and is answered later, on the UI
// thread, through its callback. A write that changes values reports the change:
// first to every storage-change observer, in the order they were added, then as
// the extension events "storage.onChanged" and "storage.<area>.onChanged"; its
// callback runs after that. Answers that arrive after the front end is gone are
// dropped. An off-the-record context shares its original's front end. Left out:
// quotas, bytes in use, key listing, session access levels and storage deletion
// on uninstall.
#ifndef EXTENSIONS_BROWSER_API_STORAGE_STORAGE_FRONTEND_H_
#define EXTENSIONS_BROWSER_API_STORAGE_STORAGE_FRONTEND_H_

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/functional/callback.h"
#include "base/memory/scoped_refptr.h"
#include "base/memory/weak_ptr.h"
#include "base/observer_list.h"
#include "base/observer_list_types.h"
#include "base/values.h"
#include "components/keyed_service/core/keyed_service.h"
#include "components/value_store/value_store.h"
#include "extensions/browser/api/storage/settings_namespace.h"
#include "extensions/browser/api/storage/storage_area_namespace.h"
#include "extensions/common/extension_id.h"

class BrowserContextKeyedServiceFactory;

namespace base {
class SequencedTaskRunner;
}

namespace content {
class BrowserContext;
}

namespace extensions {

class Extension;
class ValueStoreCache;

class StorageFrontend : public KeyedService {
 public:
  struct ResultStatus {
    ResultStatus();
    ResultStatus(const ResultStatus&);
    ResultStatus& operator=(const ResultStatus&);
    ~ResultStatus();

    bool success = true;
    std::optional<std::string> error;
  };

  struct GetResult {
    GetResult();
    GetResult(GetResult&&);
    GetResult& operator=(GetResult&&);
    ~GetResult();

    ResultStatus status;
    // The values read; present on success.
    std::optional<base::Value::Dict> data;
  };

  // Told of every change of every extension's storage, before the extension
  // events go out.
  class Observer : public base::CheckedObserver {
   public:
    // `changes` maps each changed key to {"oldValue", "newValue"}.
    virtual void OnStorageChanged(const ExtensionId& extension_id,
                                  StorageAreaNamespace storage_area,
                                  const base::Value& changes) = 0;
  };

  explicit StorageFrontend(content::BrowserContext* browser_context);
  StorageFrontend(const StorageFrontend&) = delete;
  StorageFrontend& operator=(const StorageFrontend&) = delete;
  ~StorageFrontend() override;

  // The context's front end, made on first use; null when the context has none.
  static StorageFrontend* Get(content::BrowserContext* context);
  static BrowserContextKeyedServiceFactory* GetFactoryInstance();

  // Whether the front end has a storage cache for the area.
  bool IsStorageEnabled(settings_namespace::Namespace settings_namespace) const;
  void DisableStorageForTesting(
      settings_namespace::Namespace settings_namespace);

  // Reads `keys` (every key for nullopt).
  void GetValues(scoped_refptr<const Extension> extension,
                 StorageAreaNamespace storage_area,
                 std::optional<std::vector<std::string>> keys,
                 base::OnceCallback<void(GetResult)> callback);
  void Set(scoped_refptr<const Extension> extension,
           StorageAreaNamespace storage_area,
           base::Value::Dict values,
           base::OnceCallback<void(ResultStatus)> callback);
  void Remove(scoped_refptr<const Extension> extension,
              StorageAreaNamespace storage_area,
              const std::vector<std::string>& keys,
              base::OnceCallback<void(ResultStatus)> callback);
  void Clear(scoped_refptr<const Extension> extension,
             StorageAreaNamespace storage_area,
             base::OnceCallback<void(ResultStatus)> callback);

  void AddObserver(Observer* observer);
  void RemoveObserver(Observer* observer);

  // Reports a change of an extension's storage area: the observers, then the
  // extension events.
  void OnSettingsChanged(const ExtensionId& extension_id,
                         StorageAreaNamespace storage_area,
                         base::Value changes);

 private:
  using WriteOperation =
      base::OnceCallback<value_store::ValueStore::WriteResult(
          value_store::ValueStore*)>;

  ValueStoreCache* GetCache(StorageAreaNamespace storage_area) const;
  void RunWrite(scoped_refptr<const Extension> extension,
                StorageAreaNamespace storage_area,
                WriteOperation operation,
                base::OnceCallback<void(ResultStatus)> callback);
  void OnReadFinished(base::OnceCallback<void(GetResult)> callback,
                      value_store::ValueStore::ReadResult result);
  void OnWriteFinished(const ExtensionId& extension_id,
                       StorageAreaNamespace storage_area,
                       base::OnceCallback<void(ResultStatus)> callback,
                       value_store::ValueStore::WriteResult result);

  content::BrowserContext* const browser_context_;
  const scoped_refptr<base::SequencedTaskRunner> backend_task_runner_;
  // Made here, used and destroyed on the backend sequence.
  std::map<StorageAreaNamespace, std::unique_ptr<ValueStoreCache>> caches_;
  base::ObserverList<Observer> observers_;
  base::WeakPtrFactory<StorageFrontend> weak_factory_{this};
};

}  // namespace extensions

#endif  // EXTENSIONS_BROWSER_API_STORAGE_STORAGE_FRONTEND_H_
