/*
 * Walks an archive with minizip and collects each entry's content, mode and name flag into a map.
 * A failed entry ends the walk and discards the map, so a test does not compare against half an
 * entry.
 */
#include "third_party/zlib/google/test/zip_test_util.h"

#include <unzip.h>

#include <vector>

#include "base/files/file_util.h"

namespace zip::test {

std::optional<std::map<std::string, ZippedEntry>> ReadZipForTesting(
    const base::FilePath& archive) {
  unzFile file = unzOpen64(archive.value().c_str());
  if (!file) {
    // minizip's reader refuses an archive without entries, which is only its
    // 22-byte end record.
    std::string bytes;
    if (base::ReadFileToString(archive, &bytes) && bytes.size() == 22 &&
        bytes.starts_with("PK\x05\x06")) {
      return std::map<std::string, ZippedEntry>();
    }
    return std::nullopt;
  }
  std::map<std::string, ZippedEntry> entries;
  bool ok = true;
  for (int status = unzGoToFirstFile(file); status == UNZ_OK && ok;
       status = unzGoToNextFile(file)) {
    unz_file_info64 info;
    char name[4096];
    if (unzGetCurrentFileInfo64(file, &info, name, sizeof(name), nullptr, 0,
                                nullptr, 0) != UNZ_OK ||
        unzOpenCurrentFile(file) != UNZ_OK) {
      ok = false;
      break;
    }
    ZippedEntry entry;
    // For example, 0x81A40000 gives 0x81A4, octal 0100644: a regular file with mode 0644.
    entry.mode = static_cast<uint32_t>(info.external_fa >> 16);
    // Bit 11 of the general-purpose flags marks a UTF-8 name.
    entry.utf8_name = (info.flag & (1u << 11)) != 0;
    std::vector<char> buffer(64 * 1024);
    int n;
    // Reads until 0, the end of the entry, because minizip compares the CRC at closing only once
    // all the data has been read.
    while ((n = unzReadCurrentFile(file, buffer.data(),
                                   static_cast<unsigned>(buffer.size()))) > 0) {
      entry.content.append(buffer.data(), static_cast<size_t>(n));
    }
    // A CRC mismatch shows in the read's last result or at closing.
    if (n < 0 || unzCloseCurrentFile(file) != UNZ_OK) {
      ok = false;
      break;
    }
    // If a name occurs twice, the later entry replaces the earlier.
    entries[name] = std::move(entry);
  }
  unzClose(file);
  if (!ok) {
    return std::nullopt;
  }
  return entries;
}

}  // namespace zip::test
