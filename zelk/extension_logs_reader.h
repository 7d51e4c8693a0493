// Reads the built-in extension's log snapshot for the support archive: asks the
// extension for a fresh snapshot ("startFetchLogs"), watches the profile's
// IndexedDB for it, and reads it out of the extension's database from inside
// the extension's service worker, within 30 seconds.
#ifndef ZELK_EXTENSION_LOGS_READER_H_
#define ZELK_EXTENSION_LOGS_READER_H_

#include <cstdint>
#include <optional>
#include <string>

#include "base/functional/callback.h"
#include "base/memory/raw_ptr.h"
#include "base/memory/weak_ptr.h"
#include "base/time/time.h"
#include "base/timer/timer.h"
#include "base/values.h"
#include "components/services/storage/public/cpp/buckets/bucket_locator.h"
#include "components/services/storage/public/mojom/indexed_db_control.h"
#include "mojo/public/cpp/bindings/receiver.h"
#include "third_party/blink/public/common/service_worker/service_worker_status_code.h"
#include "third_party/blink/public/common/storage_key/storage_key.h"

class Profile;

namespace content {
class ServiceWorkerContext;
}  // namespace content

namespace zelk {

inline constexpr base::TimeDelta kExtensionLogsTimeout = base::Seconds(30);
inline constexpr base::TimeDelta kExtensionLogsPollDelay =
    base::Milliseconds(100);
inline constexpr int kExtensionLogsMaxPolls = 50;

// One fetch for one profile. Owns itself: created by Begin, deleted by Finish.
// Everything runs on the UI thread.
class ExtensionLogsFetcher : public storage::mojom::IndexedDBObserver {
 public:
  // Gets the snapshot (a dictionary), or nothing.
  using DoneCallback = base::OnceCallback<void(std::optional<base::Value>)>;

  // Starts a fetch and returns at once. `done` runs exactly once: at once
  // without a value when `profile` is null or has no configuration, else when
  // the snapshot was read, after kExtensionLogsTimeout, or when the profile is
  // destroyed first.
  static void Begin(Profile* profile, DoneCallback done);

  ExtensionLogsFetcher(const ExtensionLogsFetcher&) = delete;
  ExtensionLogsFetcher& operator=(const ExtensionLogsFetcher&) = delete;
  ~ExtensionLogsFetcher() override;

  // storage::mojom::IndexedDBObserver:
  void OnIndexedDBListChanged(
      const storage::BucketLocator& bucket_locator) override;
  void OnIndexedDBContentChanged(
      const storage::BucketLocator& bucket_locator,
      const std::u16string& database_name,
      const std::u16string& object_store_name) override;

  // The read script run in the extension's service worker, joined from its
  // pieces.
  static std::string ReadScriptForTesting();

 private:
  class ProfileWatch;

  ExtensionLogsFetcher(Profile* profile, DoneCallback done);

  void ObserveIndexedDB();
  void StartReadAttempt();
  void EndReadAttempt();
  void OnWorkerStarted(content::ServiceWorkerContext* context,
                       int64_t version_id);
  void OnWorkerStartFailed(blink::ServiceWorkerStatusCode status);
  void OnReadScriptDone(content::ServiceWorkerContext* context,
                        int64_t version_id,
                        base::Value result,
                        const std::optional<std::string>& error);
  void PollResult(content::ServiceWorkerContext* context,
                  int64_t version_id,
                  int attempt);
  void OnReadResult(content::ServiceWorkerContext* context,
                    int64_t version_id,
                    int attempt,
                    base::Value result,
                    const std::optional<std::string>& error);
  void OnObserverDisconnected();
  void OnTimeout();
  // Ends the fetch without touching the profile, which is going.
  void OnProfileDestroyed();
  void Finish(std::optional<base::Value> payload);

  raw_ptr<Profile> profile_;
  DoneCallback done_callback_;
  const blink::StorageKey storage_key_;
  const std::u16string database_name_;
  const std::u16string store_name_;
  mojo::Receiver<storage::mojom::IndexedDBObserver> observer_receiver_{this};
  base::OneShotTimer timeout_timer_;
  bool read_in_flight_ = false;
  bool reread_pending_ = false;
  int observer_reconnects_ = 0;
  base::WeakPtrFactory<ExtensionLogsFetcher> weak_ptr_factory_{this};
};

}  // namespace zelk

#endif  // ZELK_EXTENSION_LOGS_READER_H_
