// Mirrors the platform's base/files/file_util.h on POSIX: free functions to
// test, create, read, write, copy, move and delete files and folders, temporary
// files and folders, and POSIX permissions. As in the platform,
// ReadFileToString and Move refuse paths that reference a parent
// ("..") and WriteFile creates with mode 0666 less the umask. Move renames only
// (no copy across file systems). Leaves out file times, symbolic-link creation,
// memory-mapped and FILE* helpers and the Windows functions.
#ifndef BASE_FILES_FILE_UTIL_H_
#define BASE_FILES_FILE_UTIL_H_

#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <string_view>

#include "base/files/file.h"
#include "base/files/file_path.h"

namespace base {

bool PathExists(const FilePath& path);
bool PathIsReadable(const FilePath& path);
bool PathIsWritable(const FilePath& path);
bool DirectoryExists(const FilePath& path);

// Creates the folder and every missing parent (mode 0700). True when it exists
// as a folder afterwards; `error` (if not null) says why not.
bool CreateDirectoryAndGetError(const FilePath& full_path, File::Error* error);
bool CreateDirectory(const FilePath& full_path);

// One stat call; false when the path cannot be examined.
bool GetFileSize(const FilePath& file_path, int64_t* file_size);
bool GetFileInfo(const FilePath& file_path, File::Info* info);

// The absolute form with links resolved; empty when the path does not exist.
FilePath MakeAbsoluteFilePath(const FilePath& input);
bool GetCurrentDirectory(FilePath* path);
bool SetCurrentDirectory(const FilePath& path);
bool ReadSymbolicLink(const FilePath& symlink, FilePath* target);
// True when the path itself is a symbolic link (not what it points to).
bool IsLink(const FilePath& file_path);

// Copies a regular file's bytes, replacing `to_path`.
bool CopyFile(const FilePath& from_path, const FilePath& to_path);
// Renames `from_path` to `to_path`, replacing a file there. False for paths
// that reference a parent.
bool Move(const FilePath& from_path, const FilePath& to_path);

// Deletes a file or an empty folder; true when nothing is left at the path
// (also when nothing was).
bool DeleteFile(const FilePath& path);
// Deletes a file or a whole folder tree without following links; true when
// nothing is left.
bool DeletePathRecursively(const FilePath& path);

// Reads the whole file into `*contents` (which may be null). With a maximum,
// reads at most `max_size` bytes and returns false when the file is longer
// (`*contents` then holds the first `max_size` bytes). On a read error
// `*contents` is cleared.
bool ReadFileToString(const FilePath& path, std::string* contents);
bool ReadFileToStringWithMaxSize(const FilePath& path,
                                 std::string* contents,
                                 size_t max_size);

// Creates or truncates the file and writes all of `data`.
bool WriteFile(const FilePath& filename, std::span<const uint8_t> data);
bool WriteFile(const FilePath& filename, std::string_view data);
// Appends all of `data` to an existing file.
bool AppendToFile(const FilePath& filename, std::span<const uint8_t> data);
bool AppendToFile(const FilePath& filename, std::string_view data);

bool GetTempDir(FilePath* path);
FilePath GetHomeDir();

// Creates a new empty file (mode 0600) with a unique name in `dir`.
bool CreateTemporaryFileInDir(const FilePath& dir, FilePath* temp_file);
// As above, and returns it open for reading and writing (invalid on failure).
File CreateAndOpenTemporaryFileInDir(const FilePath& dir, FilePath* temp_file);
bool CreateTemporaryFile(FilePath* path);
// Creates a new folder (mode 0700) with a unique name starting with `prefix`
// under `base_dir`.
bool CreateTemporaryDirInDir(const FilePath& base_dir,
                             const FilePath::StringType& prefix,
                             FilePath* new_dir);
// As above, under the temporary folder.
bool CreateNewTempDirectory(const FilePath::StringType& prefix,
                            FilePath* new_temp_path);

// True for an existing folder without entries.
bool IsDirectoryEmpty(const FilePath& dir_path);

enum FilePermissionBits {
  FILE_PERMISSION_MASK = 0777,
  FILE_PERMISSION_USER_MASK = 0700,
  FILE_PERMISSION_GROUP_MASK = 0070,
  FILE_PERMISSION_OTHERS_MASK = 0007,
  FILE_PERMISSION_READ_BY_USER = 0400,
  FILE_PERMISSION_WRITE_BY_USER = 0200,
  FILE_PERMISSION_EXECUTE_BY_USER = 0100,
  FILE_PERMISSION_READ_BY_GROUP = 0040,
  FILE_PERMISSION_WRITE_BY_GROUP = 0020,
  FILE_PERMISSION_EXECUTE_BY_GROUP = 0010,
  FILE_PERMISSION_READ_BY_OTHERS = 0004,
  FILE_PERMISSION_WRITE_BY_OTHERS = 0002,
  FILE_PERMISSION_EXECUTE_BY_OTHERS = 0001,
};

bool GetPosixFilePermissions(const FilePath& path, int* mode);
bool SetPosixFilePermissions(const FilePath& path, int mode);

}  // namespace base

#endif  // BASE_FILES_FILE_UTIL_H_
