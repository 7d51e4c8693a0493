/*
 * Tests the process walk against real children and against made-up /proc folders. The live test
 * starts copies of sleep under a unique name and counts them as they start, die and are reaped.
 * The table test writes one process folder per case and points the proc root at it, so owner,
 * state and link target can be chosen freely. The remaining tests walk the whole machine and parse
 * single stat lines.
 */
#include "base/process/process_iterator.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "base/files/file_path.h"
#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/process/internal_linux.h"
#include "base/process/launch.h"
#include "base/strings/string_number_conversions.h"
#include "gtest/gtest.h"

namespace base {
namespace {

// Admits the processes whose ids are in the set; an empty set admits none.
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
  // The steady clock keeps wall-clock changes from altering the 60-second bound. When it expires
  // the last count is returned, and the caller's comparison reports the mismatch.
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
  // Longer than the kernel's 15-byte command name, so only the executable's
  // own name can match it; a copy, as a link would run the link's target.
  const std::string name = "zelk_count_probe_" + NumberToString(::getpid());
  const FilePath program = dir.GetPath().Append(name);
  ASSERT_TRUE(CopyFile(FilePath("/bin/sleep"), program));
  // Sets the owner's execute permission outright, so launching does not depend on the mode the
  // copy was given.
  ASSERT_EQ(::chmod(program.value().c_str(), 0700), 0);

  // The pid in the name keeps another run of this test from being counted, so the count starts at
  // zero.
  EXPECT_EQ(GetProcessCount(name, nullptr), 0);
  std::vector<Process> children;
  for (int i = 0; i < 3; ++i) {
    children.push_back(LaunchProcess({program.value(), "60"}, LaunchOptions()));
    ASSERT_TRUE(children.back().IsValid());
  }
  // Polls, since a new child shows this test's own executable until its exec has happened.
  EXPECT_EQ(WaitForCount(name, 3), 3);
  // The first 15 bytes are "zelk_count_prob"; a match would mean the kernel's short name was being
  // compared.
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
  // SIGKILL takes effect some time after kill() returns, so the drop from 3 to 2 is awaited.
  EXPECT_EQ(WaitForCount(name, 2), 2);
  internal::ProcStat stat;
  // Reading stat still works, so the child was left out while its folder was present, not because
  // it had gone.
  ASSERT_TRUE(internal::ReadProcStat(children[1].Pid(), &stat));
  EXPECT_EQ(stat.state, 'Z');

