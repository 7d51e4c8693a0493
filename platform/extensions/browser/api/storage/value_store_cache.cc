/*
 * Finds or makes the value store of an extension, keeping it for the cache's lifetime so that
 * later calls get the same object.
 */
#include "extensions/browser/api/storage/value_store_cache.h"

#include <utility>

#include "base/logging.h"
#include "components/crx_file/id_util.h"
#include "components/value_store/value_store.h"

namespace extensions {

ValueStoreCache::ValueStoreCache(base::FilePath folder, bool read_only)
    : folder_(std::move(folder)), read_only_(read_only) {}

ValueStoreCache::~ValueStoreCache() = default;

value_store::ValueStore* ValueStoreCache::GetStorage(
    const ExtensionId& extension_id) {
  auto it = stores_.find(extension_id);
  if (it != stores_.end()) {
    return it->second.get();
  }
  // Checked only when no store is found, which is enough because only ids that passed are ever
  // inserted.
  if (!crx_file::id_util::IdIsValid(extension_id)) {
    LOG(ERROR) << "Refusing storage for the invalid extension id \""
               << extension_id << "\"";
    return nullptr;
  }
  base::FilePath file =
      folder_.empty() ? base::FilePath() : folder_.AppendASCII(extension_id);
  auto store =
      std::make_unique<value_store::ValueStore>(std::move(file), read_only_);
  // Taken before the move below empties `store`; the map keeps ownership.
  value_store::ValueStore* raw = store.get();
  stores_.emplace(extension_id, std::move(store));
  return raw;
}

}  // namespace extensions
