/*
 * Checks both outcomes of the allow-list: true for a listed manifest number, and for an unlisted
 * one a process death whose message names that number, with 0 refused like the rest.
 */
#include "chrome/browser/extensions/component_extensions_allowlist/allowlist.h"

#include "gtest/gtest.h"

namespace extensions {
namespace {

TEST(ComponentExtensionsAllowlistTest, AcceptsThePlatformManifests) {
  for (int id : {247, 250, 16601, 16602}) {
    EXPECT_TRUE(IsComponentExtensionAllowlisted(id)) << id;
  }
}

TEST(ComponentExtensionsAllowlistDeathTest,
     UnknownManifestLogsItsIdentifierAndStops) {
  EXPECT_DEATH(IsComponentExtensionAllowlisted(18834),
               "Component extension with manifest 18834 not in allowlist");
  EXPECT_DEATH(IsComponentExtensionAllowlisted(0),
               "manifest 0 not in allowlist");
}

}  // namespace
}  // namespace extensions
