/*
 * Exercises File on real files in a temporary folder that each test gets for itself: how the open
 * flags decide between opening, creating and refusing, then reads and writes by offset and by
 * position, appending, and locks. Results are checked through return values, error_details() and
 * the contents on disk. The lock test forks children that open the same path, takes exit codes as
 * results and keeps parent and child in step with two pipes.
 */
#include "base/files/file.h"

#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <utility>

#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "gtest/gtest.h"

namespace base {
namespace {

class FileTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(temp_dir_.CreateUniqueTempDir()); }
  FilePath Path(const char* name) const {
    return temp_dir_.GetPath().Append(name);
  }

  ScopedTempDir temp_dir_;
};

TEST_F(FileTest, OpenFlagsCreateOrRefuse) {
  // The blocks build on each other and must keep their order: this file is missing, then created
  // with 5 bytes, refused to a second create, measured at 5 and finally truncated to 0.
  const FilePath path = Path("f");
  {
    File missing(path, File::FLAG_OPEN | File::FLAG_READ);
    EXPECT_FALSE(missing.IsValid());
    EXPECT_EQ(missing.error_details(), File::FILE_ERROR_NOT_FOUND);
  }
  {
    File created(path, File::FLAG_CREATE | File::FLAG_WRITE);
    ASSERT_TRUE(created.IsValid());
    EXPECT_TRUE(created.created());
    EXPECT_EQ(created.error_details(), File::FILE_OK);
    EXPECT_EQ(created.WriteAtCurrentPos("hello", 5), 5);
  }
  {
    File again(path, File::FLAG_CREATE | File::FLAG_WRITE);
    EXPECT_FALSE(again.IsValid());
    EXPECT_EQ(again.error_details(), File::FILE_ERROR_EXISTS);
  }
  {
    // created() tells which way FLAG_OPEN_ALWAYS went: false for the file that exists here, true
    // for "g" below.
    File existing(path, File::FLAG_OPEN_ALWAYS | File::FLAG_READ);
    ASSERT_TRUE(existing.IsValid());
    EXPECT_FALSE(existing.created());
    EXPECT_EQ(existing.GetLength(), 5);
  }
  {
    File fresh(Path("g"), File::FLAG_OPEN_ALWAYS | File::FLAG_WRITE);
    ASSERT_TRUE(fresh.IsValid());
    EXPECT_TRUE(fresh.created());
  }
  {
    File truncated(path, File::FLAG_OPEN_TRUNCATED | File::FLAG_WRITE);
    ASSERT_TRUE(truncated.IsValid());
    EXPECT_EQ(truncated.GetLength(), 0);
  }
  // Flags that say nothing sensible are refused, not guessed at.
  for (uint32_t flags : std::initializer_list<uint32_t>{
           File::FLAG_READ,
           File::FLAG_OPEN | File::FLAG_CREATE | File::FLAG_READ,
           File::FLAG_OPEN_TRUNCATED | File::FLAG_READ, File::FLAG_OPEN}) {
    // The four cases in turn: no way of opening, two ways at once, truncation without write
    // access, and no access at all. The file exists by now, so a missing file cannot be the reason
    // for the error.
    File bad(path, flags);
    EXPECT_FALSE(bad.IsValid()) << flags;
    EXPECT_EQ(bad.error_details(), File::FILE_ERROR_INVALID_OPERATION) << flags;
  }
  EXPECT_EQ(File::ErrorToString(File::FILE_ERROR_IN_USE), "FILE_ERROR_IN_USE");
  EXPECT_EQ(File::ErrorToString(File::FILE_OK), "FILE_OK");
}

TEST_F(FileTest, PositionedAndSequentialReadWrite) {
  File file(Path("f"),
            File::FLAG_CREATE_ALWAYS | File::FLAG_READ | File::FLAG_WRITE);
  ASSERT_TRUE(file.IsValid());
  EXPECT_EQ(file.Write(0, "0123456789", 10), 10);
  // Overwrites in place, giving "0123ab6789". The read from offset 2 then finds 8 bytes, although
  // 16 are asked for.
  EXPECT_EQ(file.Write(4, "ab", 2), 2);
  char buffer[16] = {};
  EXPECT_EQ(file.Read(2, buffer, 16), 8);  // Stops at the end.
  EXPECT_EQ(std::string(buffer, 8), "23ab6789");
  // Past the end there is nothing to read, which is 0 and not an error; a negative offset gives
  // -1.
  EXPECT_EQ(file.Read(20, buffer, 4), 0);
  EXPECT_EQ(file.Read(-1, buffer, 4), -1);

  EXPECT_EQ(file.Seek(File::FROM_BEGIN, 8), 8);
  // From position 8 of 10, 2 bytes remain.
  EXPECT_EQ(file.ReadAtCurrentPos(buffer, 5), 2);
  EXPECT_EQ(std::string(buffer, 2), "89");
  EXPECT_TRUE(file.SetLength(3));
  EXPECT_EQ(file.GetLength(), 3);
  EXPECT_TRUE(file.SetLength(6));  // Extends with zeros.
  EXPECT_EQ(file.GetLength(), 6);
  EXPECT_TRUE(file.Flush());

  const uint8_t bytes[] = {1, 2, 3};
  EXPECT_TRUE(file.WriteAndCheck(0, bytes));
  uint8_t back[3] = {};
  EXPECT_TRUE(file.ReadAndCheck(0, back));
  EXPECT_EQ(back[2], 3);
  uint8_t too_many[10] = {};
  // The file has 6 bytes, so 10 cannot be filled. ReadAndCheck() reports that as a failure, where
  // Read() would return the short count.
  EXPECT_FALSE(file.ReadAndCheck(0, too_many));

  File moved = std::move(file);
  EXPECT_FALSE(file.IsValid());  // NOLINT(bugprone-use-after-move): moved-from
                                 // is defined.
  EXPECT_TRUE(moved.IsValid());
  moved.Close();
  EXPECT_FALSE(moved.IsValid());
  EXPECT_EQ(moved.Read(0, buffer, 1), -1);
  EXPECT_EQ(moved.GetLength(), -1);
}

