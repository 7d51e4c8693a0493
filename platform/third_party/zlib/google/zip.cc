/*
 * Zips a folder in two passes: ListEntries() collects relative paths, then AddEntry() streams each
 * one through a shared buffer into the archive. The folder may change between the passes, so
 * AddEntry() looks at each path again: one that has vanished is skipped, while a file that can no
 * longer be read as a regular file fails the run. Zip() closes the archive after success and
 * failure alike and keeps the output only if every step succeeded.
 */
#include "third_party/zlib/google/zip.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>
#include <zip.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "base/files/file_util.h"
#include "base/logging.h"

namespace zip {

namespace {

// Made by Unix (3) with the 3.0 format, so readers take the mode bits from the
// external attributes' high half.
constexpr uLong kVersionMadeBy = (3u << 8) | 30u;
// General-purpose bit 11: the entry's name is UTF-8.
constexpr uLong kUtf8NameFlag = 1u << 11;
constexpr uLong kMsDosDirectoryAttribute = 0x10;
constexpr size_t kReadBufferSize = 256 * 1024;

// The kind recorded at listing time decides how AddEntry() handles the path later.
struct Entry {
  std::string relative;  // '/'-separated, without a trailing '/'.
  bool is_directory;
};

bool IsAscii(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](char c) {
    // Where char is signed, bytes from 0x80 up are negative and would pass the comparison without
    // the cast.
    return static_cast<unsigned char>(c) < 0x80;
  });
}

zip_fileinfo FileInfoFor(const struct stat& st, bool is_directory) {
  // Zeroing leaves the DOS date field at 0, which makes minizip take the date from `tmz_date`.
  zip_fileinfo info = {};
  struct tm local = {};
  const time_t mtime = st.st_mtime;
  // Zip's basic date field has no time zone and by convention holds local time.
  if (localtime_r(&mtime, &local)) {
    info.tmz_date.tm_sec = static_cast<uInt>(local.tm_sec);
    info.tmz_date.tm_min = static_cast<uInt>(local.tm_min);
    info.tmz_date.tm_hour = static_cast<uInt>(local.tm_hour);
    info.tmz_date.tm_mday = static_cast<uInt>(local.tm_mday);
    info.tmz_date.tm_mon = static_cast<uInt>(local.tm_mon);
    // Zip dates start in 1980; earlier ones are written as 1980.
    info.tmz_date.tm_year = static_cast<uInt>(std::max(local.tm_year, 80));
  }
  // The type bits follow `is_directory`; 07777 keeps the permission, set-id and sticky bits.
  const uLong mode = is_directory ? (S_IFDIR | (st.st_mode & 07777))
                                  : (S_IFREG | (st.st_mode & 07777));
  // A folder with mode 0755 gives 0x41ED0010: the Unix mode in the high half and the DOS folder
  // bit in the low half, for readers that ignore Unix modes.
  info.external_fa =
      (mode << 16) | (is_directory ? kMsDosDirectoryAttribute : 0);
  return info;
}

// Lists `src_dir`'s entries depth-first in name order, links and special files
// left out.
bool ListEntries(const base::FilePath& src_dir,
                 bool include_hidden_files,
                 std::vector<Entry>* entries) {
  // An explicit stack of relative paths replaces recursion; the empty string stands for `src_dir`
  // itself.
  std::vector<std::string> pending = {std::string()};
  bool listed_root = false;
  while (!pending.empty()) {
    const std::string relative = std::move(pending.back());
    pending.pop_back();
    const base::FilePath dir =
        relative.empty() ? src_dir : src_dir.Append(relative);
    DIR* handle = ::opendir(dir.value().c_str());
    if (!handle) {
      if (!listed_root) {
        PLOG(ERROR) << "Cannot open the folder to zip " << dir.value();
        return false;
      }
      continue;  // A sub-folder removed meanwhile.
    }
    listed_root = true;
    std::vector<std::string> names;
    while (struct dirent* item = ::readdir(handle)) {
      const std::string name = item->d_name;
      if (name == "." || name == "..") {
        continue;
      }
      // A hidden folder dropped here is not pushed later, so its whole content is left out too.
      if (!include_hidden_files && name[0] == '.') {
        continue;
      }
      names.push_back(name);
    }
    ::closedir(handle);
    // readdir gives no useful order; sorting makes the entry order repeatable.
    std::sort(names.begin(), names.end());
    // Sub-folders go onto the stack in reverse, so they come out in order.
    std::vector<std::string> sub_folders;
    // A folder's own names are all recorded before a sub-folder is opened. With folder a holding
    // x, file b and folder c, the list is a, b, c, a/x.
    for (const std::string& name : names) {
      const std::string child = relative.empty() ? name : relative + "/" + name;
      struct stat st;
      // lstat describes a link itself, so links match neither branch below. A name that has
      // already gone is passed over.
      if (::lstat(src_dir.Append(child).value().c_str(), &st) != 0) {
        continue;
      }
      if (S_ISDIR(st.st_mode)) {
        entries->push_back({child, true});
        sub_folders.push_back(child);
      } else if (S_ISREG(st.st_mode)) {
        entries->push_back({child, false});
      }
    }
    for (auto it = sub_folders.rbegin(); it != sub_folders.rend(); ++it) {
      pending.push_back(*it);
    }
  }
  return true;
}

