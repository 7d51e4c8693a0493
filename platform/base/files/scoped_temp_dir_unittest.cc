/*
 * Checks on the real file system who owns the folder at each stage: deletion at the end of a
 * scope, release through Take(), adoption through Set(), and transfer by move.
 */
#include "base/files/scoped_temp_dir.h"

#include <utility>

#include "base/files/file_util.h"
#include "gtest/gtest.h"

namespace base {
namespace {

TEST(ScopedTempDirTest, DeletesTreeOnDestruction) {
  FilePath path;
  {
    ScopedTempDir dir;
    ASSERT_TRUE(dir.CreateUniqueTempDir());
    EXPECT_FALSE(dir.CreateUniqueTempDir());  // Already holds one.
    path = dir.GetPath();
    EXPECT_TRUE(dir.IsValid());
    ASSERT_TRUE(CreateDirectory(path.Append("x").Append("y")));
    ASSERT_TRUE(WriteFile(path.Append("x").Append("y").Append("f"), "data"));
  }
  EXPECT_FALSE(PathExists(path));
}

TEST(ScopedTempDirTest, TakeDeleteSetAndMove) {
  ScopedTempDir parent;
  ASSERT_TRUE(parent.CreateUniqueTempDir());

  // Declared outside the block so that the path can be checked after dir's destructor has run.
  FilePath kept;
  {
    ScopedTempDir dir;
    // "new" does not exist yet, so this also covers creating the base folder.
    ASSERT_TRUE(
        dir.CreateUniqueTempDirUnderPath(parent.GetPath().Append("new")));
    EXPECT_EQ(dir.GetPath().DirName(), parent.GetPath().Append("new"));
    kept = dir.Take();
    EXPECT_FALSE(dir.IsValid());
  }
  EXPECT_TRUE(DirectoryExists(kept));

  ScopedTempDir set;
  ASSERT_TRUE(set.Set(kept));
  ScopedTempDir moved(std::move(set));
  EXPECT_EQ(moved.GetPath(), kept);
  EXPECT_TRUE(moved.Delete());
  EXPECT_FALSE(PathExists(kept));
  // The first Delete() emptied the path, so nothing is held.
  EXPECT_FALSE(moved.Delete());
}

}  // namespace
}  // namespace base
