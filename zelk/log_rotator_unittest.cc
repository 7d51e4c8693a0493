#include "zelk/log_rotator.h"

#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "base/command_line.h"
#include "base/files/file.h"
#include "base/files/file_path.h"
#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/logging.h"
#include "base/path_service.h"
#include "base/strings/stringprintf.h"
#include "base/task/thread_pool/thread_pool_instance.h"
#include "base/test/scoped_path_override.h"
#include "base/test/task_environment.h"
#include "chrome/app/chrome_main_delegate.h"
#include "chrome/browser/browser_process_impl.h"
#include "chrome/browser/chrome_browser_main.h"
#include "chrome/common/chrome_paths.h"
#include "content/public/test/browser_task_environment.h"
#include "gmock/gmock.h"
#include "gtest/gtest.h"
#include "zelk/logging.h"
#include "zelk/test/logging_test_processes.h"
#include "zelk/test/scoped_file_permissions_apply.h"

namespace zelk {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

using test::ScopedFilePermissionsApply;

// Holds the record lock on "--lock-file" until "--release-marker" appears.
int HoldLock(const base::CommandLine& command_line) {
  base::File lock_file(command_line.GetSwitchValuePath("lock-file"),
                       base::File::FLAG_OPEN_ALWAYS | base::File::FLAG_READ |
                           base::File::FLAG_WRITE);
  if (!lock_file.IsValid() || lock_file.Lock() != base::File::FILE_OK)
    return 2;
  if (!base::WriteFile(command_line.GetSwitchValuePath("locked-marker"), ""))
    return 3;
  return test::WaitForFile(command_line.GetSwitchValueASCII("release-marker"))
             ? 0
             : 4;
}
[[maybe_unused]] const bool kHoldLockRegistered =
    test::RegisterChildRole("hold-lock", &HoldLock);

// A renderer that logs one line, waits for "--go-marker", then logs another.
int LogAroundARotation(const base::CommandLine& command_line) {
  ChromeMainDelegate delegate;
  delegate.BasicStartupComplete();
  delegate.PreSandboxStartup();
  LOG(ZELK) << "zelk::LogRotatorTest - before the rotation";
  if (!base::WriteFile(command_line.GetSwitchValuePath("ready-marker"), ""))
    return 2;
  if (!test::WaitForFile(command_line.GetSwitchValueASCII("go-marker")))
    return 3;
  LOG(ZELK) << "zelk::LogRotatorTest - after the rotation";
  return 0;
}
[[maybe_unused]] const bool kLogAroundRegistered =
    test::RegisterChildRole("log-around-a-rotation", &LogAroundARotation);

// Replaces the content of `path` in place (the same file, so open handles keep
// referring to it) with `head` followed by zeros up to `size` bytes.
bool FillInPlace(const base::FilePath& path,
                 const std::string& head,
                 int64_t size) {
  base::File file(path, base::File::FLAG_OPEN_ALWAYS | base::File::FLAG_WRITE);
  return file.IsValid() && file.SetLength(0) &&
         file.Write(0, head.data(), static_cast<int>(head.size())) ==
             static_cast<int>(head.size()) &&
         file.SetLength(size);
}

// The browser's start-up step under mock time with no log file yet: the timer
// still starts, and a log that appears and fills up later is rotated by the
// next tick.
int StartRotationWithoutALog(const base::CommandLine& /*command_line*/) {
  content::BrowserTaskEnvironment task_environment(
      base::test::TaskEnvironment::TimeSource::MOCK_TIME);
  chrome::RegisterPathProvider();
  const base::FilePath log_path = GetLogFilePath();
  if (base::PathExists(log_path) || !base::CreateDirectory(log_path.DirName()))
    return 2;
  // The step loads the last-used profile before it starts the rotation.
  base::FilePath user_data_dir;
  if (!base::PathService::Get(chrome::DIR_USER_DATA, &user_data_dir))
    return 6;
  BrowserProcessImpl browser_process(user_data_dir);
  ChromeBrowserMainParts parts;
  if (parts.PreMainMessageLoopRun() != 0)
    return 3;
  // The shared handle opens existing logs only.
  if (base::PathExists(log_path))
    return 7;
  if (!FillInPlace(log_path, "late log", kMaxLogFileSize))
    return 4;
  task_environment.FastForwardBy(base::Seconds(10));
  int64_t size = -1;
  base::GetFileSize(log_path, &size);
  // Truncated by path, since the shared handle never opened.
  return size == 0 && base::PathExists(log_path.AddExtensionASCII(".1")) ? 0
                                                                         : 5;
}
[[maybe_unused]] const bool kStartWithoutLogRegistered =
    test::RegisterChildRole("start-rotation-without-a-log",
                            &StartRotationWithoutALog);

std::string ContentsOf(const base::FilePath& path) {
  std::string text;
  return base::ReadFileToString(path, &text) ? text : "<unreadable>";
}

// The browser's start-up step under mock time with a full log that cannot be
// opened for writing: the shared handle does not open, so the start-up check
// is skipped; the first tick copies the log once, and later ticks, which
// cannot empty it either, leave the backups alone.
int StartRotationWithAReadOnlyLog(const base::CommandLine& /*command_line*/) {
  // Before the pool's workers start, so that they inherit it.
  ScopedFilePermissionsApply permissions;
  content::BrowserTaskEnvironment task_environment(
      base::test::TaskEnvironment::TimeSource::MOCK_TIME);
  chrome::RegisterPathProvider();
  const base::FilePath log_path = GetLogFilePath();
  auto backup = [&log_path](int n) {
    return log_path.AddExtensionASCII(base::StringPrintf(".%d", n));
  };
  if (!base::CreateDirectory(log_path.DirName()))
    return 2;
  for (int n = 1; n <= 3; ++n) {
    if (!base::WriteFile(backup(n), base::StringPrintf("backup %d", n)))
      return 2;
  }
  if (!FillInPlace(log_path, "read-only log", kMaxLogFileSize) ||
      !base::SetPosixFilePermissions(log_path, 0444) ||
      base::File(log_path, base::File::FLAG_OPEN | base::File::FLAG_WRITE)
          .IsValid()) {
    return 2;
  }
  base::FilePath user_data_dir;
  if (!base::PathService::Get(chrome::DIR_USER_DATA, &user_data_dir))
    return 2;
  BrowserProcessImpl browser_process(user_data_dir);
  ChromeBrowserMainParts parts;
  if (parts.PreMainMessageLoopRun() != 0)
    return 3;
  if (ContentsOf(backup(1)) != "backup 1" || base::PathExists(backup(4)))
    return 4;
  task_environment.FastForwardBy(base::Seconds(10));
  if (ContentsOf(backup(1)).rfind("read-only log", 0) != 0 ||
      ContentsOf(backup(4)) != "backup 3") {
    return 5;
  }
  task_environment.FastForwardBy(base::Seconds(30));
  if (ContentsOf(backup(2)) != "backup 1" ||
      ContentsOf(backup(4)) != "backup 3") {
    return 6;
  }
  return 0;
}
[[maybe_unused]] const bool kStartWithReadOnlyLogRegistered =
    test::RegisterChildRole("start-rotation-with-a-read-only-log",
                            &StartRotationWithAReadOnlyLog);

std::string ReadFile(const base::FilePath& path) {
  std::string text;
  EXPECT_TRUE(base::ReadFileToString(path, &text)) << path.value();
  return text;
}

int64_t FileSize(const base::FilePath& path) {
  int64_t size = -1;
  base::GetFileSize(path, &size);
  return size;
}

// Whether this process has `path` open.
bool IsOpenInThisProcess(const base::FilePath& path) {
  DIR* dir = opendir("/proc/self/fd");
  if (!dir)
    return false;
  bool open = false;
  while (dirent* entry = readdir(dir)) {
    std::string link = std::string("/proc/self/fd/") + entry->d_name;
    char target[4096];
    ssize_t n = readlink(link.c_str(), target, sizeof(target) - 1);
    if (n > 0 && std::string(target, static_cast<size_t>(n)) == path.value())
      open = true;
  }
  closedir(dir);
  return open;
}

class LogRotatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(temp_dir_.CreateUniqueTempDir());
    logs_ = temp_dir_.GetPath().Append("logs");
    ASSERT_TRUE(base::CreateDirectory(logs_));
    log_path_ = logs_.Append("zelk_browser.log");
    lock_path_ = logs_.Append("zelk_browser.log.lock");
  }

  // A live log that starts with `head` and is `size` bytes long.
  void WriteLog(const std::string& head, int64_t size) {
    ASSERT_TRUE(base::WriteFile(log_path_, head));
    base::File file(log_path_, base::File::FLAG_OPEN | base::File::FLAG_WRITE);
    ASSERT_TRUE(file.SetLength(size));
  }

  // The rotator as the browser has it, truncating through an open handle on the
  // live log.
  void Rotate() {
    base::File handle(log_path_,
                      base::File::FLAG_OPEN | base::File::FLAG_WRITE);
    LogRotator rotator(log_path_);
    rotator.SetLogFileForTesting(&handle);
    rotator.RotateIfNeeded();
  }

  base::FilePath Backup(int n) const {
    return logs_.Append(base::StringPrintf("zelk_browser.log.%d", n));
  }

  // Backups 1 to 4 start with `heads`, in order.
  void ExpectBackups(const std::vector<std::string>& heads) {
    for (size_t i = 0; i < heads.size(); ++i) {
      const base::FilePath backup = Backup(static_cast<int>(i) + 1);
      std::string head;
      base::ReadFileToStringWithMaxSize(backup, &head, heads[i].size());
      EXPECT_EQ(head, heads[i]) << backup.value();
    }
  }

  base::ScopedTempDir temp_dir_;
  base::FilePath logs_;
  base::FilePath log_path_;
  base::FilePath lock_path_;
};

