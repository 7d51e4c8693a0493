/*
 * Wraps a POSIX descriptor: opens it from platform flags, reads and writes until the whole request
 * is done, and turns errno into File::Error. Initialize() sets the descriptor, the error code, and
 * the created and append marks that later calls rely on; most operations first check IsValid() and
 * fail without a system call when no file is open. Calls interrupted by a signal are repeated. The
 * char* overloads forward to the span ones, except ReadAtCurrentPos(), which has its own loop.
 */
#include "base/files/file.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <limits>
#include <utility>

#include "base/check.h"

namespace base {

namespace {

// The flags of which Initialize() accepts exactly one; a new way of opening must be added here, or
// it will be refused when used alone.
constexpr uint32_t kCreationFlags =
    File::FLAG_OPEN | File::FLAG_CREATE | File::FLAG_OPEN_ALWAYS |
    File::FLAG_CREATE_ALWAYS | File::FLAG_OPEN_TRUNCATED;

// Repeats a system call for as long as a signal interrupts it. It fits calls that report failure
// as -1 with the reason in errno, and it leaves errno as the last attempt set it, so callers can
// read it straight afterwards.
template <typename F>
auto RetryOnEintr(F f) {
  decltype(f()) result;
  do {
    result = f();
  } while (result == -1 && errno == EINTR);
  return result;
}

// Maps a missing count to -1 for the int overloads. The cast cannot overflow, because the count is
// never larger than the int size those overloads were given.
int ToInt(std::optional<size_t> count) {
  return count ? static_cast<int>(*count) : -1;
}

}  // namespace

File::File() = default;

File::File(const FilePath& path, uint32_t flags) {
  Initialize(path, flags);
}

// Reads file_ rather than the parameter, which has already been moved from; this relies on file_
// being declared before error_details_ in the class.
File::File(ScopedPlatformFile platform_file)
    : file_(std::move(platform_file)),
      error_details_(file_.is_valid() ? FILE_OK : FILE_ERROR_FAILED) {}

File::File(PlatformFile platform_file)
    : File(ScopedPlatformFile(platform_file)) {}

File::File(Error error_details) : error_details_(error_details) {}

// Only the descriptor moves. The other fields are copied, so the source keeps its old error code
// and marks.
File::File(File&& other) noexcept
    : file_(std::move(other.file_)),
      error_details_(other.error_details_),
      created_(other.created_),
      append_(other.append_) {}

File& File::operator=(File&& other) noexcept {
  if (this != &other) {
    file_ = std::move(other.file_);
    error_details_ = other.error_details_;
    created_ = other.created_;
    append_ = other.append_;
  }
  return *this;
}

File::~File() = default;

void File::Initialize(const FilePath& path, uint32_t flags) {
  // The old file is closed before the flags are checked, so a refused or failed call leaves no
  // file open.
  Close();
  created_ = false;
  append_ = false;

  // The test below finds a single bit by clearing the lowest one. FLAG_CREATE alone is 2, and 2 &
  // 1 is 0, so it passes; FLAG_OPEN | FLAG_CREATE is 3, and 3 & 2 is 2, so it is refused.
  const uint32_t creation = flags & kCreationFlags;
  // Exactly one way of opening, and some access; anything else is refused
  // rather than guessed.
  if (creation == 0 || (creation & (creation - 1)) != 0 ||
      !(flags & (FLAG_READ | FLAG_WRITE | FLAG_APPEND)) ||
      ((flags & FLAG_OPEN_TRUNCATED) && !(flags & FLAG_WRITE))) {
    error_details_ = FILE_ERROR_INVALID_OPERATION;
    return;
  }

  int open_flags = O_CLOEXEC;
  if (flags & FLAG_CREATE) {
    open_flags |= O_CREAT | O_EXCL;
  } else if (flags & FLAG_CREATE_ALWAYS) {
    open_flags |= O_CREAT | O_TRUNC;
  } else if (flags & FLAG_OPEN_TRUNCATED) {
    open_flags |= O_TRUNC;
  }

  // FLAG_APPEND implies write access by itself, so FLAG_WRITE makes no difference next to it.
  if (flags & FLAG_APPEND) {
    open_flags |= O_APPEND | ((flags & FLAG_READ) ? O_RDWR : O_WRONLY);
  } else if ((flags & FLAG_READ) && (flags & FLAG_WRITE)) {
    open_flags |= O_RDWR;
  } else if (flags & FLAG_WRITE) {
    open_flags |= O_WRONLY;
  } else {
    open_flags |= O_RDONLY;
  }

  constexpr mode_t kMode = S_IRUSR | S_IWUSR;
  const char* name = path.value().c_str();
  int fd = RetryOnEintr([&] { return ::open(name, open_flags, kMode); });
  // FLAG_OPEN_ALWAYS first tries a plain open and creates only when the file is missing. A single
  // open() with O_CREAT would not tell whether the file was new; O_EXCL on the second attempt
  // makes success mean that this call created it.
  if (fd < 0 && (flags & FLAG_OPEN_ALWAYS) && errno == ENOENT) {
    fd = RetryOnEintr(
        [&] { return ::open(name, open_flags | O_CREAT | O_EXCL, kMode); });
    if (fd < 0 && errno == EEXIST) {
      // Someone else created it in between: open what is there now.
      fd = RetryOnEintr([&] { return ::open(name, open_flags, kMode); });
    } else if (fd >= 0) {
      created_ = true;
    }
  }
  if (fd < 0) {
    // errno still belongs to the last open() here; another library call placed before this line
    // could overwrite it.
    error_details_ = GetLastFileError();
    return;
  }
  // FLAG_CREATE_ALWAYS counts as created even when it truncated an existing file, because open()
  // does not report which of the two happened.
  if (flags & (FLAG_CREATE | FLAG_CREATE_ALWAYS)) {
    created_ = true;
  }
  append_ = (flags & FLAG_APPEND) != 0;
  file_.reset(fd);
  error_details_ = FILE_OK;
}

// The caller must close the returned descriptor. The error code is left as it was, as in Close(),
// so FILE_OK does not mean that a file is still open; use IsValid() for that.
PlatformFile File::TakePlatformFile() {
  return file_.release();
}

void File::Close() {
  file_.reset();
}

int64_t File::Seek(Whence whence, int64_t offset) {
  if (!IsValid()) {
    return -1;
  }
  // Lets Seek() pass its enum value directly to lseek().
  static_assert(SEEK_SET == FROM_BEGIN && SEEK_CUR == FROM_CURRENT &&
                SEEK_END == FROM_END);
  return ::lseek(file_.get(), static_cast<off_t>(offset),
                 static_cast<int>(whence));
}

// Asks again after a short read: for 10 bytes at offset 100, if pread() delivers 4, the next call
// wants 6 bytes at 104. A count below the requested size therefore means the end of the file was
// reached, and an empty span gives 0. An error after some bytes arrived discards the count, though
// the buffer may already be partly overwritten.
std::optional<size_t> File::Read(int64_t offset, std::span<uint8_t> data) {
  if (!IsValid() || offset < 0) {
    return std::nullopt;
  }
  size_t done = 0;
  while (done < data.size()) {
    const ssize_t n = RetryOnEintr([&] {
      return ::pread(file_.get(), data.data() + done, data.size() - done,
                     static_cast<off_t>(offset + static_cast<int64_t>(done)));
    });
    if (n < 0) {
      return std::nullopt;
    }
    if (n == 0) {
      break;
    }
    done += static_cast<size_t>(n);
  }
  return done;
}

int File::Read(int64_t offset, char* data, int size) {
  if (size < 0) {
    return -1;
  }
  return ToInt(Read(offset, std::span<uint8_t>(reinterpret_cast<uint8_t*>(data),
                                               static_cast<size_t>(size))));
}

// Uses read(), so the file position advances. After an error it may have moved past bytes whose
// number the caller never learns.
int File::ReadAtCurrentPos(char* data, int size) {
  if (!IsValid() || size < 0) {
    return -1;
  }
  int done = 0;
  while (done < size) {
    const ssize_t n = RetryOnEintr([&] {
      return ::read(file_.get(), data + done, static_cast<size_t>(size - done));
    });
    if (n < 0) {
      return -1;
    }
    if (n == 0) {
      break;
    }
    done += static_cast<int>(n);
  }
  return done;
}

// Fails when the file ends before the span is full, which plain Read() reports only as a smaller
// count.
bool File::ReadAndCheck(int64_t offset, std::span<uint8_t> data) {
  const std::optional<size_t> n = Read(offset, data);
  return n && *n == data.size();
}

std::optional<size_t> File::Write(int64_t offset,
                                  std::span<const uint8_t> data) {
  // With O_APPEND, Linux ignores the offset of pwrite; say what happens
  // instead.
  if (append_) {
    // The offset is dropped here, even a negative one.
    return WriteAtCurrentPos(data);
  }
  if (!IsValid() || offset < 0) {
    return std::nullopt;
  }
  size_t done = 0;
  while (done < data.size()) {
    const ssize_t n = RetryOnEintr([&] {
      return ::pwrite(file_.get(), data.data() + done, data.size() - done,
                      static_cast<off_t>(offset + static_cast<int64_t>(done)));
    });
    // Zero counts as failure too; otherwise a write that makes no progress would repeat forever.
    // Bytes written before a failure stay in the file, although the result does not say how many
    // there were.
    if (n <= 0) {
      return std::nullopt;
    }
    done += static_cast<size_t>(n);
  }
  return done;
}

// Writes at the file position and advances it, or at the end of the file when it was opened with
// FLAG_APPEND. Write() also comes here for append files.
std::optional<size_t> File::WriteAtCurrentPos(std::span<const uint8_t> data) {
  if (!IsValid()) {
    return std::nullopt;
  }
  size_t done = 0;
  while (done < data.size()) {
    const ssize_t n = RetryOnEintr([&] {
      return ::write(file_.get(), data.data() + done, data.size() - done);
    });
    if (n <= 0) {
      return std::nullopt;
    }
    done += static_cast<size_t>(n);
  }
  return done;
}

int File::Write(int64_t offset, const char* data, int size) {
  if (size < 0) {
    return -1;
  }
  return ToInt(Write(
      offset, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(data),
                                       static_cast<size_t>(size))));
}

