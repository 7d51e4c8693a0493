/*
 * Fetches the log snapshot that the extension keeps in IndexedDB and hands it, or nullopt, to a
 * callback. Begin observes the database, asks the extension for a fresh snapshot and reads at
 * once. Each read starts the extension's service worker, injects a script and polls a variable in
 * the worker until the script has set its result. A read that finds nothing leaves the fetch
 * waiting, and a change of the store starts another. Data, the time-out or the end of the profile
 * leads to Finish, which deletes the fetcher and then runs the callback.
 */
#include "zelk/extension_logs_reader.h"

#include <memory>
#include <utility>

#include "base/functional/bind.h"
#include "base/location.h"
#include "base/logging.h"
#include "base/strings/utf_string_conversions.h"
#include "base/supports_user_data.h"
#include "base/task/sequenced_task_runner.h"
#include "chrome/browser/profiles/profile.h"
#include "content/public/browser/service_worker_context.h"
#include "content/public/browser/storage_partition.h"
#include "extensions/browser/extension_util.h"
#include "mojo/public/cpp/bindings/pending_remote.h"
#include "url/gurl.h"
#include "url/origin.h"
#include "zelk/config.h"
#include "zelk/configuration_manager.h"
#include "zelk/zelk_extension.h"

namespace zelk {
namespace {

// This name and the store's go both into the read script and into the filter on change
// notifications, so a change here reaches both.
constexpr char kDatabaseName[] = "ZelkExtensionFullLogsSnapshot";
constexpr char kStoreName[] = "extensionLogs";
constexpr char kRecordKey[] = "latest";
constexpr char kStartFetchLogsKey[] = "startFetchLogs";
// Names the variable that the read script assigns; the two must change together.
constexpr char kResultExpression[] = "self.__zelkExtensionLogsResult";
// Disconnections of the IndexedDB observer in a row (without a notification
// between them) that are followed by observing again.
constexpr int kMaxObserverReconnects = 3;

// The read script's seven pieces: head, database name, the piece that
// declares the version, store name, the piece that declares the record key,
// record key, body. The function is asynchronous and invoked at once, so the
// evaluation returns before the database work is done; the result variable
// says when it is.
constexpr char kReadScriptHead[] =
    "(async () => {\n"
    "  self.__zelkExtensionLogsResult = {status: 'pending'};\n"
    "  try {\n"
    "    const dbName = '";
// IndexedDB refuses to open a database with a version lower than the stored one and runs an
// upgrade for a higher one, so this number has to keep step with whatever else opens the database.
constexpr char kReadScriptVersion[] =
    "';\n"
    "    const dbVersion = 2;\n"
    "    const storeName = '";
// The names are pasted between single quotes without escaping, so they must hold no quote,
// backslash or line break.
constexpr char kReadScriptRecordKeyDeclaration[] =
    "';\n"
    "    const recordKey = '";
// The record is read and deleted in one readwrite transaction, so no newer snapshot can be written
// in between and deleted unread. The promise resolves when the transaction ends, and also on error
// or abort, so a value that was read is still delivered if the delete fails. The connection is
// closed in every case, because an open one can block a later upgrade.
constexpr char kReadScriptBody[] =
    "';\n"
    "    const db = await new Promise((resolve, reject) => {\n"
    "      const request = indexedDB.open(dbName, dbVersion);\n"
    "      request.onupgradeneeded = () => {\n"
    "        const upgradeDb = request.result;\n"
    "        if (!upgradeDb.objectStoreNames.contains(storeName)) {\n"
    "          upgradeDb.createObjectStore(storeName);\n"
    "        }\n"
    "      };\n"
    "      request.onsuccess = () => resolve(request.result);\n"
    "      request.onerror = () => reject(request.error);\n"
    "      request.onblocked = () =>\n"
    "          reject(new Error('IDB upgrade blocked by another "
    "connection'));\n"
    "    });\n"
    "    let data = null;\n"
    "    try {\n"
    "      data = await new Promise((resolve) => {\n"
    "        const tx = db.transaction(storeName, 'readwrite');\n"
    "        const store = tx.objectStore(storeName);\n"
    "        let value = null;\n"
    "        const read = store.get(recordKey);\n"
    "        read.onsuccess = () => {\n"
    "          value = read.result === undefined ? null : read.result;\n"
    "          if (value !== null) {\n"
    "            store.delete(recordKey);\n"
    "          }\n"
    "        };\n"
    "        const ended = () => resolve(value);\n"
    "        tx.oncomplete = ended;\n"
    "        tx.onerror = ended;\n"
    "        tx.onabort = ended;\n"
    "      });\n"
    "    } finally {\n"
    "      db.close();\n"
    "    }\n"
    "    self.__zelkExtensionLogsResult = {status: 'complete', data: data};\n"
    "  } catch (e) {\n"
    "    self.__zelkExtensionLogsResult =\n"
    "        {status: 'complete', data: null, error: String(e)};\n"
    "  }\n"
    "})();\n";

std::string ReadScript() {
  std::string script = kReadScriptHead;
  script += kDatabaseName;
  script += kReadScriptVersion;
  script += kStoreName;
  script += kReadScriptRecordKeyDeclaration;
  script += kRecordKey;
  script += kReadScriptBody;
  return script;
}

// Serves both as the source of the storage key's origin and as the scope by which the service
// worker is found.
GURL ExtensionBaseUrl() {
  return GURL(std::string("chrome-extension") + "://" + kZelkExtensionId);
}

}  // namespace

// Ends the fetch when the profile is destroyed first: held as the profile's
// user data under the fetcher's address, removed by the fetcher when it
// finishes on its own.
class ExtensionLogsFetcher::ProfileWatch : public base::SupportsUserData::Data {
 public:
  explicit ProfileWatch(base::WeakPtr<ExtensionLogsFetcher> fetcher)
      : fetcher_(std::move(fetcher)) {}
  // Runs in two situations. If the profile is going away, the fetcher is still reachable and gets
  // told. If Finish removed the watch, the weak pointer is already invalid and nothing happens.
  ~ProfileWatch() override {
    if (fetcher_) {
      fetcher_->OnProfileDestroyed();
    }
  }

