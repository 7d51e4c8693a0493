#include "extensions/browser/extension_util.h"

#include "content/public/browser/browser_context.h"
#include "content/public/browser/storage_partition.h"

namespace extensions::util {

content::StoragePartition* GetStoragePartitionForExtensionId(
    const std::string& /*extension_id*/,
    content::BrowserContext* browser_context,
    bool /*can_create*/) {
  if (!browser_context) {
    return nullptr;
  }
  return browser_context->GetDefaultStoragePartition();
}

}  // namespace extensions::util
