// Mirrors the platform's extensions/common/switches.h: the extension system's
// command-line switches that the stand-in reads.
#ifndef EXTENSIONS_COMMON_SWITCHES_H_
#define EXTENSIONS_COMMON_SWITCHES_H_

namespace extensions::switches {

// Comma-separated paths of unpacked extensions to load at start-up.
inline constexpr char kLoadExtension[] = "load-extension";

}  // namespace extensions::switches

#endif  // EXTENSIONS_COMMON_SWITCHES_H_
