#include "base/process/process_iterator.h"

#include <unistd.h>

#include "base/process/internal_linux.h"
#include "base/strings/string_number_conversions.h"

namespace base {

ProcessEntry::ProcessEntry() = default;
ProcessEntry::ProcessEntry(const ProcessEntry&) = default;
ProcessEntry& ProcessEntry::operator=(const ProcessEntry&) = default;
ProcessEntry::~ProcessEntry() = default;

ProcessIterator::ProcessIterator(const ProcessFilter* filter)
    : procfs_dir_(::opendir(internal::GetProcRoot().value().c_str())),
      filter_(filter) {}

ProcessIterator::~ProcessIterator() {
  if (procfs_dir_) {
    ::closedir(procfs_dir_);
  }
}

const ProcessEntry* ProcessIterator::NextProcessEntry() {
  while (CheckForNextProcess()) {
    if (IncludeEntry()) {
      return &entry_;
    }
  }
  return nullptr;
}

ProcessIterator::ProcessEntries ProcessIterator::Snapshot() {
  ProcessEntries found;
  while (const ProcessEntry* entry = NextProcessEntry()) {
    found.push_back(*entry);
  }
  return found;
}

bool ProcessIterator::IncludeEntry() {
  return !filter_ || filter_->Includes(entry_);
}

bool ProcessIterator::CheckForNextProcess() {
  if (!procfs_dir_) {
    return false;
  }
  while (struct dirent* slot = ::readdir(procfs_dir_)) {
    int pid = 0;
    if (!StringToInt(slot->d_name, &pid) || pid <= 0) {
      continue;  // Not a process folder.
    }
    // A process may end at any point; whatever cannot be read is passed over.
    internal::ProcStat stat;
    std::vector<std::string> args;
    uid_t uid = 0;
    if (!internal::ReadProcStat(pid, &stat) || stat.state == 'Z' ||
        !internal::ReadProcCmdline(pid, &args) || args.empty() ||
        !internal::ReadProcEffectiveUid(pid, &uid)) {
      continue;
    }
    FilePath exe;
    if (!internal::ReadProcExe(pid, &exe)) {
      exe = FilePath(args[0]);
    }
    entry_.pid_ = pid;
    entry_.ppid_ = stat.ppid;
    entry_.gid_ = stat.pgrp;
    entry_.uid_ = uid;
    entry_.exe_file_ = exe.BaseName().value();
    entry_.cmd_line_args_ = std::move(args);
    return true;
  }
  return false;
}

NamedProcessIterator::NamedProcessIterator(
    const FilePath::StringType& executable_name,
    const ProcessFilter* filter)
    : ProcessIterator(filter),
      executable_name_(executable_name),
      uid_(::geteuid()) {}

NamedProcessIterator::~NamedProcessIterator() = default;

bool NamedProcessIterator::IncludeEntry() {
  return entry().uid_ == uid_ && executable_name_ == entry().exe_file() &&
         ProcessIterator::IncludeEntry();
}

int GetProcessCount(const FilePath::StringType& executable_name,
                    const ProcessFilter* filter) {
  int count = 0;
  NamedProcessIterator iter(executable_name, filter);
  while (iter.NextProcessEntry()) {
    ++count;
  }
  return count;
}

}  // namespace base