int File::WriteAtCurrentPos(const char* data, int size) {
  if (size < 0) {
    return -1;
  }
  return ToInt(WriteAtCurrentPos(std::span<const uint8_t>(
      reinterpret_cast<const uint8_t*>(data), static_cast<size_t>(size))));
}

bool File::WriteAndCheck(int64_t offset, std::span<const uint8_t> data) {
  const std::optional<size_t> n = Write(offset, data);
  return n && *n == data.size();
}

bool File::WriteAtCurrentPosAndCheck(std::span<const uint8_t> data) {
  const std::optional<size_t> n = WriteAtCurrentPos(data);
  return n && *n == data.size();
}

int64_t File::GetLength() const {
  Info info;
  return GetInfo(&info) ? info.size : -1;
}

// The file position does not move, so after shrinking it can lie beyond the new end. Extending
// fills the new part with zeros.
bool File::SetLength(int64_t length) {
  if (!IsValid() || length < 0) {
    return false;
  }
  return RetryOnEintr([&] {
           return ::ftruncate(file_.get(), static_cast<off_t>(length));
         }) == 0;
}

bool File::Flush() {
  if (!IsValid()) {
    return false;
  }
  return RetryOnEintr([&] { return ::fsync(file_.get()); }) == 0;
}

bool File::GetInfo(Info* info) const {
  DCHECK(info);
  struct stat st;
  if (!IsValid() || ::fstat(file_.get(), &st) != 0) {
    return false;
  }
  info->size = st.st_size;
  info->is_directory = S_ISDIR(st.st_mode);
  info->is_symbolic_link = S_ISLNK(st.st_mode);
  return true;
}