TEST_F(LogRotatorTest, RotatesFromExactlyTheThreshold) {
  ASSERT_EQ(kMaxLogFileSize, 10485760);
  const struct {
    int64_t size;
    bool rotated;
  } kCases[] = {
      {0, false},       {1000, false},    {10485759, false},
      {10485760, true}, {10485761, true},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.size);
    WriteLog("live log head", c.size);
    Rotate();
    if (c.rotated) {
      EXPECT_EQ(FileSize(log_path_), 0);
      EXPECT_EQ(FileSize(Backup(1)), c.size);
      EXPECT_THAT(ReadFile(Backup(1)), StartsWith("live log head"));
      // Created on first use, never deleted.
      EXPECT_TRUE(base::PathExists(lock_path_));
      ASSERT_TRUE(base::DeleteFile(Backup(1)));
    } else {
      EXPECT_EQ(FileSize(log_path_), c.size);
      EXPECT_FALSE(base::PathExists(Backup(1)));
      // Below the threshold nothing but the file's status is looked at.
      EXPECT_FALSE(base::PathExists(lock_path_));
    }
    EXPECT_FALSE(IsOpenInThisProcess(lock_path_));
  }
}

TEST_F(LogRotatorTest, BackupChainMovesUpAndDropsTheOldest) {
  for (int n = 1; n <= 4; ++n)
    ASSERT_TRUE(base::WriteFile(Backup(n), base::StringPrintf("backup %d", n)));
  WriteLog("live", kMaxLogFileSize);
  Rotate();
  EXPECT_EQ(FileSize(log_path_), 0);
  EXPECT_THAT(ReadFile(Backup(1)), StartsWith("live"));
  EXPECT_EQ(ReadFile(Backup(2)), "backup 1");
  EXPECT_EQ(ReadFile(Backup(3)), "backup 2");
  EXPECT_EQ(ReadFile(Backup(4)), "backup 3");
  EXPECT_FALSE(base::PathExists(Backup(5)));
}

