// Mirrors the platform's content::TestStoragePartition: a partition whose
// IndexedDB control and service-worker context a test supplies (both are
// not owned). Without a control set, GetIndexedDBControl() answers a control
// that keeps no observer (their receivers see a disconnection); without a
// context, GetServiceWorkerContext() answers null. Install one with
// BrowserContext::SetStoragePartitionForTesting().
#ifndef CONTENT_PUBLIC_TEST_TEST_STORAGE_PARTITION_H_
#define CONTENT_PUBLIC_TEST_TEST_STORAGE_PARTITION_H_

#include <memory>

#include "base/files/file_path.h"
#include "components/services/storage/public/mojom/indexed_db_control.h"
#include "content/public/browser/storage_partition.h"

namespace content {

class TestStoragePartition : public StoragePartition {
 public:
  TestStoragePartition();
  ~TestStoragePartition() override;

  void set_path(const base::FilePath& path) { path_ = path; }
  void set_indexed_db_control(storage::mojom::IndexedDBControl* control) {
    indexed_db_control_ = control;
  }
  void set_service_worker_context(ServiceWorkerContext* context) {
    service_worker_context_ = context;
  }

  // StoragePartition:
  base::FilePath GetPath() const override;
  storage::mojom::IndexedDBControl& GetIndexedDBControl() override;
  ServiceWorkerContext* GetServiceWorkerContext() override;

 private:
  class NullIndexedDBControl;

  base::FilePath path_;
  storage::mojom::IndexedDBControl* indexed_db_control_ = nullptr;
  ServiceWorkerContext* service_worker_context_ = nullptr;
  std::unique_ptr<NullIndexedDBControl> null_control_;
};

}  // namespace content

#endif  // CONTENT_PUBLIC_TEST_TEST_STORAGE_PARTITION_H_
