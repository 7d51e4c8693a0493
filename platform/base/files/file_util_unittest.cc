/*
 * Exercises the file helpers against the real file system, inside a temporary folder made for each
 * test. Most tests build a small layout, call a helper, then check both its result and what is
 * left on disk, since several helpers promise to leave things untouched on failure. Output
 * variables often start with a stale or wrong value, so that a check shows the helper really set
 * them. One test changes the HOME variable of the whole process and puts it back.
 */
#include "base/files/file_util.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "base/files/scoped_temp_dir.h"
#include "gtest/gtest.h"

namespace base {
namespace {

// GoogleTest builds a new fixture object for each test, so names such as "a" or "file" can be
// reused without clashes.
class FileUtilTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(temp_dir_.CreateUniqueTempDir()); }
  const FilePath& dir() const { return temp_dir_.GetPath(); }

  ScopedTempDir temp_dir_;
};

TEST_F(FileUtilTest, CreateDirectoryMakesMissingParents) {
  const FilePath deep = dir().Append("a").Append("b").Append("c");
  // Starts as a failure so that the FILE_OK check below proves the function wrote it.
  File::Error error = File::FILE_ERROR_FAILED;
  ASSERT_TRUE(CreateDirectoryAndGetError(deep, &error));
  EXPECT_EQ(error, File::FILE_OK);
  EXPECT_TRUE(DirectoryExists(deep));
  // Existing folders are fine.
  EXPECT_TRUE(CreateDirectory(deep));

  // A file in the way is an error, not a success.
  const FilePath file = dir().Append("file");
  ASSERT_TRUE(WriteFile(file, "x"));
  // Parents are handled first, so mkdir() is tried on "file" itself and fails with EEXIST. That is
  // why the error is the same as in the direct call below.
  EXPECT_FALSE(CreateDirectoryAndGetError(file.Append("sub"), &error));
  EXPECT_EQ(error, File::FILE_ERROR_EXISTS);
  EXPECT_FALSE(CreateDirectoryAndGetError(file, &error));
  EXPECT_EQ(error, File::FILE_ERROR_EXISTS);
  EXPECT_FALSE(DirectoryExists(file));
  EXPECT_TRUE(PathExists(file));
}

TEST_F(FileUtilTest, WriteAppendReadAndSize) {
  const FilePath file = dir().Append("data.bin");
  // Appending never creates the file, and the failed attempt must not leave one behind.
  EXPECT_FALSE(AppendToFile(file, "no file yet"));
  EXPECT_FALSE(PathExists(file));

  // The explicit length keeps the embedded null, where a plain literal would stop after "a". These
  // 4 bytes plus the 4 of "tail" give the size of 8 expected below.
  const std::string binary("a\0b\xff", 4);
  ASSERT_TRUE(WriteFile(file, binary));
  ASSERT_TRUE(AppendToFile(file, "tail"));
  std::string contents;
  ASSERT_TRUE(ReadFileToString(file, &contents));
  EXPECT_EQ(contents, binary + "tail");
  int64_t size = -1;
  ASSERT_TRUE(GetFileSize(file, &size));
  EXPECT_EQ(size, 8);

  // Rewriting truncates.
  ASSERT_TRUE(WriteFile(file, "new"));
  ASSERT_TRUE(ReadFileToString(file, &contents));
  EXPECT_EQ(contents, "new");

  EXPECT_FALSE(GetFileSize(dir().Append("missing"), &size));
  // `contents` still holds "new" here, so finding it empty shows that it is cleared even when the
  // file cannot be opened.
  EXPECT_FALSE(ReadFileToString(dir().Append("missing"), &contents));
  EXPECT_TRUE(contents.empty());
  // WriteFile creates the file but not its parent folders.
  EXPECT_FALSE(WriteFile(dir().Append("missing").Append("x"), "x"));
}