TEST_F(LogRotatorTest, AGapInTheChainMovesUp) {
  ASSERT_TRUE(base::WriteFile(Backup(1), "backup 1"));
  ASSERT_TRUE(base::WriteFile(Backup(3), "backup 3"));
  WriteLog("live", kMaxLogFileSize);
  Rotate();
  EXPECT_THAT(ReadFile(Backup(1)), StartsWith("live"));
  EXPECT_EQ(ReadFile(Backup(2)), "backup 1");
  EXPECT_FALSE(base::PathExists(Backup(3)));
  EXPECT_EQ(ReadFile(Backup(4)), "backup 3");
}

TEST_F(LogRotatorTest, BackupPathAddsTheNumberAfterTheExtension) {
  LogRotator rotator(log_path_);
  EXPECT_EQ(rotator.BackupPath(1), logs_.Append("zelk_browser.log.1"));
  EXPECT_EQ(rotator.BackupPath(4), logs_.Append("zelk_browser.log.4"));
  EXPECT_EQ(rotator.BackupPath(12), logs_.Append("zelk_browser.log.12"));
}

TEST_F(LogRotatorTest,
       AnotherProcessHoldingTheLockBlocksRotationUntilReleased) {
  const base::FilePath locked = temp_dir_.GetPath().Append("locked");
  const base::FilePath release = temp_dir_.GetPath().Append("release");
  test::ChildOptions options;
  options.args = {"--lock-file=" + lock_path_.value(),
                  "--locked-marker=" + locked.value(),
                  "--release-marker=" + release.value()};
  base::Process holder = test::StartChild("hold-lock", options);
  ASSERT_TRUE(holder.IsValid());
  ASSERT_TRUE(test::WaitForFile(locked.value()));

  WriteLog("live", kMaxLogFileSize);
  base::File handle(log_path_, base::File::FLAG_OPEN | base::File::FLAG_WRITE);
  LogRotator rotator(log_path_);
  rotator.SetLogFileForTesting(&handle);
  rotator.RotateIfNeeded();
  EXPECT_EQ(FileSize(log_path_), kMaxLogFileSize);
  EXPECT_FALSE(base::PathExists(Backup(1)));
  // Kept open for the next attempt.
  EXPECT_TRUE(IsOpenInThisProcess(lock_path_));
  rotator.RotateIfNeeded();
  EXPECT_EQ(FileSize(log_path_), kMaxLogFileSize);

  ASSERT_TRUE(base::WriteFile(release, ""));
  EXPECT_EQ(test::WaitForChild(holder), 0);
  rotator.RotateIfNeeded();
  EXPECT_EQ(FileSize(log_path_), 0);
  EXPECT_EQ(FileSize(Backup(1)), kMaxLogFileSize);
  EXPECT_FALSE(IsOpenInThisProcess(lock_path_));
}

