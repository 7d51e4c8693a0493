/*
 * Runs Zip on a small tree built in a fresh temporary folder, then reads the archive back with
 * ReadZipForTesting or checks what is left on disk. The fixture builds the same tree before each
 * test; a test then adds links and a pipe, passes bad paths, or lowers the process's file-size
 * limit. The archive path sits beside the source folder, not inside it, so the archive cannot
 * become part of its own input.
 */
#include "third_party/zlib/google/zip.h"

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <random>
#include <string>

#include "base/files/file_path.h"
#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "gtest/gtest.h"
#include "third_party/zlib/google/test/zip_test_util.h"

namespace zip {
namespace {

using test::ReadZipForTesting;

// The fixed seed gives the same bytes on each run, so a failure can be repeated. One generator
// value is drawn per byte and cut to its low 8 bits, which leaves no pattern for a compressor to
// use.
std::string RandomBytes(size_t size) {
  std::mt19937 generator(42);
  std::string bytes(size, '\0');
  for (char& c : bytes) {
    c = static_cast<char>(generator());
  }
  return bytes;
}

class ZipTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(temp_dir_.CreateUniqueTempDir());
    src_ = temp_dir_.GetPath().Append("src");
    dest_ = temp_dir_.GetPath().Append("out.zip");
    ASSERT_TRUE(base::CreateDirectory(src_.Append("sub/deeper")));
    ASSERT_TRUE(base::CreateDirectory(src_.Append("empty")));
    ASSERT_TRUE(base::CreateDirectory(src_.Append(".hidden_dir")));
    Write("app.log", "line one\nline two\n");
    Write(".hidden", "secret-ish");
    Write(".hidden_dir/inside", "in a hidden folder");
    // 3,145,745 bytes: well past the 1 MiB limit set in the disk-full test, and odd, so copying in
    // blocks of a power-of-two size ends with a partial block.
    Write("sub/deeper/blob.bin", RandomBytes(3 * 1024 * 1024 + 17));
    Write("sub/empty.txt", "");
    Write("caf\xc3\xa9.txt", "accent");
  }

  // A failed ASSERT returns from this helper only, so SetUp goes on to the next file. googletest
  // still skips the test body, because a fatal failure was recorded during SetUp.
  void Write(const std::string& relative, const std::string& content) {
    ASSERT_TRUE(base::WriteFile(src_.Append(relative), content));
  }

  base::ScopedTempDir temp_dir_;
  base::FilePath src_;
  base::FilePath dest_;
};

TEST_F(ZipTest, ArchivesFilesAndFoldersWithTheirContent) {
  const struct {
    bool include_hidden;
    bool hidden_expected;
  } kCases[] = {{true, true}, {false, false}};
  // Both rounds write to the same path, so the second also shows that Zip replaces an existing
  // archive: entries left from the first round would break the hidden-file checks and the count of
  // 7.
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.include_hidden);
    ASSERT_TRUE(Zip(src_, dest_, c.include_hidden));
    const auto entries = ReadZipForTesting(dest_);
    ASSERT_TRUE(entries);
    std::string blob;
    ASSERT_TRUE(
        base::ReadFileToString(src_.Append("sub/deeper/blob.bin"), &blob));
    EXPECT_EQ(entries->at("app.log").content, "line one\nline two\n");
    EXPECT_EQ(entries->at("sub/deeper/blob.bin").content, blob);
    EXPECT_EQ(entries->at("sub/empty.txt").content, "");
    EXPECT_TRUE(S_ISREG(entries->at("app.log").mode));
    // Folders are entries of their own, so an empty one survives.
    ASSERT_TRUE(entries->count("empty/"));
    EXPECT_TRUE(S_ISDIR(entries->at("empty/").mode));
    EXPECT_TRUE(entries->count("sub/") && entries->count("sub/deeper/"));
    ASSERT_TRUE(entries->count("caf\xc3\xa9.txt"));
    // The bytes C3 A9 are one accented letter in UTF-8, so this name needs the UTF-8 mark; the
    // plain ASCII name below is expected to go without it.
    EXPECT_TRUE(entries->at("caf\xc3\xa9.txt").utf8_name);
    EXPECT_FALSE(entries->at("app.log").utf8_name);
    EXPECT_EQ(entries->count(".hidden") == 1, c.hidden_expected);
    EXPECT_EQ(entries->count(".hidden_dir/inside") == 1, c.hidden_expected);
    // Six files and four folders make 10. Without hidden entries, .hidden, .hidden_dir/ and
    // .hidden_dir/inside drop out, which leaves 7.
    EXPECT_EQ(entries->size(), c.include_hidden ? 10u : 7u);
  }
}