TEST_F(FileUtilTest, ReadFileToStringWithMaxSize) {
  const FilePath file = dir().Append("ten");
  ASSERT_TRUE(WriteFile(file, "0123456789"));
  // The limits surround the file's 10 bytes. At 9 the buffer fills and an extra byte is found; at
  // 10 it fills and the extra read meets the end; at 11 the buffer never fills and a read of 0
  // bytes ends the loop.
  struct {
    size_t max_size;
    bool expected_result;
    const char* expected_contents;
  } cases[] = {
      {0, false, ""},           {4, false, "0123"},
      {9, false, "012345678"},  {10, true, "0123456789"},
      {11, true, "0123456789"}, {1000, true, "0123456789"},
  };
  for (const auto& c : cases) {
    // Refilled for each case, so the 0 limit has to clear it to pass.
    std::string contents = "stale";
    EXPECT_EQ(ReadFileToStringWithMaxSize(file, &contents, c.max_size),
              c.expected_result)
        << c.max_size;
    EXPECT_EQ(contents, c.expected_contents) << c.max_size;
  }
  // Files whose size the kernel reports as 0 are still read to the end.
  std::string status;
  ASSERT_TRUE(ReadFileToString(FilePath("/proc/self/status"), &status));
  EXPECT_NE(status.find("Pid:"), std::string::npos);
  // A null output only answers whether the file fits.
  EXPECT_TRUE(ReadFileToStringWithMaxSize(file, nullptr, 10));
  EXPECT_FALSE(ReadFileToStringWithMaxSize(file, nullptr, 9));
}

TEST_F(FileUtilTest, PathsReferencingParentAreRefused) {
  ASSERT_TRUE(CreateDirectory(dir().Append("sub")));
  const FilePath file = dir().Append("f");
  ASSERT_TRUE(WriteFile(file, "content"));
  // Names the existing file "f" by way of "sub/..", so a refusal can only come from the parent
  // check and not from a missing file.
  const FilePath via_parent = dir().Append("sub").Append("..").Append("f");
  std::string contents = "stale";
  EXPECT_FALSE(ReadFileToString(via_parent, &contents));
  EXPECT_TRUE(contents.empty());
  EXPECT_FALSE(Move(via_parent, dir().Append("g")));
  // The target is checked as well as the source.
  EXPECT_FALSE(Move(file, dir().Append("sub").Append("..").Append("g")));
  EXPECT_FALSE(CopyFile(via_parent, dir().Append("g")));
  EXPECT_TRUE(PathExists(file));
  EXPECT_FALSE(PathExists(dir().Append("g")));
}

TEST_F(FileUtilTest, MoveCopyAndDelete) {
  const FilePath a = dir().Append("a");
  const FilePath b = dir().Append("b");
  ASSERT_TRUE(WriteFile(a, "first"));
  ASSERT_TRUE(WriteFile(b, "old"));
  ASSERT_TRUE(Move(a, b));  // Replaces the target.
  EXPECT_FALSE(PathExists(a));
  std::string contents;
  ASSERT_TRUE(ReadFileToString(b, &contents));
  EXPECT_EQ(contents, "first");
  EXPECT_FALSE(Move(a, b));  // Nothing to move.

  // Larger than CopyFile's 64 KiB buffer: 200000 bytes take at least four reads, three of 65536
  // and one of 3392, so the copy loop has to repeat.
  const std::string big(200 * 1000, 'z');
  ASSERT_TRUE(WriteFile(a, big));
  ASSERT_TRUE(CopyFile(a, b));
  ASSERT_TRUE(ReadFileToString(b, &contents));
  EXPECT_EQ(contents, big);
  EXPECT_FALSE(CopyFile(dir(), b));  // A folder is not copied as a file.

  const FilePath tree = dir().Append("tree");
  ASSERT_TRUE(CreateDirectory(tree.Append("x").Append("y")));
  ASSERT_TRUE(WriteFile(tree.Append("x").Append("y").Append("f"), "1"));
  // A link out of the tree must not make the outside target go too.
  ASSERT_EQ(::symlink(a.value().c_str(),
                      tree.Append("x").Append("link").value().c_str()),
            0);
  // rmdir() fails on a folder with entries, which keeps DeleteFile from removing a tree.
  EXPECT_FALSE(DeleteFile(tree));  // Not empty.
  EXPECT_TRUE(DirectoryExists(tree));
  EXPECT_TRUE(DeletePathRecursively(tree));
  EXPECT_FALSE(PathExists(tree));
  // The link inside the tree was unlinked as an entry of its own, so its target is still there.
  EXPECT_TRUE(PathExists(a));
  EXPECT_TRUE(DeletePathRecursively(tree));  // Already gone.

  EXPECT_TRUE(DeleteFile(a));
  EXPECT_FALSE(PathExists(a));
  // Repeating the call succeeds because the result tells whether the path is gone, not whether
  // this call removed it.
  EXPECT_TRUE(DeleteFile(a));
  ASSERT_TRUE(CreateDirectory(tree));
  EXPECT_TRUE(DeleteFile(tree));  // An empty folder.
  EXPECT_FALSE(PathExists(tree));
}