TEST_F(LogRotatorTest, LinesOfAnotherProcessAfterARotationStartTheEmptiedLog) {
  const base::FilePath ready = temp_dir_.GetPath().Append("ready");
  const base::FilePath go = temp_dir_.GetPath().Append("go");
  const base::FilePath home = temp_dir_.GetPath().Append("home");
  test::ChildOptions options;
  options.args = {
      "--type=renderer", "--user-data-dir=" + temp_dir_.GetPath().value(),
      "--ready-marker=" + ready.value(), "--go-marker=" + go.value()};
  options.env = {"HOME=" + home.value(), "XDG_CONFIG_HOME=" + home.value()};
  base::Process renderer = test::StartChild("log-around-a-rotation", options);
  ASSERT_TRUE(renderer.IsValid());
  ASSERT_TRUE(test::WaitForFile(ready.value()));

  // The renderer's first line, then enough of the browser's to reach the
  // threshold.
  const std::string first = ReadFile(log_path_);
  ASSERT_THAT(first, HasSubstr("before the rotation"));
  {
    base::File appender(log_path_,
                        base::File::FLAG_OPEN | base::File::FLAG_APPEND);
    std::string filler(kMaxLogFileSize - static_cast<int64_t>(first.size()),
                       'x');
    ASSERT_TRUE(appender.WriteAtCurrentPosAndCheck(std::span(
        reinterpret_cast<const uint8_t*>(filler.data()), filler.size())));
  }
  Rotate();
  ASSERT_EQ(FileSize(log_path_), 0);

  ASSERT_TRUE(base::WriteFile(go, ""));
  ASSERT_EQ(test::WaitForChild(renderer), 0);
  const std::string live = ReadFile(log_path_);
  std::string prefix = "[";
  prefix += std::to_string(renderer.Pid());
  prefix += ":";
  EXPECT_THAT(live, StartsWith(prefix));
  EXPECT_THAT(live, HasSubstr("after the rotation"));
  EXPECT_EQ(live.find('\0'), std::string::npos);
  EXPECT_EQ(std::count(live.begin(), live.end(), '\n'), 1);
  EXPECT_THAT(ReadFile(Backup(1)), StartsWith(first));
}

TEST_F(LogRotatorTest, MissingLogIsLeftAlone) {
  Rotate();
  LogRotator rotator(log_path_);
  rotator.RotateIfNeeded();
  EXPECT_FALSE(base::PathExists(log_path_));
  EXPECT_FALSE(base::PathExists(lock_path_));
  EXPECT_FALSE(base::PathExists(Backup(1)));
}

