#include "base/files/important_file_writer.h"

#include <stdio.h>

#include "base/files/file.h"
#include "base/files/file_util.h"

namespace base {

// static
bool ImportantFileWriter::WriteFileAtomically(
    const FilePath& path,
    std::string_view data,
    std::string_view /*histogram_suffix*/) {
  // The temporary file must be on the target's file system for the rename to be
  // atomic.
  FilePath temp_path;
  File temp = CreateAndOpenTemporaryFileInDir(path.DirName(), &temp_path);
  if (!temp.IsValid()) {
    return false;
  }
  const bool written =
      temp.WriteAtCurrentPosAndCheck(std::span<const uint8_t>(
          reinterpret_cast<const uint8_t*>(data.data()), data.size())) &&
      temp.Flush();
  temp.Close();
  if (!written ||
      ::rename(temp_path.value().c_str(), path.value().c_str()) != 0) {
    DeleteFile(temp_path);
    return false;
  }
  return true;
}

}  // namespace base
