/*
 * Turns bytes into extension identifiers and checks the form of given ones.
 */
#include "components/crx_file/id_util.h"

#include <openssl/sha.h>

#include <cstdint>

namespace crx_file::id_util {

std::string GenerateId(std::string_view input) {
  uint8_t digest[SHA256_DIGEST_LENGTH];
  SHA256(reinterpret_cast<const uint8_t*>(input.data()), input.size(), digest);
  std::string id;
  id.reserve(kIdSize * 2);
  for (size_t i = 0; i < kIdSize; ++i) {
    // High nibble first: the byte 0xe3 gives 'a' + 14 = 'o', then 'a' + 3 = 'd'.
    id.push_back(static_cast<char>('a' + (digest[i] >> 4)));
    id.push_back(static_cast<char>('a' + (digest[i] & 0x0f)));
  }
  return id;
}

std::string GenerateIdForPath(const base::FilePath& path) {
  // Hashes the path's text as given, so two spellings of one directory give different identifiers.
  return GenerateId(path.value());
}

bool IdIsValid(std::string_view id) {
  if (id.size() != kIdSize * 2) {
    return false;
  }
  for (char c : id) {
    if (c < 'a' || c > 'p') {
      return false;
    }
  }
  return true;
}

}  // namespace crx_file::id_util
