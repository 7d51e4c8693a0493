/*
 * Checks the single-file lookup of the resource manager against the real generated tables. One
 * test expects known files to give their identifiers; the other expects a refusal for unknown
 * files and for paths that leave the extension.
 */
#include "chrome/browser/extensions/chrome_component_extension_resource_manager.h"

#include "base/files/file_path.h"
#include "chrome/grit/component_extension_resources.h"
#include "chrome/grit/pdf_resources.h"
#include "gtest/gtest.h"

namespace extensions {
namespace {

TEST(ChromeComponentExtensionResourceManagerTest,
     MapsFilesOfEveryTableToTheirResource) {
  ChromeComponentExtensionResourceManager manager;
  const struct {
    const char* extension_path;
    const char* resource_path;
    int id;
  } kCases[] = {
      {"pdf", "index.html", IDR_PDF_INDEX_HTML},
      {"pdf", "main.js", IDR_PDF_MAIN_JS},
      {"web_store", "webstore_icon_128.svg",
       IDR_WEB_STORE_WEBSTORE_ICON_128_SVG},
  };
  for (const auto& test_case : kCases) {
    // Names the failing case in the output, since all cases share the same assertions.
    SCOPED_TRACE(test_case.resource_path);
    int id = 0;
    EXPECT_TRUE(manager.IsComponentExtensionResource(
        base::FilePath(test_case.extension_path),
        base::FilePath(test_case.resource_path), &id));
    EXPECT_EQ(id, test_case.id);
  }
}

TEST(ChromeComponentExtensionResourceManagerTest,
     RefusesPathsOutsideTheTables) {
  ChromeComponentExtensionResourceManager manager;
  // The third case points at a file that does exist in the tables, so it is refused for its ".."
  // and not for being unknown. The absolute and the empty path are refused before the table is
  // searched.
  const struct {
    const char* extension_path;
    const char* resource_path;
  } kCases[] = {
      {"pdf", "missing.html"},
      {"web_store", "index.html"},
      {"pdf", "../web_store/webstore_icon_128.svg"},
      {"pdf", "/pdf/index.html"},
      {"pdf", ""},
      {"elsewhere", "index.html"},
  };
  for (const auto& test_case : kCases) {
    SCOPED_TRACE(test_case.resource_path);
    // Starts at -1 to show that a refused lookup leaves the output untouched.
    int id = -1;
    EXPECT_FALSE(manager.IsComponentExtensionResource(
        base::FilePath(test_case.extension_path),
        base::FilePath(test_case.resource_path), &id));
    EXPECT_EQ(id, -1);
  }
}

}  // namespace
}  // namespace extensions
