// Mirrors the platform's base/process/process_iterator.h on Linux: walking the
// processes listed in /proc. A process's executable name (exe_file()) is the
// file name of the executable it runs, read from the /proc/<pid>/exe link
// (without the kernel's " (deleted)" mark, so a program whose file an update
// replaced keeps its name); only where that link cannot be read (another
// user's process, an undumpable one) is it the base name of the first
// command-line argument. Never the kernel's "comm" from /proc/<pid>/stat,
// which is cut to 15 bytes: "browser-control-helper" would pass for
// "browser-control" there. Kernel threads (no command line), zombies (exited,
// not yet reaped) and processes that end while being read are skipped.
// NamedProcessIterator and GetProcessCount count only processes of the
// current user, the same effective user id as this process, so another user's
// program of the same name is not mistaken for this user's.
#ifndef BASE_PROCESS_PROCESS_ITERATOR_H_
#define BASE_PROCESS_PROCESS_ITERATOR_H_

#include <dirent.h>
#include <sys/types.h>

#include <string>
#include <vector>

#include "base/files/file_path.h"
#include "base/process/process_handle.h"

namespace base {

struct ProcessEntry {
  ProcessEntry();
  ProcessEntry(const ProcessEntry&);
  ProcessEntry& operator=(const ProcessEntry&);
  ~ProcessEntry();

  ProcessId pid() const { return pid_; }
  ProcessId parent_pid() const { return ppid_; }
  ProcessId gid() const { return gid_; }
  const char* exe_file() const { return exe_file_.c_str(); }
  const std::vector<std::string>& cmd_line_args() const {
    return cmd_line_args_;
  }

  ProcessId pid_ = 0;
  ProcessId ppid_ = 0;
  ProcessId gid_ = 0;  // The process group.
  uid_t uid_ = 0;      // The effective user id.
  std::string exe_file_;
  std::vector<std::string> cmd_line_args_;
};

// Chooses which processes an iterator returns.
class ProcessFilter {
 public:
  virtual bool Includes(const ProcessEntry& entry) const = 0;

 protected:
  virtual ~ProcessFilter() = default;
};

class ProcessIterator {
 public:
  using ProcessEntries = std::vector<ProcessEntry>;

  // `filter` may be null; it must outlive the iterator.
  explicit ProcessIterator(const ProcessFilter* filter);
  ProcessIterator(const ProcessIterator&) = delete;
  ProcessIterator& operator=(const ProcessIterator&) = delete;
  virtual ~ProcessIterator();

  // The next matching process, or null at the end. Valid until the next call.
  const ProcessEntry* NextProcessEntry();
  // All matching processes (the ones not yet returned).
  ProcessEntries Snapshot();

 protected:
  virtual bool IncludeEntry();
  // Whether a process whose executable's name is `exe_file` can be included
  // at all; asked before the process's other files are read.
  virtual bool MayInclude(const std::string& exe_file) const;
  const ProcessEntry& entry() const { return entry_; }

 private:
  bool CheckForNextProcess();

  DIR* procfs_dir_ = nullptr;
  ProcessEntry entry_;
  const ProcessFilter* filter_;
};

// Iterates over the current user's processes whose executable name is
// `executable_name`.
class NamedProcessIterator : public ProcessIterator {
 public:
  NamedProcessIterator(const FilePath::StringType& executable_name,
                       const ProcessFilter* filter);
  ~NamedProcessIterator() override;

 protected:
  bool IncludeEntry() override;
  bool MayInclude(const std::string& exe_file) const override;

 private:
  FilePath::StringType executable_name_;
  uid_t uid_;
};

// How many of the current user's processes run `executable_name`; `filter` may
// be null.
int GetProcessCount(const FilePath::StringType& executable_name,
                    const ProcessFilter* filter);

}  // namespace base

#endif  // BASE_PROCESS_PROCESS_ITERATOR_H_