// The descriptor's access must suit the mode: fcntl() wants write access for an exclusive lock and
// read access for a shared one. Otherwise it fails with EBADF, which comes back as
// FILE_ERROR_FAILED.
File::Error File::Lock(LockMode mode) {
  if (!IsValid()) {
    return FILE_ERROR_INVALID_OPERATION;
  }
  struct flock lock = {};
  lock.l_type = mode == LockMode::kExclusive ? F_WRLCK : F_RDLCK;
  lock.l_whence = SEEK_SET;
  lock.l_start = 0;
  lock.l_len = 0;  // The whole file, however long it grows.
  if (RetryOnEintr([&] { return ::fcntl(file_.get(), F_SETLK, &lock); }) == 0) {
    return FILE_OK;
  }
  // POSIX allows either code for a lock another process holds.
  if (errno == EAGAIN || errno == EACCES) {
    return FILE_ERROR_IN_USE;
  }
  return GetLastFileError();
}

// The range must cover what Lock() took, from the start with length 0, or part of the file would
// stay locked. Unlocking a file that holds no lock succeeds.
File::Error File::Unlock() {
  if (!IsValid()) {
    return FILE_ERROR_INVALID_OPERATION;
  }
  struct flock lock = {};
  lock.l_type = F_UNLCK;
  lock.l_whence = SEEK_SET;
  lock.l_start = 0;
  lock.l_len = 0;
  if (RetryOnEintr([&] { return ::fcntl(file_.get(), F_SETLK, &lock); }) == 0) {
    return FILE_OK;
  }
  return GetLastFileError();
}