TEST_F(FileUtilTest, TemporaryFilesAndFolders) {
  FilePath temp_file;
  ASSERT_TRUE(CreateTemporaryFileInDir(dir(), &temp_file));
  EXPECT_EQ(temp_file.DirName(), dir());
  int64_t size = -1;
  ASSERT_TRUE(GetFileSize(temp_file, &size));
  EXPECT_EQ(size, 0);
  int mode = 0;
  ASSERT_TRUE(GetPosixFilePermissions(temp_file, &mode));
  // mkostemp() asks for mode 0600, so the file is private to its owner from the start.
  EXPECT_EQ(mode, 0600);

  FilePath other;
  ASSERT_TRUE(CreateTemporaryFileInDir(dir(), &other));
  EXPECT_NE(other, temp_file);
  // The target folder must already exist; the temporary-file helpers do not create it.
  EXPECT_FALSE(CreateTemporaryFileInDir(dir().Append("missing"), &other));

  FilePath new_dir;
  ASSERT_TRUE(CreateTemporaryDirInDir(dir(), "prefix_", &new_dir));
  EXPECT_TRUE(DirectoryExists(new_dir));
  // rfind() with position 0 can match only at the very start, which makes this a starts-with test.
  EXPECT_EQ(new_dir.BaseName().value().rfind("prefix_", 0), 0u);
  EXPECT_TRUE(IsDirectoryEmpty(new_dir));
  EXPECT_FALSE(IsDirectoryEmpty(dir()));
  // A missing folder is not reported as empty, so callers cannot take true for "nothing there".
  EXPECT_FALSE(IsDirectoryEmpty(dir().Append("missing")));

  FilePath system_temp;
  ASSERT_TRUE(CreateNewTempDirectory("zelk_test_", &system_temp));
  FilePath tmp;
  ASSERT_TRUE(GetTempDir(&tmp));
  EXPECT_EQ(system_temp.DirName(), tmp);
  EXPECT_TRUE(DeletePathRecursively(system_temp));
}

TEST_F(FileUtilTest, PermissionsAndLinks) {
  const FilePath file = dir().Append("p");
  ASSERT_TRUE(WriteFile(file, "x"));
  ASSERT_TRUE(SetPosixFilePermissions(file, 0640));
  int mode = 0;
  ASSERT_TRUE(GetPosixFilePermissions(file, &mode));
  EXPECT_EQ(mode, 0640);
  // 04777 carries the set-user-ID bit 04000, which lies outside the 0777 mask, so the call is
  // refused before the file is touched.
  EXPECT_FALSE(
      SetPosixFilePermissions(file, 04777));  // Outside the permission bits.
  EXPECT_FALSE(SetPosixFilePermissions(dir().Append("missing"), 0600));

  const FilePath link = dir().Append("link");
  // The link stores the relative text "p". ReadSymbolicLink must return just that, while
  // MakeAbsoluteFilePath resolves it against the link's folder and so agrees with the path of the
  // file.
  ASSERT_EQ(::symlink("p", link.value().c_str()), 0);
  FilePath target;
  ASSERT_TRUE(ReadSymbolicLink(link, &target));
  EXPECT_EQ(target.value(), "p");
  // readlink() fails on anything that is not a link, so a regular file gives false.
  EXPECT_FALSE(ReadSymbolicLink(file, &target));
  EXPECT_EQ(MakeAbsoluteFilePath(link), MakeAbsoluteFilePath(file));
  EXPECT_TRUE(MakeAbsoluteFilePath(dir().Append("missing")).empty());
}

TEST(FileUtilHomeTest, HomeFollowsEnvironment) {
  const char* saved = std::getenv("HOME");
  // Copied because the pointer from getenv() may no longer be valid once setenv() or unsetenv()
  // changes the variable.
  const std::string saved_home = saved ? saved : "";
  ::setenv("HOME", "/some/home", 1);
  EXPECT_EQ(GetHomeDir().value(), "/some/home");
  ::unsetenv("HOME");
  // Falls back to the password database, which always gives something.
  EXPECT_FALSE(GetHomeDir().empty());
  // If HOME was unset at the start, it is already back in that state after unsetenv().
  if (saved) {
    ::setenv("HOME", saved_home.c_str(), 1);
  }
}

}  // namespace
}  // namespace base
