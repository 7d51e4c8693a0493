// Mirrors the platform's content::StoragePartition: one partition of a
// browser context's storage, with its IndexedDB control and its
// service-worker context. Leaves out every other storage (cookies, caches,
// local storage, quota), the network context and the data-removal calls.
// A browser context's default partition is created on first use and owned by
// the context (content/public/browser/browser_context.h); the stand-in's
// default partition drives a real engine behind both interfaces
// (content/browser/devtools_engine/).
#ifndef CONTENT_PUBLIC_BROWSER_STORAGE_PARTITION_H_
#define CONTENT_PUBLIC_BROWSER_STORAGE_PARTITION_H_

#include "base/files/file_path.h"

namespace storage::mojom {
class IndexedDBControl;
}

namespace content {

class ServiceWorkerContext;

class StoragePartition {
 public:
  StoragePartition(const StoragePartition&) = delete;
  StoragePartition& operator=(const StoragePartition&) = delete;
  virtual ~StoragePartition() = default;

  virtual base::FilePath GetPath() const = 0;
  virtual storage::mojom::IndexedDBControl& GetIndexedDBControl() = 0;
  // Null when the partition has no service-worker system.
  virtual ServiceWorkerContext* GetServiceWorkerContext() = 0;

 protected:
  StoragePartition() = default;
};

}  // namespace content

#endif  // CONTENT_PUBLIC_BROWSER_STORAGE_PARTITION_H_
