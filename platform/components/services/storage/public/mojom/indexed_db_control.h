// Stands in for the C++ that the platform generates from its
// "storage.mojom.IndexedDBControl" and "storage.mojom.IndexedDBObserver"
// interfaces: the observer's two notifications, the control's AddObserver, and
// the observer's proxy through which a mojo::Remote posts the notifications to
// the observer's sequence. Leaves out the control's other methods (usage
// queries, deletion, force-close, downloads) and the generated test
// interceptors.
#ifndef COMPONENTS_SERVICES_STORAGE_PUBLIC_MOJOM_INDEXED_DB_CONTROL_H_
#define COMPONENTS_SERVICES_STORAGE_PUBLIC_MOJOM_INDEXED_DB_CONTROL_H_

#include <memory>
#include <string>
#include <utility>

#include "components/services/storage/public/cpp/buckets/bucket_locator.h"
#include "mojo/public/cpp/bindings/pending_remote.h"

namespace storage::mojom {

class IndexedDBObserverProxy;

class IndexedDBObserver {
 public:
  using Proxy_ = IndexedDBObserverProxy;

  virtual ~IndexedDBObserver() = default;

  // The list of databases of a bucket changed (one created or deleted).
  virtual void OnIndexedDBListChanged(const storage::BucketLocator& bucket) = 0;
  // Data in an object store of a bucket's database changed.
  virtual void OnIndexedDBContentChanged(
      const storage::BucketLocator& bucket,
      const std::u16string& database_name,
      const std::u16string& object_store_name) = 0;
};

// What mojo::Remote<IndexedDBObserver> calls: each notification is posted to
// the observer's sequence with copies of its arguments.
class IndexedDBObserverProxy : public IndexedDBObserver {
 public:
  explicit IndexedDBObserverProxy(
      std::shared_ptr<mojo::internal::PipeState> pipe)
      : pipe_(std::move(pipe)) {}

  // IndexedDBObserver:
  void OnIndexedDBListChanged(const storage::BucketLocator& bucket) override {
    mojo::internal::PipeState::Post<IndexedDBObserver>(
        pipe_, [bucket](IndexedDBObserver* impl) {
          impl->OnIndexedDBListChanged(bucket);
        });
  }
  void OnIndexedDBContentChanged(
      const storage::BucketLocator& bucket,
      const std::u16string& database_name,
      const std::u16string& object_store_name) override {
    mojo::internal::PipeState::Post<IndexedDBObserver>(
        pipe_,
        [bucket, database_name, object_store_name](IndexedDBObserver* impl) {
          impl->OnIndexedDBContentChanged(bucket, database_name,
                                          object_store_name);
        });
  }

 private:
  std::shared_ptr<mojo::internal::PipeState> pipe_;
};

class IndexedDBControl {
 public:
  virtual ~IndexedDBControl() = default;

  // Every observer added hears of every bucket's changes until its receiver
  // is reset; a control that loses its IndexedDB drops its observers, which
  // then see their disconnection.
  virtual void AddObserver(
      mojo::PendingRemote<storage::mojom::IndexedDBObserver> observer) = 0;
};

}  // namespace storage::mojom

#endif  // COMPONENTS_SERVICES_STORAGE_PUBLIC_MOJOM_INDEXED_DB_CONTROL_H_