TEST_F(LogRotatorTest, LockFileThatCannotBeOpenedSkipsTheRotationUntilItCan) {
  ASSERT_TRUE(base::CreateDirectory(lock_path_));
  WriteLog("live", kMaxLogFileSize);
  Rotate();
  EXPECT_EQ(FileSize(log_path_), kMaxLogFileSize);
  EXPECT_FALSE(base::PathExists(Backup(1)));

  ASSERT_TRUE(base::DeletePathRecursively(lock_path_));
  Rotate();
  EXPECT_EQ(FileSize(log_path_), 0);
  EXPECT_EQ(FileSize(Backup(1)), kMaxLogFileSize);
}

TEST_F(LogRotatorTest, FailedCopyStillEmptiesTheLiveLog) {
  // Backup 1 is a link into a folder that does not exist: it is not moved and
  // cannot be written.
  ASSERT_EQ(
      symlink(temp_dir_.GetPath().Append("missing/backup").value().c_str(),
              Backup(1).value().c_str()),
      0);
  WriteLog("live", kMaxLogFileSize);
  Rotate();
  EXPECT_EQ(FileSize(log_path_), 0);
  EXPECT_FALSE(base::PathExists(Backup(2)));
}

TEST_F(LogRotatorTest, FailedMoveStillRotates) {
  ASSERT_TRUE(base::WriteFile(Backup(1), "backup 1"));
  // A folder that is not empty cannot be replaced by a file.
  ASSERT_TRUE(base::CreateDirectory(Backup(2).Append("inside")));
  WriteLog("live", kMaxLogFileSize);
  Rotate();
  EXPECT_EQ(FileSize(log_path_), 0);
  // The old backup 1 could not move up; the copy of the live log replaced it.
  EXPECT_THAT(ReadFile(Backup(1)), StartsWith("live"));
  EXPECT_EQ(FileSize(Backup(1)), kMaxLogFileSize);
}

TEST_F(LogRotatorTest, TruncatesByPathWhenTheSharedHandleIsNotOpen) {
  WriteLog("live", kMaxLogFileSize);
  base::File never_opened;
  LogRotator rotator(log_path_);
  rotator.SetLogFileForTesting(&never_opened);
  rotator.RotateIfNeeded();
  EXPECT_EQ(FileSize(log_path_), 0);
  EXPECT_EQ(FileSize(Backup(1)), kMaxLogFileSize);
}

TEST_F(LogRotatorTest, BackupsTakeTheLiveLogsMode) {
  for (int mode : {0644, 0640, 0600}) {
    SCOPED_TRACE(mode);
    WriteLog("live", kMaxLogFileSize);
    ASSERT_TRUE(base::SetPosixFilePermissions(log_path_, mode));
    Rotate();
    int backup_mode = -1;
    ASSERT_TRUE(base::GetPosixFilePermissions(Backup(1), &backup_mode));
    EXPECT_EQ(backup_mode, mode);
    ASSERT_TRUE(base::DeleteFile(Backup(1)));
  }
}

TEST_F(LogRotatorTest, EmptiesAReadOnlyLogThroughTheSharedHandle) {
  ScopedFilePermissionsApply permissions;
  WriteLog("live", kMaxLogFileSize);
  // Opened while the log could still be written to.
  base::File handle(log_path_, base::File::FLAG_OPEN | base::File::FLAG_WRITE);
  ASSERT_TRUE(handle.IsValid());
  ASSERT_TRUE(base::SetPosixFilePermissions(log_path_, 0444));
  ASSERT_FALSE(
      base::File(log_path_, base::File::FLAG_OPEN | base::File::FLAG_WRITE)
          .IsValid());
  LogRotator rotator(log_path_);
  rotator.SetLogFileForTesting(&handle);
  rotator.RotateIfNeeded();
  EXPECT_EQ(FileSize(log_path_), 0);
  EXPECT_EQ(FileSize(Backup(1)), kMaxLogFileSize);
}

