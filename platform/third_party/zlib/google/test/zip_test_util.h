// Reads an archive back with minizip's reader, for tests of what was zipped.
#ifndef THIRD_PARTY_ZLIB_GOOGLE_TEST_ZIP_TEST_UTIL_H_
#define THIRD_PARTY_ZLIB_GOOGLE_TEST_ZIP_TEST_UTIL_H_

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "base/files/file_path.h"

namespace zip::test {

struct ZippedEntry {
  std::string content;
  // The Unix mode from the external attributes' high half.
  uint32_t mode = 0;
  bool utf8_name = false;
};

// Every entry by its name in the archive (folders end in '/'), each content
// checked against its CRC; nothing when the archive cannot be read whole.
std::optional<std::map<std::string, ZippedEntry>> ReadZipForTesting(
    const base::FilePath& archive);

}  // namespace zip::test

#endif  // THIRD_PARTY_ZLIB_GOOGLE_TEST_ZIP_TEST_UTIL_H_