// static
File::Error File::OSErrorToFileError(int saved_errno) {
  // Several codes share one result, so the exact errno is lost: EROFS and EISDIR both read as
  // access denied. Codes without a case, such as EINVAL, become FILE_ERROR_FAILED.
  switch (saved_errno) {
    case 0:
      return FILE_OK;
    case EACCES:
    case EISDIR:
    case EROFS:
    case EPERM:
      return FILE_ERROR_ACCESS_DENIED;
    case EBUSY:
    case ETXTBSY:
      return FILE_ERROR_IN_USE;
    case EEXIST:
      return FILE_ERROR_EXISTS;
    case EIO:
      return FILE_ERROR_IO;
    case ENOENT:
      return FILE_ERROR_NOT_FOUND;
    case ENFILE:
    case EMFILE:
      return FILE_ERROR_TOO_MANY_OPENED;
    case ENOMEM:
      return FILE_ERROR_NO_MEMORY;
    case ENOSPC:
      return FILE_ERROR_NO_SPACE;
    case ENOTDIR:
      return FILE_ERROR_NOT_A_DIRECTORY;
    case ENOTEMPTY:
      return FILE_ERROR_NOT_EMPTY;
    default:
      return FILE_ERROR_FAILED;
  }
}

// static
File::Error File::GetLastFileError() {
  // Call this directly after the failing system call, before anything else can change errno.
  return OSErrorToFileError(errno);
}

// static
std::string File::ErrorToString(Error error) {
  // Without a default case, compilers can warn when a new enumerator has no name here.
  // FILE_ERROR_MAX and values outside the enum give an empty string.
  switch (error) {
    case FILE_OK:
      return "FILE_OK";
    case FILE_ERROR_FAILED:
      return "FILE_ERROR_FAILED";
    case FILE_ERROR_IN_USE:
      return "FILE_ERROR_IN_USE";
    case FILE_ERROR_EXISTS:
      return "FILE_ERROR_EXISTS";
    case FILE_ERROR_NOT_FOUND:
      return "FILE_ERROR_NOT_FOUND";
    case FILE_ERROR_ACCESS_DENIED:
      return "FILE_ERROR_ACCESS_DENIED";
    case FILE_ERROR_TOO_MANY_OPENED:
      return "FILE_ERROR_TOO_MANY_OPENED";
    case FILE_ERROR_NO_MEMORY:
      return "FILE_ERROR_NO_MEMORY";
    case FILE_ERROR_NO_SPACE:
      return "FILE_ERROR_NO_SPACE";
    case FILE_ERROR_NOT_A_DIRECTORY:
      return "FILE_ERROR_NOT_A_DIRECTORY";
    case FILE_ERROR_INVALID_OPERATION:
      return "FILE_ERROR_INVALID_OPERATION";
    case FILE_ERROR_SECURITY:
      return "FILE_ERROR_SECURITY";
    case FILE_ERROR_ABORT:
      return "FILE_ERROR_ABORT";
    case FILE_ERROR_NOT_A_FILE:
      return "FILE_ERROR_NOT_A_FILE";
    case FILE_ERROR_NOT_EMPTY:
      return "FILE_ERROR_NOT_EMPTY";
    case FILE_ERROR_INVALID_URL:
      return "FILE_ERROR_INVALID_URL";
    case FILE_ERROR_IO:
      return "FILE_ERROR_IO";
    case FILE_ERROR_MAX:
      break;
  }
  return "";
}

}  // namespace base
