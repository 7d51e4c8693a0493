/*
 * Checks that an atomic write replaces the target completely or leaves it alone, and that no
 * temporary file remains in either case. Each test writes to one target in its own folder and then
 * compares the content and the folder listing. Failures are forced at three stages: creating the
 * temporary file, writing it and renaming it.
 */
#include "base/files/important_file_writer.h"

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/files/file_enumerator.h"
#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "gtest/gtest.h"

namespace base {
namespace {

// Lists only the folder's own entries, not those below. Sorting gives a fixed order to compare,
// since folders are read in no set order.
std::vector<std::string> ListNames(const FilePath& dir) {
  std::vector<std::string> names;
  FileEnumerator files(dir, false,
                       FileEnumerator::FILES | FileEnumerator::DIRECTORIES);
  for (FilePath name = files.Next(); !name.empty(); name = files.Next()) {
    names.push_back(name.BaseName().value());
  }
  std::sort(names.begin(), names.end());
  return names;
}

class ImportantFileWriterTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(temp_dir_.CreateUniqueTempDir());
    target_ = temp_dir_.GetPath().Append("Local State");
  }

  ScopedTempDir temp_dir_;
  FilePath target_;
};

TEST_F(ImportantFileWriterTest, ReplacesContentAndLeavesNoTemporaryFile) {
  ASSERT_TRUE(ImportantFileWriter::WriteFileAtomically(target_, "{\"a\":1}"));
  ASSERT_TRUE(ImportantFileWriter::WriteFileAtomically(target_, "{}"));
  std::string contents;
  ASSERT_TRUE(ReadFileToString(target_, &contents));
  EXPECT_EQ(contents, "{}");
  EXPECT_EQ(ListNames(temp_dir_.GetPath()),
            std::vector<std::string>{"Local State"});
  ASSERT_TRUE(ImportantFileWriter::WriteFileAtomically(target_, ""));
  ASSERT_TRUE(ReadFileToString(target_, &contents));
  EXPECT_EQ(contents, "");
}

TEST_F(ImportantFileWriterTest,
       FailedRenameKeepsTargetAndRemovesTemporaryFile) {
  // A folder in the target's place cannot be replaced by a file.
  ASSERT_TRUE(CreateDirectory(target_.Append("inside")));
  // The temporary file is written in full here and only rename() fails, so this covers the removal
  // of a finished temporary file.
  EXPECT_FALSE(ImportantFileWriter::WriteFileAtomically(target_, "data"));
  EXPECT_TRUE(DirectoryExists(target_.Append("inside")));
  EXPECT_EQ(ListNames(temp_dir_.GetPath()),
            std::vector<std::string>{"Local State"});

  // The temporary file belongs in the target's folder, so a missing folder fails at the first
  // step.
  EXPECT_FALSE(ImportantFileWriter::WriteFileAtomically(
      temp_dir_.GetPath().Append("missing").Append("file"), "data"));
}

TEST_F(ImportantFileWriterTest, FailedWriteKeepsOldContent) {
  ASSERT_TRUE(WriteFile(target_, "old content"));
  // In a child limited to small files, a large write fails part-way through.
  const pid_t pid = ::fork();
  // The limit and the ignored signal stay confined to the child. With SIGXFSZ ignored, a write
  // beyond the limit returns an error instead of killing the process. _exit() skips the
  // destructors and exit handlers that belong to the parent's test run.
  if (pid == 0) {
    ::signal(SIGXFSZ, SIG_IGN);
    // Files may grow to 1024 bytes, far below the 65536 bytes written, so the write cannot
    // complete.
    struct rlimit limit = {1024, 1024};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    const bool ok = ImportantFileWriter::WriteFileAtomically(
        target_, std::string(64 * 1024, 'n'));
    ::_exit(ok ? 1 : 0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  // The child exits with 0 when the write failed as expected, so 1 means that it claimed success.
  EXPECT_EQ(WEXITSTATUS(status), 0)
      << "the failed write was reported as success";
  std::string contents;
  ASSERT_TRUE(ReadFileToString(target_, &contents));
  EXPECT_EQ(contents, "old content");
  EXPECT_EQ(ListNames(temp_dir_.GetPath()),
            std::vector<std::string>{"Local State"});
}

}  // namespace
}  // namespace base
