#include "chrome/browser/extensions/component_extensions_allowlist/allowlist.h"

#include "gtest/gtest.h"
#include "zelk/grit/zelk_extension_resources.h"

namespace extensions {
namespace {

TEST(ComponentExtensionsAllowlistTest, AcceptsThePlatformManifests) {
  for (int id : {247, 250, 16601, 16602}) {
    EXPECT_TRUE(IsComponentExtensionAllowlisted(id)) << id;
  }
}

TEST(ComponentExtensionsAllowlistTest, AcceptsTheBuiltInExtensionsManifest) {
  EXPECT_EQ(IDR_ZELK_EXTENSION_MANIFEST_JSON, 18833);
  EXPECT_TRUE(IsComponentExtensionAllowlisted(18833));
}

TEST(ComponentExtensionsAllowlistDeathTest, UnknownManifestLogsItsIdentifierAndStops) {
  // The built-in extension's other files are no manifests.
  EXPECT_DEATH(IsComponentExtensionAllowlisted(18834),
               "Component extension with manifest 18834 not in allowlist");
  EXPECT_DEATH(IsComponentExtensionAllowlisted(0), "manifest 0 not in allowlist");
}

}  // namespace
}  // namespace extensions
