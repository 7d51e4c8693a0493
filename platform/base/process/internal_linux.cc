#include "base/process/internal_linux.h"

#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <unistd.h>

#include <cstdlib>
#include <string_view>

#include "base/files/file_path.h"
#include "base/strings/string_number_conversions.h"
#include "base/strings/string_split.h"

namespace base::internal {

namespace {

FilePath& ProcRoot() {
  static FilePath root("/proc");
  return root;
}

FilePath ProcPath(ProcessId pid, const char* entry) {
  return ProcRoot().Append(NumberToString(pid)).Append(entry);
}

// Reads a small /proc file whole. The files report a size of 0, so it reads
// to the end, a page at a time, into a buffer of its own: the watchdog walks
// every process of the machine, and a general file reader's large chunks
// would cost more than the kernel's answer.
bool ReadProcFile(ProcessId pid, const char* entry, std::string* contents) {
  const int fd =
      ::open(ProcPath(pid, entry).value().c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    return false;
  }
  contents->clear();
  char buffer[4096];
  bool ok = true;
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof(buffer));
    if (n < 0) {
      if (errno == EINTR) {
        continue;
      }
      ok = false;
      break;
    }
    if (n == 0) {
      break;
    }
    contents->append(buffer, static_cast<size_t>(n));
  }
  ::close(fd);
  return ok;
}

}  // namespace

FilePath GetProcRoot() {
  return ProcRoot();
}

ScopedProcRootForTesting::ScopedProcRootForTesting(const FilePath& root)
    : previous_(ProcRoot()) {
  ProcRoot() = root;
}

ScopedProcRootForTesting::~ScopedProcRootForTesting() {
  ProcRoot() = previous_;
}

bool ParseProcStat(const std::string& contents, ProcStat* stat) {
  // "<pid> (<comm>) <state> <ppid> <pgrp> ...": the name runs to the last ')'.
  const size_t open = contents.find('(');
  const size_t close = contents.rfind(')');
  if (open == std::string::npos || close == std::string::npos || close < open) {
    return false;
  }
  const std::vector<std::string_view> fields =
      SplitStringPiece(std::string_view(contents).substr(close + 1), " ",
                       TRIM_WHITESPACE, SPLIT_WANT_NONEMPTY);
  if (fields.size() < 3 || fields[0].size() != 1) {
    return false;
  }
  int ppid = 0;
  int pgrp = 0;
  if (!StringToInt(fields[1], &ppid) || !StringToInt(fields[2], &pgrp)) {
    return false;
  }
  stat->comm = contents.substr(open + 1, close - open - 1);
  stat->state = fields[0][0];
  stat->ppid = ppid;
  stat->pgrp = pgrp;
  return true;
}

bool ReadProcStat(ProcessId pid, ProcStat* stat) {
  std::string contents;
  return ReadProcFile(pid, "stat", &contents) && ParseProcStat(contents, stat);
}

bool ReadProcEffectiveUid(ProcessId pid, uid_t* uid) {
  std::string contents;
  if (!ReadProcFile(pid, "status", &contents)) {
    return false;
  }
  // "Uid:\t<real>\t<effective>\t<saved>\t<filesystem>"
  for (std::string_view line :
       SplitStringPiece(contents, "\n", KEEP_WHITESPACE, SPLIT_WANT_NONEMPTY)) {
    if (line.substr(0, 4) != "Uid:") {
      continue;
    }
    const std::vector<std::string_view> ids = SplitStringPiece(
        line.substr(4), " \t", TRIM_WHITESPACE, SPLIT_WANT_NONEMPTY);
    unsigned effective = 0;
    if (ids.size() < 2 || !StringToUint(ids[1], &effective)) {
      return false;
    }
    *uid = static_cast<uid_t>(effective);
    return true;
  }
  return false;
}

bool ReadProcExe(ProcessId pid, FilePath* exe) {
  char target[PATH_MAX];
  const ssize_t length =
      ::readlink(ProcPath(pid, "exe").value().c_str(), target, sizeof(target));
  if (length <= 0 || static_cast<size_t>(length) >= sizeof(target)) {
    return false;
  }
  std::string_view path(target, static_cast<size_t>(length));
  // A companion replaced by an update while it runs is still that program.
  constexpr std::string_view kDeleted = " (deleted)";
  if (path.ends_with(kDeleted)) {
    path.remove_suffix(kDeleted.size());
  }
  *exe = FilePath(std::string(path));
  return true;
}

bool ReadProcCmdline(ProcessId pid, std::vector<std::string>* args) {
  std::string contents;
  if (!ReadProcFile(pid, "cmdline", &contents)) {
    return false;
  }
  args->clear();
  if (!contents.empty() && contents.back() == '\0') {
    contents.pop_back();
  }
  if (contents.empty()) {
    return true;
  }
  *args = SplitString(contents, std::string_view("\0", 1), KEEP_WHITESPACE,
                      SPLIT_WANT_ALL);
  return true;
}

}  // namespace base::internal