  for (Process& child : children) {
    child.Terminate(0, /*wait=*/true);
  }
  // Collects the killed child if it has not been reaped yet; the result is ignored, as there may
  // be nothing left to wait for.
  children[1].WaitForExit(nullptr);
  EXPECT_EQ(GetProcessCount(name, nullptr), 0);
}

// One process of a fixture /proc: what its files say.
struct FakeProcess {
  // Labels the case in failure output; it is not written to the fixture.
  const char* name;
  // Goes into stat and status but must not sway the count: the case with "bc" here counts, the one
  // with the longer "-helper" name does not.
  const char* comm;
  char state;
  // Should have no effect, since ownership goes by the effective id; two cases set the ids apart
  // to show it.
  uid_t real_uid;
  uid_t effective_uid;
  // Written with a NUL after each argument; an empty list gives the empty file of a kernel thread.
  std::vector<std::string> cmdline;
  const char* exe;        // The exe link's target; null: no readable link.
  int expected;           // How often it counts as "browser-control".
  bool vanished = false;  // Its folder is there, its files are gone.
};

TEST(ProcessIteratorTest, CountsTheCurrentUsersProcessesByExecutableName) {
  const uid_t me = ::geteuid();
  // Any id other than this user's will do, since it is only written into the status file.
  const uid_t other = me + 1;
  // Nothing need exist at this path, as symlink() stores its target as plain text. The file name
  // is exactly 15 bytes, so the cut-off short name of "browser-control-helper" equals it.
  const std::string bin = "/opt/zelk/browser-control";
  const FakeProcess kCases[] = {
      {"the current user's",
       "browser-control",
       'S',
       me,
       me,
       {bin},
       bin.c_str(),
       1},
      {"another user's",
       "browser-control",
       'S',
       other,
       other,
       {bin},
       nullptr,
       0},
      {"another user's with a readable link",
       "browser-control",
       'S',
       other,
       other,
       {bin},
       bin.c_str(),
       0},
      {"running with the current user's rights",
       "browser-control",
       'S',
       other,
       me,
       {bin},
       bin.c_str(),
       1},
      {"started by the current user with another's rights",
       "browser-control",
       'S',
       me,
       other,
       {bin},
       bin.c_str(),
       0},
      {"a longer name with the same first 15 bytes",
       "browser-control",
       'S',
       me,
       me,
       {bin + "-helper"},
       "/opt/zelk/browser-control-helper",
       0},
      {"a zombie", "browser-control", 'Z', me, me, {bin}, bin.c_str(), 0},
      {"a vanished process",
       "browser-control",
       'S',
       me,
       me,
       {bin},
       bin.c_str(),
       0,
       /*vanished=*/true},
      {"its file replaced by an update",
       "browser-control",
       'S',
       me,
       me,
       {bin},
       "/opt/zelk/browser-control (deleted)",
       1},
      {"started through a link of another name",
       "bc",
       'S',
       me,
       me,
       {"/usr/local/bin/bc"},
       bin.c_str(),
       1},
      {"another program calling itself so",
       "python3",
       'S',
       me,
       me,
       {"browser-control"},
       "/usr/bin/python3.11",
       0},
      {"its link unreadable: the command line's name",
       "browser-control",
       'S',
       me,
       me,
       {bin, "--flag"},
       nullptr,
       1},
      {"a kernel thread", "browser-control", 'S', me, me, {}, nullptr, 0},
  };
  for (const FakeProcess& c : kCases) {
    SCOPED_TRACE(c.name);
    // A new root for each case, so the count can be only 0 or 1 and no files carry over.
    ScopedTempDir root;
    ASSERT_TRUE(root.CreateUniqueTempDir());
    // A non-process entry of /proc beside it.
    ASSERT_TRUE(CreateDirectory(root.GetPath().Append("sys")));
    const ProcessId pid = 4242;
    const FilePath folder = root.GetPath().Append(NumberToString(pid));
    ASSERT_TRUE(CreateDirectory(folder));
    // A vanished case keeps just the empty folder, like a process that ended between being listed
    // and being read.
    if (!c.vanished) {
      // The first case gives "4242 (browser-control) S 1 4242 0 -1 4194560": id, short name,
      // state, parent 1, process group 4242.
      ASSERT_TRUE(WriteFile(folder.Append("stat"),
                            NumberToString(pid) + " (" + c.comm + ") " +
                                c.state + " 1 " + NumberToString(pid) +
                                " 0 -1 4194560"));
      // The Uid line lists the real, effective, saved and filesystem ids in that order, so the
      // second number is the one that decides.
      ASSERT_TRUE(WriteFile(folder.Append("status"),
                            std::string("Name:\t") + c.comm + "\nUid:\t" +
                                NumberToString(c.real_uid) + "\t" +
                                NumberToString(c.effective_uid) + "\t" +
                                NumberToString(c.effective_uid) + "\t" +
                                NumberToString(c.effective_uid) +
                                "\nGid:\t0\t0\t0\t0\n"));
      std::string cmdline;
      for (const std::string& arg : c.cmdline) {
        cmdline += arg;
        // Added as a single character, because appending the literal "\0" as a C string would add
        // nothing.
        cmdline.push_back('\0');
      }
      ASSERT_TRUE(WriteFile(folder.Append("cmdline"), cmdline));
      if (c.exe) {
        ASSERT_EQ(::symlink(c.exe, folder.Append("exe").value().c_str()), 0);
      }
    }
    // Declared after root and so destroyed before it, which ends the redirection before the folder
    // is deleted.
    internal::ScopedProcRootForTesting proc_root(root.GetPath());
    EXPECT_EQ(GetProcessCount("browser-control", nullptr), c.expected);
    // The filter still has the last word.
    const PidFilter none({});
    EXPECT_EQ(GetProcessCount("browser-control", &none), 0);
  }
}

TEST(ProcessIteratorTest, IteratesAllProcessesWithFilter) {
  ProcessIterator all(nullptr);
  const ProcessIterator::ProcessEntries entries = all.Snapshot();
  bool found_self = false;
  for (const ProcessEntry& entry : entries) {
    found_self |= entry.pid() == ::getpid();
    EXPECT_FALSE(entry.cmd_line_args().empty());
  }
  // The walk has to list the very process that performs it.
  EXPECT_TRUE(found_self);

  const PidFilter self({::getpid()});
  ProcessIterator filtered(&self);
  // Ids are unique among live processes, so filtering by one id gives exactly one entry.
  EXPECT_EQ(filtered.Snapshot().size(), 1u);
}

TEST(ProcessIteratorTest, ParsesStatWithAwkwardCommandNames) {
  internal::ProcStat stat;
  // A command name may hold spaces and parentheses. Ending it at the first ")" would give "a (b"
  // and shift the fields after it.
  ASSERT_TRUE(
      internal::ParseProcStat("1234 (a (b) c) S 1 1234 1234 0 -1", &stat));
  EXPECT_EQ(stat.comm, "a (b) c");
  EXPECT_EQ(stat.state, 'S');
  EXPECT_EQ(stat.ppid, 1);
  EXPECT_EQ(stat.pgrp, 1234);
  // Three ways to be malformed: no parenthesised name, nothing after the name, and a parent id
  // that is not a number.
  EXPECT_FALSE(internal::ParseProcStat("garbage", &stat));
  EXPECT_FALSE(internal::ParseProcStat("1 (x)", &stat));
  EXPECT_FALSE(internal::ParseProcStat("1 (x) S notanumber 1", &stat));
}

}  // namespace
}  // namespace base
