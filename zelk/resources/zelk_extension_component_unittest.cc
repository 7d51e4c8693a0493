/*
 * Loads the built-in extension the way the platform loads its component extensions, from a
 * manifest held in a resource pack. The order matters: the pack must be in the shared bundle
 * before Add looks up the manifest by its resource identifier, and LoadAll must run before the
 * registry is asked for the extension.
 */
#include <string>

#include "base/files/file_path.h"
#include "chrome/browser/extensions/component_loader.h"
#include "chrome/browser/extensions/test/test_extension_environment.h"
#include "chrome/test/base/testing_profile.h"
#include "extensions/browser/extension_registry.h"
#include "extensions/common/extension.h"
#include "extensions/common/manifest_constants.h"
#include "gtest/gtest.h"
#include "ui/base/resource/resource_bundle.h"
#include "zelk/grit/zelk_extension_resources.h"

namespace {

// A separate copy of the identifier, so a change made elsewhere shows up as a mismatch here.
constexpr char kZelkExtensionId[] = "hcnmodlpagfkbejihmocnpadlgfkebjo";

TEST(ZelkExtensionComponentTest,
     ComponentLoaderLoadsTheExtensionFromItsManifestResource) {
  ui::ResourceBundle::GetSharedInstance().AddDataPackFromEntries(
      {kZelkExtensionResourcesPack, kZelkExtensionResourcesPackSize});
  extensions::TestExtensionEnvironment env;
  extensions::ComponentLoader loader(env.profile());
  EXPECT_EQ(loader.Add(IDR_ZELK_EXTENSION_MANIFEST_JSON,
                       base::FilePath("zelk_extension/extension")),
            kZelkExtensionId);
  loader.LoadAll();

  const extensions::Extension* extension =
      extensions::ExtensionRegistry::Get(env.profile())
          ->enabled_extensions()
          .GetByID(kZelkExtensionId);
  ASSERT_TRUE(extension);
  EXPECT_EQ(extension->manifest_version(), 3);
  EXPECT_EQ(extension->location(),
            extensions::mojom::ManifestLocation::kComponent);
  EXPECT_EQ(extension->path(), base::FilePath("zelk_extension/extension"));
  // The dot descends into the "background" dictionary; a missing key at either level gives null,
  // which the next check catches.
  const base::Value* worker =
      extension->manifest()->FindPath("background.service_worker");
  ASSERT_TRUE(worker && worker->is_string());
  // The service worker the manifest names is a file of the pack.
  bool found = false;
  // Pack paths carry the extension's folder in front: a worker named "x.js" must be listed as
  // "zelk_extension/extension/x.js".
  for (size_t i = 0; i < kZelkExtensionResourcesSize; ++i) {
    found |= std::string(kZelkExtensionResources[i].path) ==
             "zelk_extension/extension/" + worker->GetString();
  }
  EXPECT_TRUE(found) << worker->GetString();
  // No public key: the identifier is stated, not derived from a key.
  EXPECT_FALSE(extension->manifest()->available_values().contains("key"));
}

}  // namespace