TEST_F(FileTest, AppendWritesAlwaysGoToTheEnd) {
  ASSERT_TRUE(WriteFile(Path("log"), "start;"));
  // FLAG_APPEND is enough for writing; FLAG_WRITE is not needed beside it.
  File file(Path("log"), File::FLAG_OPEN | File::FLAG_APPEND);
  ASSERT_TRUE(file.IsValid());
  EXPECT_EQ(file.Write(0, "one;", 4), 4);  // The offset cannot move an append.
  EXPECT_EQ(file.WriteAtCurrentPos("two;", 4), 4);
  std::string contents;
  ASSERT_TRUE(ReadFileToString(Path("log"), &contents));
  EXPECT_EQ(contents, "start;one;two;");
}

// Runs `child` in a forked process and returns its exit code.
template <typename F>
int RunInChild(F child) {
  // The child is a copy of this process, test state included. It leaves through _exit(), which
  // runs no destructors or exit handlers; by returning instead, it would carry on with the test as
  // a second process.
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::_exit(child());
  }
  int status = 0;
  EXPECT_EQ(::waitpid(pid, &status, 0), pid);
  // An exit status carries 8 bits, so `child` must return 0 to 255. -1 marks a child that did not
  // exit normally, such as one killed by a signal.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(FileTest, LockIsExclusiveAcrossProcesses) {
  const FilePath path = Path("lock");
  File file(path, File::FLAG_OPEN_ALWAYS | File::FLAG_READ | File::FLAG_WRITE);
  ASSERT_TRUE(file.IsValid());
  auto try_lock_in_child = [&] {
    // The error code is negated to fit an exit status. 100 reports that the open failed and no
    // lock was tried.
    return RunInChild([&] {
      File other(path, File::FLAG_OPEN | File::FLAG_READ | File::FLAG_WRITE);
      return other.IsValid() ? -other.Lock(File::LockMode::kExclusive) : 100;
    });
  };

  ASSERT_EQ(file.Lock(File::LockMode::kExclusive), File::FILE_OK);
  EXPECT_EQ(try_lock_in_child(), -File::FILE_ERROR_IN_USE);
  ASSERT_EQ(file.Unlock(), File::FILE_OK);
  EXPECT_EQ(try_lock_in_child(), -File::FILE_OK);

  // Now the other way round: a child holds the lock until told to let go.
  int hold[2];
  int release[2];
  // Both pipes must exist before fork() so that the two processes share them: `hold` carries the
  // child's result to the parent, and `release` brings back the signal to let go.
  ASSERT_EQ(::pipe(hold), 0);
  ASSERT_EQ(::pipe(release), 0);
  const pid_t pid = ::fork();
  if (pid == 0) {
    File other(path, File::FLAG_OPEN | File::FLAG_READ | File::FLAG_WRITE);
    const char result = other.Lock() == File::FILE_OK ? 'L' : 'E';
    [[maybe_unused]] ssize_t ignored = ::write(hold[1], &result, 1);
    char go;
    // Blocks until the parent writes, which keeps the lock held while the parent tries its own.
    ignored = ::read(release[0], &go, 1);
    other.Unlock();
    ::_exit(0);
  }
  char state = 0;
  // Waits until the child has tried the lock; without this the parent could get there first and
  // take it.
  ASSERT_EQ(::read(hold[0], &state, 1), 1);
  ASSERT_EQ(state, 'L');
  EXPECT_EQ(file.Lock(), File::FILE_ERROR_IN_USE);
  // The child's lock shuts out a shared request too.
  EXPECT_EQ(file.Lock(File::LockMode::kShared), File::FILE_ERROR_IN_USE);
  ASSERT_EQ(::write(release[1], "g", 1), 1);
  int status = 0;
  // The child unlocks before it exits, so after this wait the lock is free for the next call.
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  EXPECT_EQ(file.Lock(), File::FILE_OK);
  for (int fd : {hold[0], hold[1], release[0], release[1]}) {
    ::close(fd);
  }
  // Without an open file the answer is an invalid operation, distinct from a lock held elsewhere.
  EXPECT_EQ(File().Lock(), File::FILE_ERROR_INVALID_OPERATION);
}

}  // namespace
}  // namespace base
