#include "base/process/process_iterator.h"

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "base/files/file_path.h"
#include "base/files/scoped_temp_dir.h"
#include "base/process/internal_linux.h"
#include "base/process/launch.h"
#include "base/strings/string_number_conversions.h"
#include "gtest/gtest.h"

namespace base {
namespace {

class PidFilter : public ProcessFilter {
 public:
  explicit PidFilter(std::set<ProcessId> pids) : pids_(std::move(pids)) {}
  bool Includes(const ProcessEntry& entry) const override {
    return pids_.contains(entry.pid());
  }

 private:
  std::set<ProcessId> pids_;
};

// Polls until `count` matches; real processes change state on their own time.
int WaitForCount(const std::string& name, int expected) {
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::seconds(60);
  int count = GetProcessCount(name, nullptr);
  while (count != expected && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    count = GetProcessCount(name, nullptr);
  }
  return count;
}

TEST(ProcessIteratorTest, CountsLaunchedChildrenByNameSkippingZombies) {
  ScopedTempDir dir;
  ASSERT_TRUE(dir.CreateUniqueTempDir());
  // Longer than the kernel's 15-byte command name, so only the command line can
  // match it.
  const std::string name = "zelk_count_probe_" + NumberToString(::getpid());
  const FilePath program = dir.GetPath().Append(name);
  ASSERT_EQ(::symlink("/bin/sleep", program.value().c_str()), 0);

  EXPECT_EQ(GetProcessCount(name, nullptr), 0);
  std::vector<Process> children;
  for (int i = 0; i < 3; ++i) {
    children.push_back(LaunchProcess({program.value(), "60"}, LaunchOptions()));
    ASSERT_TRUE(children.back().IsValid());
  }
  EXPECT_EQ(WaitForCount(name, 3), 3);
  EXPECT_EQ(GetProcessCount(name.substr(0, 15), nullptr),
            0);  // Not the truncated name.

  const PidFilter only_first({children[0].Pid()});
  EXPECT_EQ(GetProcessCount(name, &only_first), 1);
  NamedProcessIterator iter(name, &only_first);
  const ProcessEntry* entry = iter.NextProcessEntry();
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->pid(), children[0].Pid());
  EXPECT_EQ(entry->parent_pid(), ::getpid());
  EXPECT_EQ(entry->exe_file(), name);
  EXPECT_EQ(entry->cmd_line_args(),
            (std::vector<std::string>{program.value(), "60"}));
  EXPECT_EQ(iter.NextProcessEntry(), nullptr);

  // Killed but not reaped: a zombie, which no longer counts.
  ASSERT_EQ(::kill(children[1].Pid(), SIGKILL), 0);
  EXPECT_EQ(WaitForCount(name, 2), 2);
  internal::ProcStat stat;
  ASSERT_TRUE(internal::ReadProcStat(children[1].Pid(), &stat));
  EXPECT_EQ(stat.state, 'Z');

  for (Process& child : children) {
    child.Terminate(0, /*wait=*/true);
  }
  children[1].WaitForExit(nullptr);
  EXPECT_EQ(GetProcessCount(name, nullptr), 0);
}

TEST(ProcessIteratorTest, IteratesAllProcessesWithFilter) {
  ProcessIterator all(nullptr);
  const ProcessIterator::ProcessEntries entries = all.Snapshot();
  bool found_self = false;
  for (const ProcessEntry& entry : entries) {
    found_self |= entry.pid() == ::getpid();
    EXPECT_FALSE(entry.cmd_line_args().empty());
  }
  EXPECT_TRUE(found_self);

  const PidFilter self({::getpid()});
  ProcessIterator filtered(&self);
  EXPECT_EQ(filtered.Snapshot().size(), 1u);
}

TEST(ProcessIteratorTest, ParsesStatWithAwkwardCommandNames) {
  internal::ProcStat stat;
  ASSERT_TRUE(
      internal::ParseProcStat("1234 (a (b) c) S 1 1234 1234 0 -1", &stat));
  EXPECT_EQ(stat.comm, "a (b) c");
  EXPECT_EQ(stat.state, 'S');
  EXPECT_EQ(stat.ppid, 1);
  EXPECT_EQ(stat.pgrp, 1234);
  EXPECT_FALSE(internal::ParseProcStat("garbage", &stat));
  EXPECT_FALSE(internal::ParseProcStat("1 (x)", &stat));
  EXPECT_FALSE(internal::ParseProcStat("1 (x) S notanumber 1", &stat));
}

}  // namespace
}  // namespace base
