/*
 * Owns a single DevToolsEngineHost and hands that same object out both as the IndexedDB control
 * and as the service worker context. Extension registration is passed straight on to it, so the
 * partition itself keeps no state but its path.
 */
#include "content/browser/devtools_engine/storage_partition_impl.h"

#include "content/browser/devtools_engine/devtools_engine_host.h"

namespace content {
namespace {

// The engine's own user data folder inside the browser context's directory.
constexpr char kEngineFolder[] = "Service Worker Engine";

}  // namespace

// static
std::unique_ptr<StoragePartitionImpl> StoragePartitionImpl::Create(
    const base::FilePath& path) {
  return std::unique_ptr<StoragePartitionImpl>(new StoragePartitionImpl(path));
}

// An empty path is passed on as empty, because appending to it would give a relative folder. A
// path of /data/Default gives the host /data/Default/Service Worker Engine.
StoragePartitionImpl::StoragePartitionImpl(const base::FilePath& path)
    : path_(path),
      host_(std::make_unique<DevToolsEngineHost>(
          path.empty() ? base::FilePath() : path.AppendASCII(kEngineFolder))) {}

StoragePartitionImpl::~StoragePartitionImpl() = default;

void StoragePartitionImpl::RegisterExtension(
    const std::string& extension_id,
    const base::FilePath& extension_dir) {
  host_->RegisterExtension(extension_id, extension_dir);
}

// Compares with the host's one registered id, so at most one id is reported as registered at a
// time.
bool StoragePartitionImpl::IsExtensionRegistered(
    const std::string& extension_id) const {
  return host_->registered_extension_id() == extension_id;
}

base::FilePath StoragePartitionImpl::GetPath() const {
  return path_;
}

storage::mojom::IndexedDBControl& StoragePartitionImpl::GetIndexedDBControl() {
  return *host_;
}

ServiceWorkerContext* StoragePartitionImpl::GetServiceWorkerContext() {
  return host_.get();
}

}  // namespace content
