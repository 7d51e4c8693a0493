// Mirrors the platform's crx_file::id_util: extension identifiers are 32
// letters a-p, the first 128 bits of a SHA-256 digest written one nibble a
// letter. Left out: identifiers from public keys of packed files and the
// case-folding helpers.
#ifndef COMPONENTS_CRX_FILE_ID_UTIL_H_
#define COMPONENTS_CRX_FILE_ID_UTIL_H_

#include <string>
#include <string_view>

#include "base/files/file_path.h"

namespace crx_file::id_util {

// The number of bytes of the digest that make an identifier.
inline constexpr size_t kIdSize = 16;

// The identifier of `input`'s bytes.
std::string GenerateId(std::string_view input);

// The identifier of an extension that has no key: derived from its directory.
std::string GenerateIdForPath(const base::FilePath& path);

// True for exactly 32 characters, each a lower-case letter from a to p.
bool IdIsValid(std::string_view id);

}  // namespace crx_file::id_util

#endif  // COMPONENTS_CRX_FILE_ID_UTIL_H_
