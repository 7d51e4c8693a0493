// An IndexedDB control for unit tests, in the shape of the platform's
// storage.mojom.IndexedDBControl: it keeps the observers added to it, sends
// them the notifications a test asks for (posted, as over a pipe), and can
// drop them all, as a control that lost its IndexedDB does, or drop each new
// one at once.
#ifndef CONTENT_PUBLIC_TEST_FAKE_INDEXED_DB_CONTROL_H_
#define CONTENT_PUBLIC_TEST_FAKE_INDEXED_DB_CONTROL_H_

#include <string>
#include <vector>

#include "components/services/storage/public/cpp/buckets/bucket_locator.h"
#include "components/services/storage/public/mojom/indexed_db_control.h"
#include "mojo/public/cpp/bindings/pending_remote.h"
#include "mojo/public/cpp/bindings/remote.h"

namespace content {

class FakeIndexedDBControl : public storage::mojom::IndexedDBControl {
 public:
  FakeIndexedDBControl();
  FakeIndexedDBControl(const FakeIndexedDBControl&) = delete;
  FakeIndexedDBControl& operator=(const FakeIndexedDBControl&) = delete;
  ~FakeIndexedDBControl() override;

  // Observers added from now on are dropped at once (their receivers see a
  // disconnection).
  void set_drop_new_observers(bool drop) { drop_new_observers_ = drop; }

  // Sends the notification to every observer still connected.
  void NotifyContentChanged(const storage::BucketLocator& bucket,
                            const std::u16string& database_name,
                            const std::u16string& object_store_name);
  void NotifyListChanged(const storage::BucketLocator& bucket);
  // Drops every observer.
  void DisconnectAll();

  // Observers whose receivers are still bound.
  size_t connected_observer_count() const;
  // Every AddObserver call, dropped ones included.
  size_t add_observer_calls() const { return add_observer_calls_; }

  // storage::mojom::IndexedDBControl:
  void AddObserver(
      mojo::PendingRemote<storage::mojom::IndexedDBObserver> observer) override;

 private:
  bool drop_new_observers_ = false;
  size_t add_observer_calls_ = 0;
  std::vector<mojo::Remote<storage::mojom::IndexedDBObserver>> observers_;
};

}  // namespace content

#endif  // CONTENT_PUBLIC_TEST_FAKE_INDEXED_DB_CONTROL_H_
