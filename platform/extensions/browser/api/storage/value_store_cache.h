// Mirrors the platform's extensions::ValueStoreCache: the value stores of one
// storage area, one store per extension, made on first use. The platform has
// one subclass per area (a LevelDB folder for "local", the sync service's for
// "sync", policy for "managed"); the stand-in's one class keeps each store in
// "<folder>/<extension id>" as a JSON file, or in memory when it has no folder.
// Lives on the storage backend's sequence.
#ifndef EXTENSIONS_BROWSER_API_STORAGE_VALUE_STORE_CACHE_H_
#define EXTENSIONS_BROWSER_API_STORAGE_VALUE_STORE_CACHE_H_

#include <map>
#include <memory>

#include "base/files/file_path.h"
#include "extensions/common/extension_id.h"

namespace value_store {
class ValueStore;
}

namespace extensions {

class ValueStoreCache {
 public:
  ValueStoreCache(base::FilePath folder, bool read_only);
  ValueStoreCache(const ValueStoreCache&) = delete;
  ValueStoreCache& operator=(const ValueStoreCache&) = delete;
  ~ValueStoreCache();

  // The extension's store; null for a text that is not an extension identifier,
  // so that no identifier can name a file outside the folder.
  value_store::ValueStore* GetStorage(const ExtensionId& extension_id);

 private:
  const base::FilePath folder_;
  const bool read_only_;
  std::map<ExtensionId, std::unique_ptr<value_store::ValueStore>> stores_;
};

}  // namespace extensions

#endif  // EXTENSIONS_BROWSER_API_STORAGE_VALUE_STORE_CACHE_H_
