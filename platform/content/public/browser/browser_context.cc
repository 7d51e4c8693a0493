/*
 * Keeps a context's shutdown flag and its default storage partition, which is built from GetPath()
 * on first request unless one was set before.
 */
#include "content/public/browser/browser_context.h"

#include <utility>

#include "content/browser/devtools_engine/storage_partition_impl.h"
#include "content/public/browser/storage_partition.h"

namespace content {

BrowserContext::BrowserContext() = default;

BrowserContext::~BrowserContext() = default;

void BrowserContext::NotifyWillBeDestroyed() {
  shutdown_started_ = true;
}

StoragePartition* BrowserContext::GetDefaultStoragePartition() {
  // Tests the flag, not the pointer, so a null partition that was set stays null instead of being
  // created here.
  if (!partition_set_) {
    partition_set_ = true;
    default_partition_ = StoragePartitionImpl::Create(GetPath());
  }
  return default_partition_.get();
}

void BrowserContext::SetStoragePartitionForTesting(
    std::unique_ptr<StoragePartition> partition) {
  partition_set_ = true;
  default_partition_ = std::move(partition);
}

}  // namespace content
