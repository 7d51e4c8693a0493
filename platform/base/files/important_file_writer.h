// Mirrors the static half of the platform's base::ImportantFileWriter: writing
// a file so that readers see either the old or the new content, never a part.
// The data goes to a temporary file in the target's folder, is flushed to disk
// and then renamed over the target. Leaves out the scheduled, task-runner-based
// writer object and its histograms.
#ifndef BASE_FILES_IMPORTANT_FILE_WRITER_H_
#define BASE_FILES_IMPORTANT_FILE_WRITER_H_

#include <string_view>

#include "base/files/file_path.h"

namespace base {

class ImportantFileWriter {
 public:
  ImportantFileWriter() = delete;

  // True when `path` now holds exactly `data`. On failure the target keeps its
  // old content and no temporary file is left behind. `histogram_suffix` is
  // accepted for the platform's signature.
  static bool WriteFileAtomically(
      const FilePath& path,
      std::string_view data,
      std::string_view histogram_suffix = std::string_view());
};

}  // namespace base

#endif  // BASE_FILES_IMPORTANT_FILE_WRITER_H_
