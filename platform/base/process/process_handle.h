// Mirrors the platform's base/process/process_handle.h on POSIX, where a
// process handle is its process id. Leaves out the Windows handle types and the
// executable-path query.
#ifndef BASE_PROCESS_PROCESS_HANDLE_H_
#define BASE_PROCESS_PROCESS_HANDLE_H_

#include <sys/types.h>

namespace base {

using ProcessHandle = pid_t;
using ProcessId = pid_t;

inline constexpr ProcessHandle kNullProcessHandle = 0;
inline constexpr ProcessId kNullProcessId = 0;

ProcessId GetCurrentProcId();
ProcessHandle GetCurrentProcessHandle();
ProcessId GetProcId(ProcessHandle process);
// The parent's id, read from /proc; -1 when the process is gone.
ProcessId GetParentProcessId(ProcessHandle process);

}  // namespace base

#endif  // BASE_PROCESS_PROCESS_HANDLE_H_