// A log that cannot be emptied is copied to backup 1 once; the ticks after
// that push no real backup out of the chain until the log is emptied or
// replaced.
TEST_F(LogRotatorTest, LogThatCannotBeEmptiedIsCopiedOnlyOnce) {
  ScopedFilePermissionsApply permissions;
  const struct {
    const char* then;
    bool replaced;  // Else emptied and refilled in place.
    int64_t new_size;
  } kCases[] = {
      {"emptied", false, kMaxLogFileSize},
      // Larger than the stuck log grew to: only its identity tells it apart.
      {"replaced", true, kMaxLogFileSize + 1024 * 1024},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.then);
    for (int n = 1; n <= 3; ++n)
      ASSERT_TRUE(
          base::WriteFile(Backup(n), base::StringPrintf("backup %d", n)));
    WriteLog("stuck", kMaxLogFileSize);
    // Opened before the log became read-only, it goes on appending.
    base::File writer(log_path_,
                      base::File::FLAG_OPEN | base::File::FLAG_APPEND);
    ASSERT_TRUE(writer.IsValid());
    ASSERT_TRUE(base::SetPosixFilePermissions(log_path_, 0444));
    ASSERT_FALSE(
        base::File(log_path_, base::File::FLAG_OPEN | base::File::FLAG_WRITE)
            .IsValid());
    // The browser's handle could not open it either.
    base::File never_opened;
    LogRotator rotator(log_path_);
    rotator.SetLogFileForTesting(&never_opened);

    rotator.RotateIfNeeded();
    EXPECT_EQ(FileSize(log_path_), kMaxLogFileSize);
    ExpectBackups({"stuck", "backup 1", "backup 2", "backup 3"});
    for (int tick = 0; tick < 3; ++tick) {
      ASSERT_EQ(writer.WriteAtCurrentPos("line\n", 5), 5);
      rotator.RotateIfNeeded();
    }
    ExpectBackups({"stuck", "backup 1", "backup 2", "backup 3"});
    EXPECT_EQ(FileSize(Backup(1)), kMaxLogFileSize);

    ASSERT_TRUE(base::SetPosixFilePermissions(log_path_, 0644));
    if (c.replaced) {
      ASSERT_TRUE(base::DeleteFile(log_path_));
      WriteLog("fresh", c.new_size);
    } else {
      ASSERT_TRUE(FillInPlace(log_path_, "fresh", c.new_size));
    }
    rotator.RotateIfNeeded();
    EXPECT_EQ(FileSize(log_path_), 0);
    ExpectBackups({"fresh", "stuck", "backup 1", "backup 2"});
    for (int n = 1; n <= 4; ++n)
      ASSERT_TRUE(base::DeleteFile(Backup(n)));
  }
}

// Deleted and created again while the browser runs: the shared handle still
// names the deleted file, yet the file at the path is the one emptied.
TEST_F(LogRotatorTest, EmptiesALogRecreatedAtItsPath) {
  WriteLog("deleted", 100);
  base::File handle(log_path_, base::File::FLAG_OPEN | base::File::FLAG_WRITE);
  ASSERT_TRUE(handle.IsValid());
  LogRotator rotator(log_path_);
  rotator.SetLogFileForTesting(&handle);
  ASSERT_TRUE(base::DeleteFile(log_path_));
  WriteLog("recreated", kMaxLogFileSize);

  rotator.RotateIfNeeded();
  EXPECT_EQ(FileSize(log_path_), 0);
  ExpectBackups({"recreated"});

  ASSERT_TRUE(FillInPlace(log_path_, "refilled", kMaxLogFileSize));
  rotator.RotateIfNeeded();
  EXPECT_EQ(FileSize(log_path_), 0);
  ExpectBackups({"refilled", "recreated"});
  EXPECT_FALSE(base::PathExists(Backup(3)));
}

