/*
 * Wraps POSIX calls behind FilePath arguments and plain results, mostly a bool for success. Most
 * functions hold no state and ask the file system afresh, so an answer may be outdated by the time
 * a caller acts on it. Descriptor-based writes pass through RetryOnEintr and WriteAll, which hide
 * interrupted and partial writes, while copying and reading go through File. The string_view
 * overloads and the shorter temporary-file helpers only prepare arguments for a fuller variant.
 * Whether a function uses stat() or lstat() decides if it sees a link's target or the link itself.
 */
#include "base/files/file_util.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <ftw.h>
#include <limits.h>
#include <pwd.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace base {

namespace {

// Temporary names carry the product's name, so they can be told apart from
// other programs' files.
constexpr char kTempFileTemplate[] = ".com.zelkware.zelkbrowser.XXXXXX";

// Works only for calls that report failure as -1 and set errno. Any other failure is returned at
// once, with errno still set for the caller to read.
template <typename F>
auto RetryOnEintr(F f) {
  decltype(f()) result;
  do {
    result = f();
  } while (result == -1 && errno == EINTR);
  return result;
}

// write() may take fewer bytes than offered, so the loop goes on from where the last call stopped:
// with 10 bytes of which 4 are taken, the next call offers 6 from offset 4. Empty data skips the
// loop and succeeds.
bool WriteAll(int fd, std::span<const uint8_t> data) {
  size_t done = 0;
  while (done < data.size()) {
    const ssize_t n = RetryOnEintr(
        [&] { return ::write(fd, data.data() + done, data.size() - done); });
    // Zero counts as failure too, since `done` would not advance and the loop could spin forever.
    if (n <= 0) {
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

std::span<const uint8_t> AsBytes(std::string_view data) {
  return {reinterpret_cast<const uint8_t*>(data.data()), data.size()};
}

}  // namespace

// access() follows links, so a link whose target is gone counts as not existing.
bool PathExists(const FilePath& path) {
  return ::access(path.value().c_str(), F_OK) == 0;
}

bool PathIsReadable(const FilePath& path) {
  return ::access(path.value().c_str(), R_OK) == 0;
}

bool PathIsWritable(const FilePath& path) {
  return ::access(path.value().c_str(), W_OK) == 0;
}

// A link to a folder counts as a folder, because stat() follows it. CreateDirectoryAndGetError
// relies on this to step over parents that are links.
bool DirectoryExists(const FilePath& path) {
  struct stat st;
  return ::stat(path.value().c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool CreateDirectoryAndGetError(const FilePath& full_path, File::Error* error) {
  // The path and each of its parents up to the root or ".", deepest first.
  std::vector<FilePath> subpaths;
  // The walk stops at the path that is its own DirName(), which is not added itself. For "/a/b"
  // the list becomes "/a/b", "/a".
  for (FilePath path = full_path; path != path.DirName();
       path = path.DirName()) {
    subpaths.push_back(path);
  }
  // Happens when `full_path` is its own parent, such as the root. Adding it makes the loop below
  // still check that it is a folder.
  if (subpaths.empty()) {
    subpaths.push_back(full_path);
  }
  // Goes backwards, parents first, because mkdir() creates only the last component and needs the
  // rest to exist.
  for (auto it = subpaths.rbegin(); it != subpaths.rend(); ++it) {
    if (DirectoryExists(*it)) {
      continue;
    }
    if (::mkdir(it->value().c_str(), 0700) == 0) {
      continue;
    }
    // Must be saved before the next DirectoryExists() call, whose stat() can overwrite errno.
    const int saved_errno = errno;
    // Another thread or process may have made it meanwhile.
    if (DirectoryExists(*it)) {
      continue;
    }
    if (error) {
      *error = File::OSErrorToFileError(saved_errno);
    }
    return false;
  }
  if (error) {
    *error = File::FILE_OK;
  }
  return true;
}

bool CreateDirectory(const FilePath& full_path) {
  return CreateDirectoryAndGetError(full_path, nullptr);
}

bool GetFileSize(const FilePath& file_path, int64_t* file_size) {
  struct stat st;
  if (::stat(file_path.value().c_str(), &st) != 0) {
    return false;
  }
  *file_size = st.st_size;
  return true;
}

bool GetFileInfo(const FilePath& file_path, File::Info* info) {
  struct stat st;
  if (::stat(file_path.value().c_str(), &st) != 0) {
    return false;
  }
  info->size = st.st_size;
  info->is_directory = S_ISDIR(st.st_mode);
  info->is_symbolic_link = false;  // stat() follows links.
  return true;
}

FilePath MakeAbsoluteFilePath(const FilePath& input) {
  // With a null buffer realpath() allocates the result itself, so it has to be released with
  // free() once the FilePath is built.
  char* resolved = ::realpath(input.value().c_str(), nullptr);
  if (!resolved) {
    return FilePath();
  }
  FilePath result(resolved);
  ::free(resolved);
  return result;
}

bool GetCurrentDirectory(FilePath* path) {
  char buffer[PATH_MAX];
  if (!::getcwd(buffer, sizeof(buffer))) {
    return false;
  }
  *path = FilePath(buffer);
  return true;
}

bool SetCurrentDirectory(const FilePath& path) {
  return ::chdir(path.value().c_str()) == 0;
}

bool ReadSymbolicLink(const FilePath& symlink, FilePath* target) {
  char buffer[PATH_MAX];
  // readlink() adds no terminating null, so the length has to come from `n`. The target is
  // returned as stored in the link: a relative one stays relative.
  const ssize_t n = ::readlink(symlink.value().c_str(), buffer, sizeof(buffer));
  // A target that fills the buffer may have been cut short.
  if (n <= 0 || static_cast<size_t>(n) >= sizeof(buffer)) {
    target->clear();
    return false;
  }
  *target = FilePath(std::string_view(buffer, static_cast<size_t>(n)));
  return true;
}

bool IsLink(const FilePath& file_path) {
  struct stat st;
  return ::lstat(file_path.value().c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

// Checks the source fully before opening the target, because that open discards the target's old
// content. A missing source or a folder therefore leaves the target untouched.
bool CopyFile(const FilePath& from_path, const FilePath& to_path) {
  if (from_path.ReferencesParent() || to_path.ReferencesParent()) {
    return false;
  }
  File infile(from_path, File::FLAG_OPEN | File::FLAG_READ);
  File::Info info;
  if (!infile.IsValid() || !infile.GetInfo(&info) || info.is_directory) {
    return false;
  }
  File outfile(to_path, File::FLAG_CREATE_ALWAYS | File::FLAG_WRITE);
  if (!outfile.IsValid()) {
    return false;
  }
  std::vector<char> buffer(64 * 1024);
  for (;;) {
    const int n =
        infile.ReadAtCurrentPos(buffer.data(), static_cast<int>(buffer.size()));
    if (n < 0) {
      return false;
    }
    if (n == 0) {
      return true;
    }
    // A short write counts as failure; the rest of the chunk is not retried here.
    if (outfile.WriteAtCurrentPos(buffer.data(), n) != n) {
      return false;
    }
  }
}

bool Move(const FilePath& from_path, const FilePath& to_path) {
  if (from_path.ReferencesParent() || to_path.ReferencesParent()) {
    return false;
  }
  return ::rename(from_path.value().c_str(), to_path.value().c_str()) == 0;
}

bool DeleteFile(const FilePath& path) {
  struct stat st;
  if (::lstat(path.value().c_str(), &st) != 0) {
    // ENOTDIR means that a parent in the path is not a folder, so nothing can exist below it. Like
    // ENOENT, it counts as already deleted.
    return errno == ENOENT || errno == ENOTDIR;
  }
  // lstat() looked at the link itself, so a link to a folder goes to unlink() and its target
  // stays. rmdir() refuses a folder that still has entries.
  const int rv = S_ISDIR(st.st_mode) ? ::rmdir(path.value().c_str())
                                     : ::unlink(path.value().c_str());
  // Something else may have removed the entry since lstat(), which is the result wanted anyway.
  return rv == 0 || errno == ENOENT;
}

bool DeletePathRecursively(const FilePath& path) {
  struct stat st;
  if (::lstat(path.value().c_str(), &st) != 0) {
    return errno == ENOENT || errno == ENOTDIR;
  }
  if (!S_ISDIR(st.st_mode)) {
    return ::unlink(path.value().c_str()) == 0 || errno == ENOENT;
  }
  // Children before their folder; links are removed, never followed.
  auto remove_entry = [](const char* entry, const struct stat*, int type,
                         struct FTW*) {
    // FTW_DP is a folder whose contents were already visited. FTW_DNR is a folder that cannot be
    // read, so rmdir() works on it only if it is empty.
    const int rv =
        (type == FTW_DP || type == FTW_DNR) ? ::rmdir(entry) : ::unlink(entry);
    // A non-zero return stops the walk and becomes the result of nftw(), so one entry that cannot
    // be removed makes the whole call return false, with earlier removals already done.
    return (rv == 0 || errno == ENOENT) ? 0 : -1;
  };
  // 32 caps how many folders nftw() keeps open at once, not how deep the tree may be.
  return ::nftw(path.value().c_str(), remove_entry, 32, FTW_DEPTH | FTW_PHYS) ==
         0;
}

// Collects into a local buffer and hands it over only after the loop, so a read error leaves
// `contents` as emptied at the top. With a 10-byte file and `max_size` 4, the first read fills the
// buffer, the extra read returns 1, and the result is false with 4 bytes delivered.
bool ReadFileToStringWithMaxSize(const FilePath& path,
                                 std::string* contents,
                                 size_t max_size) {
  if (contents) {
    contents->clear();
  }
  if (path.ReferencesParent()) {
    return false;
  }
  File file(path, File::FLAG_OPEN | File::FLAG_READ);
  if (!file.IsValid()) {
    return false;
  }
  std::string buffer;
  // Sizes in /proc are reported as 0, so the size is only a hint and the file
  // is read to its end.
  const int64_t size_hint = file.GetLength();
  if (size_hint > 0) {
    // Capped by `max_size`, so a huge file does not reserve memory that would never be filled.
    buffer.reserve(std::min(static_cast<size_t>(size_hint), max_size));
  }
  constexpr size_t kChunk = 64 * 1024;
  bool within_limit = true;
  for (;;) {
    // Tested before reading, so a `max_size` of 0 goes straight to the extra byte and succeeds
    // only for an empty file.
    if (buffer.size() == max_size) {
      // Full: one more byte tells whether the file is longer than allowed.
      char extra;
      const int n = file.ReadAtCurrentPos(&extra, 1);
      if (n < 0) {
        return false;
      }
      within_limit = n == 0;
      break;
    }
    const size_t want = std::min(kChunk, max_size - buffer.size());
    const size_t old_size = buffer.size();
    // Grows the buffer to give the read room; the resize after it trims to what arrived. A short
    // read does not end the loop, only a read of 0 bytes does.
    buffer.resize(old_size + want);
    const int n =
        file.ReadAtCurrentPos(buffer.data() + old_size, static_cast<int>(want));
    if (n < 0) {
      return false;
    }
    buffer.resize(old_size + static_cast<size_t>(n));
    if (n == 0) {
      break;
    }
  }
  if (contents) {
    *contents = std::move(buffer);
  }
  return within_limit;
}

bool ReadFileToString(const FilePath& path, std::string* contents) {
  return ReadFileToStringWithMaxSize(path, contents,
                                     std::numeric_limits<size_t>::max());
}

bool WriteFile(const FilePath& filename, std::span<const uint8_t> data) {
  const int fd = RetryOnEintr([&] {
    return ::open(filename.value().c_str(),
                  O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  });
  if (fd < 0) {
    return false;
  }
  const bool written = WriteAll(fd, data);
  // close() comes first in the expression so that the descriptor is released even after a failed
  // write. Its result counts because some file systems report write errors only then.
  return ::close(fd) == 0 && written;
}

bool WriteFile(const FilePath& filename, std::string_view data) {
  return WriteFile(filename, AsBytes(data));
}

// Without O_CREAT a missing file is an error. O_APPEND puts each write at the current end of the
// file, even if another process has extended it meanwhile.
bool AppendToFile(const FilePath& filename, std::span<const uint8_t> data) {
  const int fd = RetryOnEintr([&] {
    return ::open(filename.value().c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
  });
  if (fd < 0) {
    return false;
  }
  const bool written = WriteAll(fd, data);
  return ::close(fd) == 0 && written;
}

bool AppendToFile(const FilePath& filename, std::string_view data) {
  return AppendToFile(filename, AsBytes(data));
}

// An empty TMPDIR is treated like an unset one. The folder is not checked for existence, and the
// result is always true.
bool GetTempDir(FilePath* path) {
  const char* tmp = std::getenv("TMPDIR");
  *path = FilePath(tmp && *tmp ? tmp : "/tmp");
  return true;
}

FilePath GetHomeDir() {
  const char* home = std::getenv("HOME");
  if (home && *home) {
    return FilePath(home);
  }
  struct passwd entry;
  struct passwd* found = nullptr;
  char buffer[4096];
  // getpwuid_r() also returns 0 when the user has no entry, leaving `found` null, so both need
  // testing. The strings in `entry` point into `buffer`.
  if (::getpwuid_r(::getuid(), &entry, buffer, sizeof(buffer), &found) == 0 &&
      found && found->pw_dir && *found->pw_dir) {
    return FilePath(found->pw_dir);
  }
  FilePath temp;
  GetTempDir(&temp);
  return temp;
}

File CreateAndOpenTemporaryFileInDir(const FilePath& dir, FilePath* temp_file) {
  // mkostemp() overwrites the trailing X characters in place, so it needs a writable string, and
  // `name` holds the real path only after the call.
  std::string name = dir.Append(kTempFileTemplate).value();
  const int fd =
      RetryOnEintr([&] { return ::mkostemp(name.data(), O_CLOEXEC); });
  if (fd < 0) {
    return File(File::GetLastFileError());
  }
  *temp_file = FilePath(name);
  return File(ScopedPlatformFile(fd));
}

bool CreateTemporaryFileInDir(const FilePath& dir, FilePath* temp_file) {
  // The returned File is a temporary that ends with this statement; the empty file stays on disk
  // under `temp_file`.
  return CreateAndOpenTemporaryFileInDir(dir, temp_file).IsValid();
}

bool CreateTemporaryFile(FilePath* path) {
  FilePath dir;
  return GetTempDir(&dir) && CreateTemporaryFileInDir(dir, path);
}

bool CreateTemporaryDirInDir(const FilePath& base_dir,
                             const FilePath::StringType& prefix,
                             FilePath* new_dir) {
  // mkdtemp() requires the name to end in six X characters, so a prefix "p_" becomes "p_XXXXXX".
  std::string name = base_dir
                         .Append(prefix.empty() ? std::string(kTempFileTemplate)
                                                : prefix + "XXXXXX")
                         .value();
  if (!::mkdtemp(name.data())) {
    return false;
  }
  *new_dir = FilePath(name);
  return true;
}

bool CreateNewTempDirectory(const FilePath::StringType& prefix,
                            FilePath* new_temp_path) {
  FilePath tmp;
  return GetTempDir(&tmp) &&
         CreateTemporaryDirInDir(tmp, prefix, new_temp_path);
}

bool IsDirectoryEmpty(const FilePath& dir_path) {
  DIR* dir = ::opendir(dir_path.value().c_str());
  // False also covers a folder that is missing or cannot be opened, so it does not prove that
  // there are entries.
  if (!dir) {
    return false;
  }
  bool empty = true;
  while (struct dirent* entry = ::readdir(dir)) {
    const std::string_view name(entry->d_name);
    if (name != "." && name != "..") {
      empty = false;
      break;
    }
  }
  ::closedir(dir);
  return empty;
}

bool GetPosixFilePermissions(const FilePath& path, int* mode) {
  struct stat st;
  if (::stat(path.value().c_str(), &st) != 0) {
    return false;
  }
  *mode = static_cast<int>(st.st_mode) & FILE_PERMISSION_MASK;
  return true;
}

// Takes permission bits only and refuses a mode with any other bit. A file at 02755 given 0640
// ends up at 02640.
bool SetPosixFilePermissions(const FilePath& path, int mode) {
  if ((mode & ~FILE_PERMISSION_MASK) != 0) {
    return false;
  }
  struct stat st;
  if (::stat(path.value().c_str(), &st) != 0) {
    return false;
  }
  // Keeps the bits outside the permission mask (set-id, sticky) as they are.
  const mode_t new_mode =
      (st.st_mode & ~static_cast<mode_t>(FILE_PERMISSION_MASK)) |
      static_cast<mode_t>(mode);
  return ::chmod(path.value().c_str(), new_mode) == 0;
}

}  // namespace base