TEST_F(ZipTest, NeverFollowsLinksOrReadsSpecialFiles) {
  const base::FilePath outside = temp_dir_.GetPath().Append("outside");
  ASSERT_TRUE(base::CreateDirectory(outside));
  ASSERT_TRUE(
      base::WriteFile(outside.Append("private"), "not for the archive"));
  // The link targets lie outside the source folder, so their content could reach the archive only
  // by following a link.
  ASSERT_EQ(::symlink(outside.Append("private").value().c_str(),
                      src_.Append("file_link").value().c_str()),
            0);
  ASSERT_EQ(::symlink(outside.value().c_str(),
                      src_.Append("folder_link").value().c_str()),
            0);
  ASSERT_EQ(::symlink("/nowhere", src_.Append("dangling").value().c_str()), 0);
  // Reading a pipe without a writer would block the walk.
  ASSERT_EQ(::mkfifo(src_.Append("pipe").value().c_str(), 0600), 0);

  ASSERT_TRUE(Zip(src_, dest_, true));
  const auto entries = ReadZipForTesting(dest_);
  ASSERT_TRUE(entries);
  for (const auto& [name, entry] : *entries) {
    // No name in the fixture contains "link", so this catches both links as well as anything
    // stored beneath folder_link.
    EXPECT_EQ(name.find("link"), std::string::npos) << name;
    EXPECT_NE(name, "dangling");
    EXPECT_NE(name, "pipe");
    // Compares content too, in case the outside file was stored under an unexpected name.
    EXPECT_NE(entry.content, "not for the archive") << name;
  }
  // The same 10 entries as the plain tree: links and the pipe are skipped without making Zip fail
  // or dropping their neighbours.
  EXPECT_EQ(entries->size(), 10u);
}

TEST_F(ZipTest, FailureLeavesNoArchive) {
  // A source that is missing, a destination that cannot be created.
  EXPECT_FALSE(Zip(temp_dir_.GetPath().Append("missing"), dest_, true));
  EXPECT_FALSE(base::PathExists(dest_));
  const base::FilePath folder_in_the_way = temp_dir_.GetPath().Append("taken");
  ASSERT_TRUE(base::CreateDirectory(folder_in_the_way));
  EXPECT_FALSE(Zip(src_, folder_in_the_way, true));
  // The failed call must leave a folder that was there before it, so cleaning up may not remove
  // whatever stands at the destination path.
  EXPECT_TRUE(base::DirectoryExists(folder_in_the_way));
  EXPECT_FALSE(
      Zip(src_, temp_dir_.GetPath().Append("no/such/folder.zip"), true));
}

TEST_F(ZipTest, DiskFillingUpMidArchiveLeavesNoPartialFile) {
  // A file-size limit makes writes past 1 MiB fail as a full disk would; the
  // random blob cannot be compressed below it.
  struct sigaction ignore = {};
  // By default SIGXFSZ ends the process. With it ignored, the write past the limit returns an
  // error that Zip can handle.
  ignore.sa_handler = SIG_IGN;
  struct sigaction old_action;
  ASSERT_EQ(::sigaction(SIGXFSZ, &ignore, &old_action), 0);
  struct rlimit old_limit;
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old_limit), 0);
  struct rlimit limit = old_limit;
  // Only the soft limit is lowered. The hard limit stays, so an unprivileged process can raise the
  // soft one again afterwards.
  limit.rlim_cur = 1024 * 1024;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
  // The result is kept and checked only after the limit and signal handler are restored, so that
  // test output written to a file is not cut off by the limit.
  const bool zipped = Zip(src_, dest_, true);
  ::setrlimit(RLIMIT_FSIZE, &old_limit);
  ::sigaction(SIGXFSZ, &old_action, nullptr);

  EXPECT_FALSE(zipped);
  EXPECT_FALSE(base::PathExists(dest_));
}

}  // namespace
}  // namespace zip