 private:
  base::WeakPtr<ExtensionLogsFetcher> fetcher_;
};

// static
void ExtensionLogsFetcher::Begin(Profile* profile, DoneCallback done) {
  // Here and for a missing configuration, the callback runs before Begin returns, so callers must
  // be ready for that.
  if (!profile) {
    std::move(done).Run(std::nullopt);
    return;
  }
  Config* config = ConfigurationManager::get_config(profile);
  if (!config) {
    LOG(WARNING) << "zelk::ExtensionLogsFetcher - Config unavailable";
    std::move(done).Run(std::nullopt);
    return;
  }
  // Owns itself until Finish.
  auto* fetcher = new ExtensionLogsFetcher(profile, std::move(done));
  // The fetcher's address as the key is different for each live fetcher, so several fetches on one
  // profile do not replace each other's watch.
  profile->SetUserData(fetcher, std::make_unique<ProfileWatch>(
                                    fetcher->weak_ptr_factory_.GetWeakPtr()));
  // Comes before the request to the extension; the other way round, a quick write could go
  // unnoticed.
  fetcher->ObserveIndexedDB();
  // Unretained is enough because the timer is a member and is destroyed with the fetcher.
  fetcher->timeout_timer_.Start(FROM_HERE, kExtensionLogsTimeout,
                                base::BindOnce(&ExtensionLogsFetcher::OnTimeout,
                                               base::Unretained(fetcher)));
  // Asks the extension to store a fresh snapshot.
  config->write_zelk_extension_value(kStartFetchLogsKey, base::Value(true));
  // A snapshot stored before is read at once.
  fetcher->StartReadAttempt();
}

// static
std::string ExtensionLogsFetcher::ReadScriptForTesting() {
  return ReadScript();
}

// The two names are converted once to UTF-16, the form in which the notifications carry them.
ExtensionLogsFetcher::ExtensionLogsFetcher(Profile* profile, DoneCallback done)
    : profile_(profile),
      done_callback_(std::move(done)),
      storage_key_(blink::StorageKey::CreateFirstParty(
          url::Origin::Create(ExtensionBaseUrl()))),
      database_name_(base::UTF8ToUTF16(kDatabaseName)),
      store_name_(base::UTF8ToUTF16(kStoreName)) {}

ExtensionLogsFetcher::~ExtensionLogsFetcher() = default;

void ExtensionLogsFetcher::OnIndexedDBListChanged(
    const storage::BucketLocator& /*bucket_locator*/) {
  // This notification names no store, so it starts no read and merely counts as a sign that the
  // connection works.
  observer_reconnects_ = 0;
}

void ExtensionLogsFetcher::OnIndexedDBContentChanged(
    const storage::BucketLocator& bucket_locator,
    const std::u16string& database_name,
    const std::u16string& object_store_name) {
  // The connection works again.
  observer_reconnects_ = 0;
  // Notifications can concern other origins, databases and stores, so all three have to match
  // before a read is worth starting.
  if (bucket_locator.storage_key == storage_key_ &&
      database_name == database_name_ && object_store_name == store_name_) {
    StartReadAttempt();
  }
}

void ExtensionLogsFetcher::ObserveIndexedDB() {
  content::StoragePartition* partition = profile_->GetDefaultStoragePartition();
  if (!partition) {
    // The fetch goes on without an observer; the read that Begin starts and the time-out still
    // apply.
    LOG(ERROR) << "zelk::ExtensionLogsFetcher - StoragePartition unavailable";
    return;
  }
  mojo::PendingRemote<storage::mojom::IndexedDBObserver> remote =
      observer_receiver_.BindNewPipeAndPassRemote();
  // The handler dies with the receiver, which dies with this object.
  observer_receiver_.set_disconnect_handler(base::BindOnce(
      &ExtensionLogsFetcher::OnObserverDisconnected, base::Unretained(this)));
  partition->GetIndexedDBControl().AddObserver(std::move(remote));
}

void ExtensionLogsFetcher::OnObserverDisconnected() {
  // A receiver that is still bound cannot be bound again, so this has to come before
  // ObserveIndexedDB.
  observer_receiver_.reset();
  // A control without its IndexedDB drops each new observer at once; do not
  // spin on it until the time-out.
  if (observer_reconnects_ >= kMaxObserverReconnects) {
    LOG(ERROR) << "zelk::ExtensionLogsFetcher - StoragePartition unavailable";
    return;
  }
  // With a limit of 3 and no notification in between, the first three disconnections raise the
  // count to 1, 2 and 3 and observe again. The fourth finds 3 and gives up on observing, but not
  // on the fetch.
  ++observer_reconnects_;
  ObserveIndexedDB();
}

void ExtensionLogsFetcher::StartReadAttempt() {
  if (read_in_flight_) {
    LOG(ZELK) << "zelk::ExtensionLogsFetcher - read in flight, queuing re-read";
    // A flag and not a count: however many changes arrive during a read, one more read afterwards
    // sees the latest state.
    reread_pending_ = true;
    return;
  }
  LOG(ZELK) << "zelk::ExtensionLogsFetcher - starting IDB read attempt";
  read_in_flight_ = true;

  content::StoragePartition* partition =
      extensions::util::GetStoragePartitionForExtensionId(kZelkExtensionId,
                                                          profile_);
  content::ServiceWorkerContext* context =
      partition ? partition->GetServiceWorkerContext() : nullptr;
  if (!context) {
    LOG(ERROR)
        << "zelk::ExtensionLogsFetcher - ServiceWorkerContext unavailable";
    // The re-read flag is set only during a read and cleared when that read ends, so it is false
    // here and this call does not start another attempt.
    EndReadAttempt();
    return;
  }
  context->StartWorkerForScope(
      ExtensionBaseUrl(), storage_key_,
      base::BindOnce(
          [](base::WeakPtr<ExtensionLogsFetcher> fetcher,
             content::ServiceWorkerContext* context, int64_t version_id,
             int /*process_id*/, int /*thread_id*/) {
            // The context is a raw pointer. It is passed on only if the fetcher still exists, and
            // the fetcher does not outlive the profile.
            if (fetcher) {
              fetcher->OnWorkerStarted(context, version_id);
            }
          },
          weak_ptr_factory_.GetWeakPtr(), context),
      base::BindOnce(&ExtensionLogsFetcher::OnWorkerStartFailed,
                     weak_ptr_factory_.GetWeakPtr()));
}

// Each path that ends a read without data must come through here. If one did not, read_in_flight_
// would stay true and later changes would be queued but never read.
void ExtensionLogsFetcher::EndReadAttempt() {
  // Cleared before the restart below, which would otherwise see a read in flight and queue itself
  // again.
  read_in_flight_ = false;
  if (reread_pending_) {
    reread_pending_ = false;
    StartReadAttempt();
  }
}

void ExtensionLogsFetcher::OnWorkerStarted(
    content::ServiceWorkerContext* context,
    int64_t version_id) {
  LOG(ZELK) << "zelk::ExtensionLogsFetcher - SW started, version_id="
            << version_id << "; injecting IDB read script";
  // The version id travels with the callbacks, so the polls run in the worker version that
  // received the script.
  context->ExecuteScriptForTest(
      ReadScript(), version_id,
      base::BindOnce(&ExtensionLogsFetcher::OnReadScriptDone,
                     weak_ptr_factory_.GetWeakPtr(), context, version_id));
}

void ExtensionLogsFetcher::OnWorkerStartFailed(
    blink::ServiceWorkerStatusCode status) {
  LOG(ERROR) << "zelk::ExtensionLogsFetcher - SW failed to start: "
             << static_cast<int>(status);
  EndReadAttempt();
}

void ExtensionLogsFetcher::OnReadScriptDone(
    content::ServiceWorkerContext* context,
    int64_t version_id,
    base::Value /*result*/,
    const std::optional<std::string>& error) {
  // An error here means the script could not be evaluated. Failures inside the asynchronous
  // function show up later, in the result variable.
  if (error) {
    LOG(ERROR) << "zelk::ExtensionLogsFetcher - failed to start IDB read "
                  "script: "
               << *error;
    EndReadAttempt();
    return;
  }
  PollResult(context, version_id, 0);
}

void ExtensionLogsFetcher::PollResult(content::ServiceWorkerContext* context,
                                      int64_t version_id,
                                      int attempt) {
  // Attempts count from 0, so the expression is evaluated at most kExtensionLogsMaxPolls times for
  // one read. Running out ends this read and not the fetch.
  if (attempt >= kExtensionLogsMaxPolls) {
    LOG(ERROR) << "zelk::ExtensionLogsFetcher - timed out waiting for IDB "
                  "read script result";
    EndReadAttempt();
    return;
  }
  context->ExecuteScriptForTest(
      kResultExpression, version_id,
      base::BindOnce(&ExtensionLogsFetcher::OnReadResult,
                     weak_ptr_factory_.GetWeakPtr(), context, version_id,
                     attempt));
}

void ExtensionLogsFetcher::OnReadResult(
    content::ServiceWorkerContext* context,
    int64_t version_id,
    int attempt,
    base::Value result,
    const std::optional<std::string>& error) {
  if (error) {
    LOG(ERROR) << "zelk::ExtensionLogsFetcher - error checking script result: "
               << *error;
    EndReadAttempt();
    return;
  }
  const base::Value::Dict* dict = result.GetIfDict();
  const std::string* status = dict ? dict->FindString("status") : nullptr;
  // A pending status, a missing one or a result that is no dictionary all lead to another poll
  // after the delay.
  if (!status || *status != "complete") {
    base::SequencedTaskRunner::GetCurrentDefault()->PostDelayedTask(
        FROM_HERE,
        base::BindOnce(&ExtensionLogsFetcher::PollResult,
                       weak_ptr_factory_.GetWeakPtr(), context, version_id,
                       attempt + 1),
        kExtensionLogsPollDelay);
    return;
  }
  // A status was found, so dict is not null here. The script reports an error together with null
  // data, so after the log line the code goes on to EndReadAttempt.
  if (const std::string* script_error = dict->FindString("error")) {
    LOG(ERROR) << "zelk::ExtensionLogsFetcher - IDB script error: "
               << *script_error;
  }
  const base::Value::Dict* data = dict->FindDict("data");
  LOG(ZELK) << "zelk::ExtensionLogsFetcher - IDB read result"
            << " status=complete data_present=" << (data ? 1 : 0);
  // Data counts as present if it is a dictionary, even an empty one.
  if (data) {
    // Finish deletes this object, so nothing may touch a member after it.
    Finish(base::Value(data->Clone()));
    return;
  }
  // The extension's write of a snapshot, or the time-out, comes next.
  EndReadAttempt();
}

void ExtensionLogsFetcher::OnTimeout() {
  LOG(ERROR) << "zelk::ExtensionLogsFetcher - Timeout waiting for "
             << kStoreName << " IDB record";
  Finish(std::nullopt);
}

void ExtensionLogsFetcher::OnProfileDestroyed() {
  // Keeps Finish from calling RemoveUserData on a profile that is already destroying its user
  // data.
  profile_ = nullptr;
  Finish(std::nullopt);
}

void ExtensionLogsFetcher::Finish(std::optional<base::Value> payload) {
  if (!done_callback_) {
    return;
  }
  timeout_timer_.Stop();
  observer_receiver_.reset();
  // Late answers of the worker find no fetcher.
  weak_ptr_factory_.InvalidateWeakPtrs();
  // The weak pointers must be invalid by now. Otherwise the watch's destructor would call
  // OnProfileDestroyed and enter Finish a second time while the callback is still set.
  if (profile_) {
    // Destroys the watch, whose fetcher pointer is now invalid.
    profile_->RemoveUserData(this);
  }
  // Moved into a local because the member is destroyed with the object on the next line. The
  // payload is a parameter and survives as well.
  DoneCallback done = std::move(done_callback_);
  delete this;
  // Runs last, when the timer, the observer and the watch are gone, so the callback may begin a
  // new fetch without meeting remains of this one.
  std::move(done).Run(std::move(payload));
}

}  // namespace zelk
