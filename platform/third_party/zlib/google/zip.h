// Mirrors the platform's third_party/zlib/google/zip.h: zips a folder into an
// archive file, over zlib and minizip (Debian's libminizip). Entries are the
// folder's files and sub-folders at their paths relative to it, in name order;
// names that begin with "." are left out unless hidden files are asked for.
// Symbolic links, and anything that is neither a regular file nor a folder
// (pipes, sockets, devices), are never followed or read, so the archive holds
// only what lies inside the folder. Files of 4 GiB or more are written as
// Zip64 entries. On any failure the partly written archive is deleted and the
// reason logged (ERROR). Leaves out unzipping, ZipParams, file filters,
// progress callbacks and writing to an open descriptor.
#ifndef THIRD_PARTY_ZLIB_GOOGLE_ZIP_H_
#define THIRD_PARTY_ZLIB_GOOGLE_ZIP_H_

#include "base/files/file_path.h"

namespace zip {

// Deflate level of every entry. On product log text level 3 takes less than
// half the time of the default 6 for an archive about a fifth larger; level 1
// saves a little more time but grows the archive by another sixth, and these
// archives are mailed to support while someone waits for them.
inline constexpr int kCompressionLevel = 3;

// Zips the contents of `src_dir` into `dest_file` (replaced if present).
// True when the whole archive was written and closed.
bool Zip(const base::FilePath& src_dir,
         const base::FilePath& dest_file,
         bool include_hidden_files);

}  // namespace zip

#endif  // THIRD_PARTY_ZLIB_GOOGLE_ZIP_H_
