/*
 * Checks path handling mostly with tables of inputs and expected strings, run through loops whose
 * messages name the failing input. The tests work on literal paths and touch no files, so they
 * need no fixture and do not depend on each other. They go from splitting and joining through
 * extensions and parent references to components, and end with separators, comparison and
 * printing.
 */
#include "base/files/file_path.h"

#include <sstream>
#include <string>
#include <vector>

#include "gtest/gtest.h"

namespace base {
namespace {

struct UnaryCase {
  const char* input;
  const char* expected;
};

TEST(FilePathTest, DirNameAndBaseName) {
  // "0:" is an ordinary name here, since a colon separates nothing. "//" is its own parent, while
  // "///" counts as the single root "/".
  const UnaryCase dir_cases[] = {
      {"", "."},          {"aa", "."},         {"/aa/bb", "/aa"},
      {"/aa/bb/", "/aa"}, {"/aa/bb//", "/aa"}, {"/aa/bb/ccc", "/aa/bb"},
      {"/aa", "/"},       {"/aa/", "/"},       {"/", "/"},
      {"//", "//"},       {"///", "/"},        {"aa/", "."},
      {"aa/bb", "aa"},    {"aa/bb/", "aa"},    {"0:", "."},
      {"//aa", "//"},
  };
  for (const auto& c : dir_cases) {
    EXPECT_EQ(FilePath(c.input).DirName().value(), c.expected) << c.input;
  }
  // An empty path has an empty base name although its DirName() is ".". A path of separators names
  // the root, so its base name is not empty.
  const UnaryCase base_cases[] = {
      {"", ""},           {"aa", "aa"},  {"/aa/bb", "bb"}, {"/aa/bb/", "bb"},
      {"/aa/bb//", "bb"}, {"/aa", "aa"}, {"/", "/"},       {"//", "//"},
      {"///", "/"},       {"aa/", "aa"},
  };
  for (const auto& c : base_cases) {
    EXPECT_EQ(FilePath(c.input).BaseName().value(), c.expected) << c.input;
  }
}

TEST(FilePathTest, AppendJoinsWithOneSeparator) {
  // Separators at the end of the base collapse to one, and a base of "" or "." leaves no trace
  // once a name is appended.
  struct {
    const char* base;
    const char* component;
    const char* expected;
  } cases[] = {
      {"", "cc", "cc"},
      {".", "ff", "ff"},
      {".", "", "."},
      {"/", "cc", "/cc"},
      {"/aa", "", "/aa"},
      {"/aa/", "bb", "/aa/bb"},
      {"/aa/bb", "cc", "/aa/bb/cc"},
      {"aa//", "bb", "aa/bb"},
      {"aa", ".", "aa"},
      {"logs", "zelk_browser.log", "logs/zelk_browser.log"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FilePath(c.base).Append(c.component).value(), c.expected)
        << c.base << " + " << c.component;
    // The other two ways to append forward to the first, so the three must agree.
    EXPECT_EQ(FilePath(c.base).Append(FilePath(c.component)).value(),
              c.expected);
    EXPECT_EQ(FilePath(c.base).AppendASCII(c.component).value(), c.expected);
  }
  // A NUL ends both the path and an appended component.
  EXPECT_EQ(FilePath(std::string("a\0b", 3)).value(), "a");
  // The length is passed because a string built from the bare literal would end at the NUL by
  // itself, and the cut would go untested.
  EXPECT_EQ(FilePath("a").Append(std::string("b\0c", 3)).value(), "a/b");
}

TEST(FilePathTest, ExtensionsIncludingDoubleOnes) {
  // In "zelk_browser.log.1" the last part is not one of the suffixes that join the part before
  // them, so ".1" alone is the extension. "a.b/c" has its dot in the folder's name and comes back
  // whole.
  struct {
    const char* input;
    const char* extension;
    const char* final_extension;
    const char* without;
  } cases[] = {
      {"foo.txt", ".txt", ".txt", "foo"},
      {"foo.tar.gz", ".tar.gz", ".gz", "foo"},
      {"foo.tar.bz2", ".tar.bz2", ".bz2", "foo"},
      {"foo.1.gz", ".1.gz", ".gz", "foo"},
      {"foo.toolong.gz", ".gz", ".gz", "foo.toolong"},
      {"foo..gz", ".gz", ".gz", "foo."},
      {"zelk_browser.log.1", ".1", ".1", "zelk_browser.log"},
      {"a.b/c", "", "", "a.b/c"},
      {"a.b/c.gz", ".gz", ".gz", "a.b/c"},
      {"/x/script.user.js", ".user.js", ".js", "/x/script"},
      {".", "", "", "."},
      {"..", "", "", ".."},
      {"noext", "", "", "noext"},
      {"dir.d/", ".d", ".d", "dir"},
  };
  for (const auto& c : cases) {
    const FilePath path(c.input);
    EXPECT_EQ(path.Extension(), c.extension) << c.input;
    EXPECT_EQ(path.FinalExtension(), c.final_extension) << c.input;
    EXPECT_EQ(path.RemoveExtension().value(), c.without) << c.input;
  }
  // Takes off ".gz" alone, where RemoveExtension() would remove ".tar" with it.
  EXPECT_EQ(FilePath("foo.tar.gz").RemoveFinalExtension().value(), "foo.tar");
  // Letter case is ignored here, although comparing two FilePath objects respects it.
  EXPECT_TRUE(FilePath("a/B.TXT").MatchesExtension(".txt"));
  EXPECT_FALSE(FilePath("a/b.txt").MatchesExtension(".gz"));
}

TEST(FilePathTest, AddReplaceAndInsertExtension) {
  // Adding keeps the old extension and replacing drops it, so "zelk_browser.log" with "1" gives
  // "zelk_browser.log.1" or "zelk_browser.1". For "foo." both give "foo.txt": adding reuses the
  // final dot, while replacing removes it and writes a new one.
  struct {
    const char* input;
    const char* extension;
    const char* added;
    const char* replaced;
  } cases[] = {
      {"zelk_browser.log", "1", "zelk_browser.log.1", "zelk_browser.1"},
      {"zelk_browser.log", ".1", "zelk_browser.log.1", "zelk_browser.1"},
      {"foo.", "txt", "foo.txt", "foo.txt"},
      {"foo", "", "foo", "foo"},
      {"foo.txt", ".", "foo.txt", "foo"},
      {"foo.txt", "", "foo.txt", "foo"},
      {"/a/b", "json", "/a/b.json", "/a/b.json"},
      // No name to add to: the result is empty.
      {"", "txt", "", ""},
      {".", "txt", "", ""},
      {"..", "txt", "", ""},
      {"/a/..", "txt", "", ""},
  };
  for (const auto& c : cases) {
    const FilePath path(c.input);
    EXPECT_EQ(path.AddExtension(c.extension).value(), c.added)
        << c.input << " " << c.extension;
    EXPECT_EQ(path.AddExtensionASCII(c.extension).value(), c.added);
    EXPECT_EQ(path.ReplaceExtension(c.extension).value(), c.replaced)
        << c.input << " " << c.extension;
  }
  EXPECT_EQ(FilePath("foo.txt").InsertBeforeExtension("_1").value(),
            "foo_1.txt");
  // The double extension stays in one piece, so the suffix lands before ".tar" and not before
  // ".gz".
  EXPECT_EQ(FilePath("foo.tar.gz").InsertBeforeExtensionASCII("_1").value(),
            "foo_1.tar.gz");
  EXPECT_EQ(FilePath("foo").InsertBeforeExtension("_1").value(), "foo_1");
  EXPECT_EQ(FilePath("..").InsertBeforeExtension("_1").value(), "");
  // An empty suffix changes nothing, whereas ".." above yields an empty path because it has no
  // name to extend.
  EXPECT_EQ(FilePath("foo").InsertBeforeExtension("").value(), "foo");
}

TEST(FilePathTest, ReferencesParentOnlyForDotComponents) {
  // The dots must fill a component by themselves, apart from whitespace: "a/.. /b" and "a/.../b"
  // count as steps up, while "a/..b/c" and "a/b.c..d" hold names that happen to contain two dots.
  struct {
    const char* input;
    bool expected;
  } cases[] = {
      {"..", true},       {"../a", true},    {"a/..", true},
      {"a/../b", true},   {"/a/../b", true}, {"a/.. /b", true},
      {"a/.../b", true},  {"..a", false},    {"a..", false},
      {"a/..b/c", false}, {"a/b..", false},  {"a/./b", false},
      {"", false},        {"/", false},      {"a/b.c..d", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FilePath(c.input).ReferencesParent(), c.expected) << c.input;
  }
}

TEST(FilePathTest, ComponentsAndParents) {
  EXPECT_EQ(FilePath("/a/b/c").GetComponents(),
            (std::vector<std::string>{"/", "a", "b", "c"}));
  // Doubled and trailing separators produce no empty components.
  EXPECT_EQ(FilePath("a//b/").GetComponents(),
            (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(FilePath("./a").GetComponents(), (std::vector<std::string>{"a"}));
  EXPECT_TRUE(FilePath("").GetComponents().empty());

  EXPECT_TRUE(FilePath("/a").IsParent(FilePath("/a/b")));
  EXPECT_TRUE(FilePath("/a/").IsParent(FilePath("/a/b/c")));
  EXPECT_TRUE(FilePath("/").IsParent(FilePath("/a")));
  EXPECT_FALSE(FilePath("/a").IsParent(FilePath("/a")));
  // A comparison by characters would accept this one, as "/ab" starts with "/a"; the components
  // "a" and "ab" differ.
  EXPECT_FALSE(FilePath("/a").IsParent(FilePath("/ab")));
  EXPECT_FALSE(FilePath("/a/b").IsParent(FilePath("/a")));
  // The first components already differ, "a" against "/", so a relative path is not matched
  // somewhere inside an absolute one.
  EXPECT_FALSE(FilePath("a").IsParent(FilePath("/a/b")));
  EXPECT_FALSE(FilePath("").IsParent(FilePath("a")));

  // Starts out non-empty to show that the rest of the child is added to what the caller passes in.
  FilePath relative("base");
  EXPECT_TRUE(FilePath("/a").AppendRelativePath(FilePath("/a/b/c"), &relative));
  EXPECT_EQ(relative.value(), "base/b/c");
}

TEST(FilePathTest, AbsoluteSeparatorsComparisonAndPrinting) {
  EXPECT_TRUE(FilePath("/a").IsAbsolute());
  EXPECT_FALSE(FilePath("a/b").IsAbsolute());
  EXPECT_FALSE(FilePath("").IsAbsolute());
  EXPECT_TRUE(FilePath("a/").EndsWithSeparator());
  EXPECT_EQ(FilePath("a").AsEndingWithSeparator().value(), "a/");
  EXPECT_EQ(FilePath("a//").StripTrailingSeparators().value(), "a");
  EXPECT_EQ(FilePath::kSeparators[0], '/');

  EXPECT_EQ(FilePath("a"), FilePath("a"));
  EXPECT_NE(FilePath("a"), FilePath("A"));
  EXPECT_LT(FilePath("a"), FilePath("b"));

  // The two bytes after "caf" are above 0x7f, so there is no ASCII form. The UTF-8 round trip
  // below returns them unchanged.
  EXPECT_EQ(FilePath("caf\xc3\xa9").MaybeAsASCII(), "");
  EXPECT_EQ(FilePath("cafe").MaybeAsASCII(), "cafe");
  EXPECT_EQ(FilePath::FromUTF8Unsafe("caf\xc3\xa9").AsUTF8Unsafe(),
            "caf\xc3\xa9");

  std::ostringstream out;
  // The path is printed bare, without quotes around it.
  out << FilePath("/x/y");
  EXPECT_EQ(out.str(), "/x/y");
}

}  // namespace
}  // namespace base
