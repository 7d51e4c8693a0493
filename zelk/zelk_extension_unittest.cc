// The platform's handling of the built-in extension: its files in the component
// resource table and its manifest in the component allow-list.
#include <string>

#include "base/files/file_path.h"
#include "chrome/browser/extensions/chrome_component_extension_resource_manager.h"
#include "chrome/browser/extensions/component_extensions_allowlist/allowlist.h"
#include "gtest/gtest.h"
#include "zelk/grit/zelk_extension_resources.h"

namespace zelk {
namespace {

TEST(ZelkExtensionResourcesTest, EveryFileOfTheExtensionIsAComponentResource) {
  extensions::ChromeComponentExtensionResourceManager manager;
  const base::FilePath root("zelk_extension/extension");
  const std::string prefix = "zelk_extension/extension/";
  ASSERT_GT(kZelkExtensionResourcesSize, 0u);
  for (size_t i = 0; i < kZelkExtensionResourcesSize; ++i) {
    const std::string path = kZelkExtensionResources[i].path;
    SCOPED_TRACE(path);
    ASSERT_EQ(path.rfind(prefix, 0), 0u);
    int id = 0;
    EXPECT_TRUE(manager.IsComponentExtensionResource(
        root, base::FilePath(path.substr(prefix.size())), &id));
    EXPECT_EQ(id, kZelkExtensionResources[i].id);
  }
  int id = 0;
  EXPECT_TRUE(manager.IsComponentExtensionResource(
      root, base::FilePath("manifest.json"), &id));
  EXPECT_EQ(id, 18833);
  // The platform's own tables are still there.
  EXPECT_TRUE(manager.IsComponentExtensionResource(
      base::FilePath("pdf"), base::FilePath("index.html"), &id));
}

TEST(ZelkExtensionResourcesTest, OnlyTheManifestIsAllowListed) {
  EXPECT_EQ(IDR_ZELK_EXTENSION_MANIFEST_JSON, 18833);
  EXPECT_TRUE(extensions::IsComponentExtensionAllowlisted(18833));
  for (int id : {247, 250, 16601, 16602}) {
    EXPECT_TRUE(extensions::IsComponentExtensionAllowlisted(id)) << id;
  }
}

TEST(ZelkExtensionResourcesDeathTest, OtherFilesOfTheExtensionAreNoManifests) {
  EXPECT_DEATH(extensions::IsComponentExtensionAllowlisted(
                   IDR_ZELK_EXTENSION_LICENSE_HTML),
               "Component extension with manifest 18830 not in allowlist");
}

}  // namespace
}  // namespace zelk