// The only test that starts the rotation in this process: the rotation's
// objects live for the rest of the process.
TEST(LogRotationStartTest, RotatesAtStartUpThenOnEveryTenSecondTick) {
  content::BrowserTaskEnvironment task_environment(
      base::test::TaskEnvironment::TimeSource::MOCK_TIME);
  base::ScopedTempDir temp_dir;
  ASSERT_TRUE(temp_dir.CreateUniqueTempDir());
  chrome::RegisterPathProvider();
  base::ScopedPathOverride user_data(chrome::DIR_USER_DATA, temp_dir.GetPath());
  const base::FilePath log_path = GetLogFilePath();
  const base::FilePath backup1 = log_path.AddExtensionASCII(".1");
  const base::FilePath backup2 = log_path.AddExtensionASCII(".2");
  ASSERT_TRUE(base::CreateDirectory(log_path.DirName()));
  ASSERT_TRUE(FillInPlace(log_path, "earlier run", kMaxLogFileSize));

  // The step loads the last-used profile before it starts the rotation.
  BrowserProcessImpl browser_process(temp_dir.GetPath());
  ChromeBrowserMainParts parts;
  EXPECT_EQ(parts.PreMainMessageLoopRun(), 0);
  // Rotated at once on this thread, before the first tick.
  EXPECT_EQ(FileSize(log_path), 0);
  EXPECT_THAT(ReadFile(backup1), StartsWith("earlier run"));

  // Another process holds the record lock over the first tick.
  const base::FilePath locked = temp_dir.GetPath().Append("locked");
  const base::FilePath release = temp_dir.GetPath().Append("release");
  test::ChildOptions options;
  options.args = {"--lock-file=" + log_path.value() + ".lock",
                  "--locked-marker=" + locked.value(),
                  "--release-marker=" + release.value()};
  base::Process holder = test::StartChild("hold-lock", options);
  ASSERT_TRUE(holder.IsValid());
  ASSERT_TRUE(test::WaitForFile(locked.value()));
  ASSERT_TRUE(FillInPlace(log_path, "this run", kMaxLogFileSize));

  const base::FilePath lock_path(log_path.value() + ".lock");
  task_environment.FastForwardBy(base::Seconds(10) - base::Milliseconds(1));
  EXPECT_EQ(FileSize(log_path), kMaxLogFileSize);
  EXPECT_FALSE(IsOpenInThisProcess(lock_path));
  // The tick's check found the lock taken and keeps the lock file open for the
  // next one.
  task_environment.FastForwardBy(base::Milliseconds(1));
  EXPECT_EQ(FileSize(log_path), kMaxLogFileSize);
  EXPECT_TRUE(IsOpenInThisProcess(lock_path));
  EXPECT_FALSE(base::PathExists(backup2));

  // The next tick retries and rotates.
  ASSERT_TRUE(base::WriteFile(release, ""));
  ASSERT_EQ(test::WaitForChild(holder), 0);
  task_environment.FastForwardBy(base::Seconds(10));
  EXPECT_EQ(FileSize(log_path), 0);
  EXPECT_THAT(ReadFile(backup1), StartsWith("this run"));
  EXPECT_THAT(ReadFile(backup2), StartsWith("earlier run"));

  EXPECT_FALSE(IsOpenInThisProcess(lock_path));

  // Small logs are left alone tick after tick; a full one is rotated by the
  // next tick.
  ASSERT_TRUE(FillInPlace(log_path, "small", 100));
  task_environment.FastForwardBy(base::Seconds(30));
  EXPECT_EQ(FileSize(log_path), 100);
  ASSERT_TRUE(FillInPlace(log_path, "third", kMaxLogFileSize));
  task_environment.FastForwardBy(base::Seconds(10));
  EXPECT_EQ(FileSize(log_path), 0);
  EXPECT_THAT(ReadFile(log_path.AddExtensionASCII(".3")),
              StartsWith("earlier run"));

  // The checks run on the pool, never on this thread: once the pool has shut
  // down, the ticks go on but check nothing.
  base::ThreadPoolInstance::Get()->Shutdown();
  ASSERT_TRUE(FillInPlace(log_path, "after shutdown", kMaxLogFileSize));
  task_environment.FastForwardBy(base::Seconds(10));
  EXPECT_EQ(FileSize(log_path), kMaxLogFileSize);
}

// Each in a process of its own, which the start leaves its objects in.
TEST(LogRotationStartTest, StartUpCheckNeedsTheSharedHandleTheTimerDoesNot) {
  for (const char* role : {"start-rotation-without-a-log",
                           "start-rotation-with-a-read-only-log"}) {
    SCOPED_TRACE(role);
    base::ScopedTempDir temp_dir;
    ASSERT_TRUE(temp_dir.CreateUniqueTempDir());
    test::ChildOptions options;
    options.args = {"--user-data-dir=" + temp_dir.GetPath().value()};
    EXPECT_EQ(test::RunChild(role, options), 0);
  }
}

}  // namespace
}  // namespace zelk
