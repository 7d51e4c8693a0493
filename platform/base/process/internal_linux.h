// Reading Linux's /proc for the process functions of base (the platform keeps
// the same helpers in base/process/internal_linux.h).
#ifndef BASE_PROCESS_INTERNAL_LINUX_H_
#define BASE_PROCESS_INTERNAL_LINUX_H_

#include <sys/types.h>

#include <string>
#include <vector>

#include "base/process/process_handle.h"

namespace base::internal {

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

// The real user id from /proc/<pid>/status.
bool ReadProcRealUid(ProcessId pid, uid_t* uid);

// The arguments from /proc/<pid>/cmdline; empty for kernel threads and zombies.
bool ReadProcCmdline(ProcessId pid, std::vector<std::string>* args);

}  // namespace base::internal

#endif  // BASE_PROCESS_INTERNAL_LINUX_H_
