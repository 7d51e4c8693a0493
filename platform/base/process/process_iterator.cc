/*
 * Walks the process folders under the /proc root and yields those that can be read and that pass
 * the name check and the filter. NextProcessEntry() draws candidates from CheckForNextProcess(),
 * which fills the one shared entry_, then asks IncludeEntry() about it. Subclasses can narrow the
 * walk twice: MayInclude() rejects by name before the other reads, IncludeEntry() judges the
 * complete entry. The directory stream moves forward only, so an iterator makes a single pass.
 */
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
    // Copied, because the next call overwrites the entry this pointer refers to.
    found.push_back(*entry);
  }
  return found;
}

bool ProcessIterator::MayInclude(const std::string& /*exe_file*/) const {
  return true;
}

bool ProcessIterator::IncludeEntry() {
  return !filter_ || filter_->Includes(entry_);
}

bool ProcessIterator::CheckForNextProcess() {
  // When opendir() failed, the walk ends at once, as if there were no processes.
  if (!procfs_dir_) {
    return false;
  }
  while (struct dirent* slot = ::readdir(procfs_dir_)) {
    int pid = 0;
    if (!StringToInt(slot->d_name, &pid) || pid <= 0) {
      continue;  // Not a process folder.
    }
    // A process may end at any point; whatever cannot be read is passed over.
    // The executable's name comes first and alone decides most processes, so
    // a walk of the whole machine reads little more than one link for each.
    FilePath exe;
    const bool exe_known = internal::ReadProcExe(pid, &exe);
    if (exe_known && !MayInclude(exe.BaseName().value())) {
      continue;
    }
    std::vector<std::string> args;
    // The check for empty also protects args[0] below.
    if (!internal::ReadProcCmdline(pid, &args) || args.empty()) {
      continue;
    }
    // Without the link there was no name to judge earlier, so the name check happens here, after
    // the command line is read.
    if (!exe_known) {
      exe = FilePath(args[0]);
      if (!MayInclude(exe.BaseName().value())) {
        continue;
      }
    }
    internal::ProcStat stat;
    uid_t uid = 0;
    if (!internal::ReadProcStat(pid, &stat) || stat.state == 'Z' ||
        !internal::ReadProcEffectiveUid(pid, &uid)) {
      continue;
    }
    // Filled in only after every read has succeeded, so a skipped process leaves nothing
    // half-written in entry_.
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

bool NamedProcessIterator::MayInclude(const std::string& exe_file) const {
  return exe_file == executable_name_;
}

bool NamedProcessIterator::IncludeEntry() {
  // The user is checked here because MayInclude() is given just the name.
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
