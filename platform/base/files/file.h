// Mirrors the platform's base::File on POSIX: a move-only owner of an open file
// with the platform's open flags, error codes, positioned and sequential reads
// and writes, length, flush and advisory locking. Lock() takes a non-blocking
// POSIX record lock over the whole file (fcntl F_SETLK): such a lock belongs to
// the process, so a second File of the same process does not see it, and
// closing any descriptor of the file in this process releases it. Descriptors
// are opened close-on-exec, and new files get mode 0600 (only the owner may
// read and write), as in the platform. Leaves out asynchronous files,
// delete-on-close, sharing modes, the last-access/modified times in Info and
// the tracing hooks.
#ifndef BASE_FILES_FILE_H_
#define BASE_FILES_FILE_H_

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "base/files/file_path.h"
#include "base/files/platform_file.h"

namespace base {

class File {
 public:
  // Exactly one of the first five flags says how the file is opened or created.
  enum Flags : uint32_t {
    FLAG_OPEN = 1 << 0,         // Opens an existing file.
    FLAG_CREATE = 1 << 1,       // Creates a new file; fails when it exists.
    FLAG_OPEN_ALWAYS = 1 << 2,  // Opens the file, creating it when missing.
    FLAG_CREATE_ALWAYS =
        1 << 3,  // Creates the file, truncating it when it exists.
    FLAG_OPEN_TRUNCATED =
        1 << 4,  // Opens an existing file and truncates it (needs FLAG_WRITE).
    FLAG_READ = 1 << 5,
    FLAG_WRITE = 1 << 6,
    FLAG_APPEND = 1 << 7,  // Every write goes to the end.
  };

  enum Whence { FROM_BEGIN = 0, FROM_CURRENT = 1, FROM_END = 2 };

  enum Error {
    FILE_OK = 0,
    FILE_ERROR_FAILED = -1,
    FILE_ERROR_IN_USE = -2,
    FILE_ERROR_EXISTS = -3,
    FILE_ERROR_NOT_FOUND = -4,
    FILE_ERROR_ACCESS_DENIED = -5,
    FILE_ERROR_TOO_MANY_OPENED = -6,
    FILE_ERROR_NO_MEMORY = -7,
    FILE_ERROR_NO_SPACE = -8,
    FILE_ERROR_NOT_A_DIRECTORY = -9,
    FILE_ERROR_INVALID_OPERATION = -10,
    FILE_ERROR_SECURITY = -11,
    FILE_ERROR_ABORT = -12,
    FILE_ERROR_NOT_A_FILE = -13,
    FILE_ERROR_NOT_EMPTY = -14,
    FILE_ERROR_INVALID_URL = -15,
    FILE_ERROR_IO = -16,
    FILE_ERROR_MAX = -17,
  };

  enum class LockMode { kShared, kExclusive };

  struct Info {
    int64_t size = 0;
    bool is_directory = false;
    bool is_symbolic_link = false;
  };

  File();
  File(const FilePath& path, uint32_t flags);
  explicit File(ScopedPlatformFile platform_file);
  explicit File(PlatformFile platform_file);
  explicit File(Error error_details);
  File(File&& other) noexcept;
  File& operator=(File&& other) noexcept;
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  ~File();

  void Initialize(const FilePath& path, uint32_t flags);

  bool IsValid() const { return file_.is_valid(); }
  // Whether the last Initialize() created the file.
  bool created() const { return created_; }
  Error error_details() const { return error_details_; }

  PlatformFile GetPlatformFile() const { return file_.get(); }
  PlatformFile TakePlatformFile();
  void Close();

  // Returns the new position, or -1.
  int64_t Seek(Whence whence, int64_t offset);

  // Reads up to `size` bytes at `offset` (retrying short reads until `size` or
  // the end of the file); returns the number read or -1. The position of the
  // file is not changed.
  int Read(int64_t offset, char* data, int size);
  int ReadAtCurrentPos(char* data, int size);
  std::optional<size_t> Read(int64_t offset, std::span<uint8_t> data);
  bool ReadAndCheck(int64_t offset, std::span<uint8_t> data);

  // Writes all `size` bytes at `offset` (at the end for FLAG_APPEND); returns
  // the number written or -1.
  int Write(int64_t offset, const char* data, int size);
  int WriteAtCurrentPos(const char* data, int size);
  std::optional<size_t> Write(int64_t offset, std::span<const uint8_t> data);
  std::optional<size_t> WriteAtCurrentPos(std::span<const uint8_t> data);
  bool WriteAndCheck(int64_t offset, std::span<const uint8_t> data);
  bool WriteAtCurrentPosAndCheck(std::span<const uint8_t> data);

  // Returns the length, or -1.
  int64_t GetLength() const;
  // Truncates or extends the file.
  bool SetLength(int64_t length);
  // Writes the file's data to the disk (fsync).
  bool Flush();
  bool GetInfo(Info* info) const;

  // Takes the lock without waiting: FILE_OK, FILE_ERROR_IN_USE when another
  // process holds a conflicting lock, or another error.
  Error Lock(LockMode mode = LockMode::kExclusive);
  Error Unlock();

  static Error OSErrorToFileError(int saved_errno);
  static Error GetLastFileError();
  static std::string ErrorToString(Error error);

 private:
  ScopedPlatformFile file_;
  Error error_details_ = FILE_ERROR_FAILED;
  bool created_ = false;
  bool append_ = false;
};

}  // namespace base

#endif  // BASE_FILES_FILE_H_
