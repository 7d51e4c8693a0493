/*
 * Checks the generated resource table of the built-in extension against the folder it was built
 * from. FilesOnDisk and TablePaths give both sides as paths relative to the extension's root, so
 * they can be compared directly. The tests then cover completeness, table order, the numbering
 * that follows from that order, and the bytes the bundle serves.
 */
#include "zelk/grit/zelk_extension_resources.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "ui/base/resource/resource_bundle.h"

namespace {

constexpr char kPrefix[] = "zelk_extension/extension/";

// Lists regular files at every depth, with forward slashes on every platform to match the table.
// Sorting is needed because directory iteration has no defined order.
std::vector<std::string> FilesOnDisk() {
  std::vector<std::string> files;
  const std::filesystem::path root(ZELK_EXTENSION_SOURCE_DIR);
  for (const auto& entry :
       std::filesystem::recursive_directory_iterator(root)) {
    if (entry.is_regular_file()) {
      files.push_back(
          std::filesystem::relative(entry.path(), root).generic_string());
    }
  }
  std::sort(files.begin(), files.end());
  return files;
}

// A file that cannot be read gives an empty string and no failure of its own; the caller checks
// for that.
std::string ReadFile(const std::string& relative_path) {
  std::ifstream in(std::string(ZELK_EXTENSION_SOURCE_DIR) + "/" + relative_path,
                   std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

std::vector<std::string> TablePaths() {
  std::vector<std::string> paths;
  for (size_t i = 0; i < kZelkExtensionResourcesSize; ++i) {
    std::string path = kZelkExtensionResources[i].path;
    // With a start of 0, rfind can match only at the very beginning, so 0 means the path has the
    // prefix.
    EXPECT_EQ(path.rfind(kPrefix, 0), 0u) << path;
    // The array size counts the terminating null: 26 elements for 25 characters.
    // "zelk_extension/extension/manifest.json" thus becomes "manifest.json".
    paths.push_back(path.substr(std::size(kPrefix) - 1));
  }
  return paths;
}

TEST(ZelkExtensionResourcesTest, TableHoldsEveryFileOfTheFolderOnce) {
  std::vector<std::string> paths = TablePaths();
  std::sort(paths.begin(), paths.end());
  // Sorted lists are compared, not sets, so a file listed twice fails just as a missing one does.
  EXPECT_EQ(paths, FilesOnDisk());
}

TEST(ZelkExtensionResourcesTest, FixedEntriesLeadThenTheRestSorted) {
  const std::vector<std::string> paths = TablePaths();
  const std::vector<std::string> leading = {"license.html",
                                            "error.html",
                                            "error.js",
                                            "manifest.json",
                                            "service_worker_loader.js",
                                            "welcome.html",
                                            "welcome.js"};
  // Fatal, because the iterators below would run past the end of a shorter table. It also demands
  // at least one file after the fixed ones.
  ASSERT_GT(paths.size(), leading.size());
  EXPECT_EQ(
      std::vector<std::string>(paths.begin(), paths.begin() + leading.size()),
      leading);
  EXPECT_TRUE(std::is_sorted(paths.begin() + leading.size(), paths.end()));
}

TEST(ZelkExtensionResourcesTest, IdentifiersRunFrom18830InTableOrder) {
  for (size_t i = 0; i < kZelkExtensionResourcesSize; ++i) {
    EXPECT_EQ(kZelkExtensionResources[i].id, 18830 + static_cast<int>(i))
        << kZelkExtensionResources[i].path;
  }
  // The manifest is the fourth entry, index 3, hence 18830 + 3 = 18833. An entry inserted before
  // it would shift its number and fail here.
  EXPECT_EQ(IDR_ZELK_EXTENSION_MANIFEST_JSON, 18833);
  EXPECT_STREQ(kZelkExtensionResources[3].path,
               "zelk_extension/extension/manifest.json");
}

TEST(ZelkExtensionResourcesTest, ResourceBundleServesEachFileByItsIdentifier) {
  ui::ResourceBundle& bundle = ui::ResourceBundle::GetSharedInstance();
  bundle.AddDataPackFromEntries(
      {kZelkExtensionResourcesPack, kZelkExtensionResourcesPackSize});
  // Equal counts matter because the loop walks the table and would not notice an extra entry in
  // the pack.
  ASSERT_EQ(kZelkExtensionResourcesPackSize, kZelkExtensionResourcesSize);
  const std::vector<std::string> paths = TablePaths();
  for (size_t i = 0; i < kZelkExtensionResourcesSize; ++i) {
    SCOPED_TRACE(paths[i]);
    const std::string bytes = ReadFile(paths[i]);
    // Stops on an unreadable file, and equally means that no file in the folder may be empty.
    ASSERT_FALSE(bytes.empty());
    EXPECT_EQ(bundle.LoadDataResourceString(kZelkExtensionResources[i].id),
              bytes);
  }
}

}  // namespace
