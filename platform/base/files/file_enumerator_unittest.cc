/*
 * Builds a tree of five files and three folders in a fresh temporary folder, walks it with
 * differently configured enumerators and compares what they report. Collect() drains an enumerator
 * through Next() until the empty path that ends a walk, and turns the full paths into sorted ones
 * relative to the root, so the expected lists depend neither on the temporary folder's name nor on
 * the file system's order. The last test calls Next() itself, because GetInfo() describes the
 * entry just returned.
 */
#include "base/files/file_enumerator.h"

#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "gtest/gtest.h"

namespace base {
namespace {

class FileEnumeratorTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(temp_dir_.CreateUniqueTempDir());
    // root/a.log, root/b.txt, root/sub/c.log, root/sub/deeper/d.log,
    // root/logs.d/e.txt
    ASSERT_TRUE(WriteFile(Root().Append("a.log"), "12345"));
    ASSERT_TRUE(WriteFile(Root().Append("b.txt"), ""));
    // One call has to create "sub" as well as "deeper", since nothing before it does. The writes
    // of c.log and d.log below rely on both.
    ASSERT_TRUE(CreateDirectory(Root().Append("sub").Append("deeper")));
    ASSERT_TRUE(WriteFile(Root().Append("sub").Append("c.log"), ""));
    ASSERT_TRUE(
        WriteFile(Root().Append("sub").Append("deeper").Append("d.log"), ""));
    ASSERT_TRUE(CreateDirectory(Root().Append("logs.d")));
    ASSERT_TRUE(WriteFile(Root().Append("logs.d").Append("e.txt"), ""));
  }

  const FilePath& Root() const { return temp_dir_.GetPath(); }

  // Paths relative to the root, sorted.
  std::vector<std::string> Collect(FileEnumerator& enumerator) {
    std::vector<std::string> found;
    for (FilePath path = enumerator.Next(); !path.empty();
         path = enumerator.Next()) {
      // Declared inside the loop because AppendRelativePath() appends to what the path already
      // holds; one reused across turns would grow with each entry.
      FilePath relative;
      EXPECT_TRUE(Root().AppendRelativePath(path, &relative)) << path;
      found.push_back(relative.value());
    }
    std::sort(found.begin(), found.end());
    return found;
  }

  ScopedTempDir temp_dir_;
};

TEST_F(FileEnumeratorTest, ListsByTypeAndDepth) {
  using V = std::vector<std::string>;
  struct {
    bool recursive;
    int types;
    V expected;
  } cases[] = {
      {false, FileEnumerator::FILES, V{"a.log", "b.txt"}},
      {false, FileEnumerator::DIRECTORIES, V{"logs.d", "sub"}},
      {true, FileEnumerator::FILES,
       V{"a.log", "b.txt", "logs.d/e.txt", "sub/c.log", "sub/deeper/d.log"}},
      {true, FileEnumerator::DIRECTORIES, V{"logs.d", "sub", "sub/deeper"}},
      {true, FileEnumerator::FILES | FileEnumerator::DIRECTORIES,
       V{"a.log", "b.txt", "logs.d", "logs.d/e.txt", "sub", "sub/c.log",
         "sub/deeper", "sub/deeper/d.log"}},
  };
  for (auto& c : cases) {
    FileEnumerator enumerator(Root(), c.recursive, c.types);
    EXPECT_EQ(Collect(enumerator), c.expected) << c.recursive << " " << c.types;
    EXPECT_TRUE(enumerator.Next().empty());  // Stays finished.
  }
}

TEST_F(FileEnumeratorTest, PatternFiltersNamesAndFolderPolicy) {
  using V = std::vector<std::string>;
  FileEnumerator flat(Root(), false, FileEnumerator::FILES, "*.log");
  EXPECT_EQ(Collect(flat), V{"a.log"});

  FileEnumerator all(Root(), true, FileEnumerator::FILES, "*.log",
                     FileEnumerator::FolderSearchPolicy::ALL);
  // The list needs its own parentheses: the preprocessor does not treat braces as grouping, so the
  // commas would split the macro's arguments.
  EXPECT_EQ(Collect(all), (V{"a.log", "sub/c.log", "sub/deeper/d.log"}));

  // MATCH_ONLY enters only the folders whose names match.
  FileEnumerator match_only(Root(), true,
                            FileEnumerator::FILES | FileEnumerator::DIRECTORIES,
                            "logs*");
  // "logs.d" is reported and entered, but e.txt inside it fails the pattern; "sub" is neither
  // reported nor entered.
  EXPECT_EQ(Collect(match_only), V{"logs.d"});
}

TEST_F(FileEnumeratorTest, InfoAndLinksAndMissingRoot) {
  ASSERT_EQ(::symlink(Root().value().c_str(),
                      Root().Append("sub").Append("loop").value().c_str()),
            0);
  FileEnumerator enumerator(
      Root(), true, FileEnumerator::FILES | FileEnumerator::DIRECTORIES);
  int entries = 0;
  bool saw_a_log = false;
  for (FilePath path = enumerator.Next(); !path.empty();
       path = enumerator.Next()) {
    ++entries;
    const FileEnumerator::FileInfo info = enumerator.GetInfo();
    EXPECT_EQ(info.GetName(), path.BaseName());
    if (path.BaseName().value() == "a.log") {
      saw_a_log = true;
      EXPECT_EQ(info.GetSize(), 5);
      EXPECT_FALSE(info.IsDirectory());
    }
    if (path.BaseName().value() == "sub") {
      EXPECT_TRUE(info.IsDirectory());
    }
    // Ends the test early if the walk loops, which the count after the loop could not do.
    ASSERT_LT(entries, 100) << "the link back to the root was followed";
  }
  EXPECT_TRUE(saw_a_log);
  // Five files, three folders and the link itself, reported once, make 9. Following the link would
  // list the tree again below "sub/loop".
  EXPECT_EQ(entries, 9);

  // A root that does not exist gives an empty walk: the first call already returns the empty path.
  FileEnumerator missing(Root().Append("missing"), true, FileEnumerator::FILES);
  EXPECT_TRUE(missing.Next().empty());
}

}  // namespace
}  // namespace base