// Adds one entry; false when the archive could not take it. A file that has
// gone since it was listed is skipped (`*skipped`).
bool AddEntry(zipFile archive,
              const base::FilePath& src_dir,
              const Entry& entry,
              std::vector<char>& buffer,
              bool* skipped) {
  *skipped = false;
  const base::FilePath path = src_dir.Append(entry.relative);
  // Stays -1 for a folder, which makes the copy loop and the closing steps below do nothing.
  int fd = -1;
  struct stat st;
  if (entry.is_directory) {
    if (::lstat(path.value().c_str(), &st) != 0) {
      *skipped = true;
      return true;
    }
  } else {
    // No following a link that replaced the file after the listing, and no
    // blocking on a pipe that did.
    fd = ::open(path.value().c_str(),
                O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0 && errno == ENOENT) {
      *skipped = true;
      return true;
    }
    // fstat examines the opened descriptor, so the type check and the reading concern the same
    // file even if the path is replaced.
    if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
      PLOG(ERROR) << "Cannot read " << path.value() << " for the archive";
      if (fd >= 0) {
        ::close(fd);
      }
      return false;
    }
  }

  // The trailing slash is how a zip archive marks a folder.
  const std::string name =
      entry.is_directory ? entry.relative + "/" : entry.relative;
  const zip_fileinfo info = FileInfoFor(st, entry.is_directory);
  // Chosen before any data is written, from the size at opening. The limit is one byte below 4 GiB
  // because 0xffffffff in a 32-bit size field signals Zip64.
  const int zip64 = !entry.is_directory && st.st_size >= 0xffffffffLL ? 1 : 0;
  const int method = entry.is_directory ? 0 : Z_DEFLATED;
  const int level = entry.is_directory ? 0 : kCompressionLevel;
  // Negative window bits produce raw deflate data without a zlib header, as the zip format
  // requires.
  if (zipOpenNewFileInZip4_64(
          archive, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, method,
          level, 0, -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY, nullptr, 0,
          kVersionMadeBy, IsAscii(name) ? 0 : kUtf8NameFlag, zip64) != ZIP_OK) {
    LOG(ERROR) << "Cannot add " << name << " to the archive";
    if (fd >= 0) {
      ::close(fd);
    }
    return false;
  }
  bool ok = true;
  while (fd >= 0) {
    const ssize_t n = ::read(fd, buffer.data(), buffer.size());
    // A signal interrupted the read before it returned data, so it is simply repeated.
    if (n < 0 && errno == EINTR) {
      continue;
    }
    if (n < 0) {
      PLOG(ERROR) << "Cannot read " << path.value() << " for the archive";
      ok = false;
      break;
    }
    if (n == 0) {
      break;
    }
    if (zipWriteInFileInZip(archive, buffer.data(), static_cast<unsigned>(n)) !=
        ZIP_OK) {
      PLOG(ERROR) << "Cannot write " << name << " into the archive";
      ok = false;
      break;
    }
  }
  if (fd >= 0) {
    ::close(fd);
  }
  // The entry is closed even after a failed copy, and `ok` limits the log to the first failure.
  if (zipCloseFileInZip(archive) != ZIP_OK && ok) {
    PLOG(ERROR) << "Cannot finish " << name << " in the archive";
    ok = false;
  }
  return ok;
}

}  // namespace

bool Zip(const base::FilePath& src_dir,
         const base::FilePath& dest_file,
         bool include_hidden_files) {
  std::vector<Entry> entries;
  // Listing comes before the archive is created, so an unreadable source leaves an existing
  // `dest_file` untouched and a newly created archive inside `src_dir` does not list itself.
  if (!ListEntries(src_dir, include_hidden_files, &entries)) {
    return false;
  }
  zipFile archive = zipOpen64(dest_file.value().c_str(), APPEND_STATUS_CREATE);
  if (!archive) {
    PLOG(ERROR) << "Cannot create the archive " << dest_file.value();
    return false;
  }
  // Allocated once and reused for every file.
  std::vector<char> buffer(kReadBufferSize);
  bool ok = true;
  for (const Entry& entry : entries) {
    bool skipped = false;
    if (!AddEntry(archive, src_dir, entry, buffer, &skipped)) {
      ok = false;
      break;
    }
  }
  // Closing writes the central directory; a failure there leaves no usable
  // archive either.
  if (zipClose(archive, nullptr) != ZIP_OK && ok) {
    PLOG(ERROR) << "Cannot finish the archive " << dest_file.value();
    ok = false;
  }
  if (!ok) {
    // Runs after the close, so minizip no longer has the file open.
    base::DeleteFile(dest_file);
  }
  return ok;
}

}  // namespace zip
