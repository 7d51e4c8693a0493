// The stand-in's default storage partition of a browser context. Its
// IndexedDB control and service-worker context are those of a real engine
// (devtools_engine_host.h), started on first use and ended with the
// partition, which the browser context destroys with itself.
#ifndef CONTENT_BROWSER_DEVTOOLS_ENGINE_STORAGE_PARTITION_IMPL_H_
#define CONTENT_BROWSER_DEVTOOLS_ENGINE_STORAGE_PARTITION_IMPL_H_

#include <memory>
#include <string>

#include "base/files/file_path.h"
#include "content/public/browser/storage_partition.h"

namespace content {

class DevToolsEngineHost;

class StoragePartitionImpl : public StoragePartition {
 public:
  // `path` is the browser context's directory; an empty one leaves the
  // partition without an engine (every start fails).
  static std::unique_ptr<StoragePartitionImpl> Create(
      const base::FilePath& path);

  ~StoragePartitionImpl() override;

  // Makes the extension `extension_id`, whose unpacked files are in
  // `extension_dir`, the one the engine loads: its scope
  // "chrome-extension://<extension_id>/" and storage key stand for the
  // engine's copy of it. A new folder or id applies from the next engine start.
  void RegisterExtension(const std::string& extension_id,
                         const base::FilePath& extension_dir);

  bool IsExtensionRegistered(const std::string& extension_id) const;

  // The engine's host, for tests (binary, time-outs, the running process).
  DevToolsEngineHost* engine_host() { return host_.get(); }

  // StoragePartition:
  base::FilePath GetPath() const override;
  storage::mojom::IndexedDBControl& GetIndexedDBControl() override;
  ServiceWorkerContext* GetServiceWorkerContext() override;

 private:
  explicit StoragePartitionImpl(const base::FilePath& path);

  const base::FilePath path_;
  std::unique_ptr<DevToolsEngineHost> host_;
};

}  // namespace content

#endif  // CONTENT_BROWSER_DEVTOOLS_ENGINE_STORAGE_PARTITION_IMPL_H_
