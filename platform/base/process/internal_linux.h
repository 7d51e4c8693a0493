// Reading Linux's /proc for the process functions of base (the platform keeps
// the same helpers in base/process/internal_linux.h).
#ifndef BASE_PROCESS_INTERNAL_LINUX_H_
#define BASE_PROCESS_INTERNAL_LINUX_H_

#include <sys/types.h>

#include <string>
#include <vector>

#include "base/files/file_path.h"
#include "base/process/process_handle.h"

namespace base::internal {

// The folder the process functions read as /proc.
FilePath GetProcRoot();

// Makes the process functions read `root` in place of /proc while it lives,
// so a test can give them processes of its own making: <root>/<pid>/ with
// "stat", "status", "cmdline" and an "exe" link.
class ScopedProcRootForTesting {
 public:
  explicit ScopedProcRootForTesting(const FilePath& root);
  ScopedProcRootForTesting(const ScopedProcRootForTesting&) = delete;
  ScopedProcRootForTesting& operator=(const ScopedProcRootForTesting&) = delete;
  ~ScopedProcRootForTesting();

 private:
  FilePath previous_;
};

struct ProcStat {
  // The kernel's short name of the command (at most 15 bytes), from
  // /proc/<pid>/stat.
  std::string comm;
  // 'R', 'S', 'D', 'Z' (zombie), ...
  char state = '\0';
  ProcessId ppid = 0;
  pid_t pgrp = 0;
};

// Parses /proc/<pid>/stat; the command name may itself hold spaces and
// parentheses.
bool ReadProcStat(ProcessId pid, ProcStat* stat);
bool ParseProcStat(const std::string& contents, ProcStat* stat);

// The effective user id from /proc/<pid>/status: the user whose rights the
// process has.
bool ReadProcEffectiveUid(ProcessId pid, uid_t* uid);

// The executable file the process runs, the target of /proc/<pid>/exe, without
// the " (deleted)" the kernel adds once that file was removed or replaced.
// False when the link cannot be read (another user's process, one that made
// itself undumpable, a kernel thread, a process gone).
bool ReadProcExe(ProcessId pid, FilePath* exe);

// The arguments from /proc/<pid>/cmdline; empty for kernel threads and zombies.
bool ReadProcCmdline(ProcessId pid, std::vector<std::string>* args);

}  // namespace base::internal

#endif  // BASE_PROCESS_INTERNAL_LINUX_H_
