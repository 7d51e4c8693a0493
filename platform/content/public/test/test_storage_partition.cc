/*
 * A partition that hands back what a test set on it, with a built-in IndexedDB control to fall
 * back on.
 */
#include "content/public/test/test_storage_partition.h"

#include <utility>

namespace content {

// Drops every observer at once, so its receiver hears the disconnection.
class TestStoragePartition::NullIndexedDBControl
    : public storage::mojom::IndexedDBControl {
 public:
  void AddObserver(mojo::PendingRemote<storage::mojom::IndexedDBObserver>
                       observer) override {
    observer.reset();
  }
};

// Built up front because GetIndexedDBControl() returns a reference and so needs an object even
// when nothing was set.
TestStoragePartition::TestStoragePartition()
    : null_control_(std::make_unique<NullIndexedDBControl>()) {}

TestStoragePartition::~TestStoragePartition() = default;

base::FilePath TestStoragePartition::GetPath() const {
  return path_;
}

storage::mojom::IndexedDBControl& TestStoragePartition::GetIndexedDBControl() {
  // Chosen at each call, so setting null later brings the fallback back.
  return indexed_db_control_ ? *indexed_db_control_ : *null_control_;
}

ServiceWorkerContext* TestStoragePartition::GetServiceWorkerContext() {
  return service_worker_context_;
}

}  // namespace content
