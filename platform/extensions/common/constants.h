// Mirrors the platform's extensions/common/constants.h in its one constant
// used here: the scheme of extension pages. Leaves out the file names,
// directories and ids the rest of the platform's file declares.
#ifndef EXTENSIONS_COMMON_CONSTANTS_H_
#define EXTENSIONS_COMMON_CONSTANTS_H_

namespace extensions {

inline constexpr char kExtensionScheme[] = "chrome-extension";

}  // namespace extensions

#endif  // EXTENSIONS_COMMON_CONSTANTS_H_
