// Mirrors the platform's extensions/common/extension_id.h: an extension
// identifier is its 32-letter text.
#ifndef EXTENSIONS_COMMON_EXTENSION_ID_H_
#define EXTENSIONS_COMMON_EXTENSION_ID_H_

#include <set>
#include <string>
#include <vector>

namespace extensions {

using ExtensionId = std::string;
using ExtensionIdList = std::vector<ExtensionId>;
using ExtensionIdSet = std::set<ExtensionId>;

}  // namespace extensions

#endif  // EXTENSIONS_COMMON_EXTENSION_ID_H_
