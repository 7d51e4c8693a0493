/*
 * Answers process id questions on POSIX, where handle and id are the same number, so conversion
 * just returns its argument and the parent lookup alone reads /proc.
 */
#include "base/process/process_handle.h"

#include <unistd.h>

#include <string>

#include "base/files/file_path.h"
#include "base/files/file_util.h"
#include "base/process/internal_linux.h"

namespace base {

ProcessId GetCurrentProcId() {
  return ::getpid();
}

ProcessHandle GetCurrentProcessHandle() {
  return GetCurrentProcId();
}

ProcessId GetProcId(ProcessHandle process) {
  return process;
}

ProcessId GetParentProcessId(ProcessHandle process) {
  internal::ProcStat stat;
  if (!internal::ReadProcStat(process, &stat)) {
    return -1;
  }
  return stat.ppid;
}

}  // namespace base
