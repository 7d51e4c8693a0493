// Mirrors the platform's extensions/browser/extension_util.h, as far as the
// storage partition of an extension goes. In the stand-in every extension's
// partition is the browser context's default one (as for the platform's
// component and regular extensions); an extension loaded from the browser's
// resource pack is registered with that partition's engine, its files written
// to a folder the engine can load. Leaves out the other helpers (incognito
// and file-access flags, site URLs, app checks).
#ifndef EXTENSIONS_BROWSER_EXTENSION_UTIL_H_
#define EXTENSIONS_BROWSER_EXTENSION_UTIL_H_

#include <string>

namespace content {
class BrowserContext;
class StoragePartition;
}  // namespace content

namespace extensions::util {

// Null when the context has no partition (or is null). `can_create` false
// still answers the default partition, which always exists once asked for.
content::StoragePartition* GetStoragePartitionForExtensionId(
    const std::string& extension_id,
    content::BrowserContext* browser_context,
    bool can_create = true);

}  // namespace extensions::util

#endif  // EXTENSIONS_BROWSER_EXTENSION_UTIL_H_
