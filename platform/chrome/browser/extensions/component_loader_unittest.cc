/*
 * Runs the component loader against a testing profile's real extension registry and resource pack.
 * The tests compare what the loader lists with what the registry has enabled, and a recording
 * observer captures the order of loaded and unloaded notifications. Between them they cover
 * registration before and after LoadAll, a duplicate, removal, malformed manifests and an unlisted
 * manifest number.
 */
#include "chrome/browser/extensions/component_loader.h"

#include <string>
#include <vector>

#include "base/files/file_path.h"
#include "base/scoped_observation.h"
#include "chrome/browser/extensions/test/test_extension_environment.h"
#include "chrome/grit/browser_resources.h"
#include "chrome/test/base/testing_profile.h"
#include "components/crx_file/id_util.h"
#include "extensions/browser/extension_registry.h"
#include "extensions/browser/extension_registry_observer.h"
#include "extensions/common/extension.h"
#include "gmock/gmock.h"
#include "gtest/gtest.h"

namespace extensions {
namespace {

using ::testing::ElementsAre;

// Turns registry notifications into strings such as "loaded Zelk", so that one ElementsAre checks
// both their order and that there were no others. Create it before the loader acts, as earlier
// events are not seen.
class LoadRecorder : public ExtensionRegistryObserver {
 public:
  explicit LoadRecorder(ExtensionRegistry* registry) {
    observation_.Observe(registry);
  }

  void OnExtensionLoaded(content::BrowserContext* /*context*/,
                         const Extension* extension) override {
    events.push_back("loaded " + extension->name());
  }
  void OnExtensionUnloaded(content::BrowserContext* /*context*/,
                           const Extension* extension,
                           UnloadedExtensionReason /*reason*/) override {
    events.push_back("unloaded " + extension->name());
  }

  std::vector<std::string> events;

 private:
  // Declared after events, so it is destroyed first and stops observing while the vector still
  // exists.
  base::ScopedObservation<ExtensionRegistry, ExtensionRegistryObserver>
      observation_{this};
};

class ComponentLoaderTest : public testing::Test {
 protected:
  ExtensionRegistry* registry() {
    return ExtensionRegistry::Get(env_.profile());
  }

  // Owns the profile. The loaders and recorders are locals of the test bodies, so they are gone
  // before the profile is destroyed.
  TestExtensionEnvironment env_;
};

// Computed from the same relative path that the loader passes as root directory. The comparison
// holds only while the web store manifest states no valid identifier of its own.
const ExtensionId kWebStoreId =
    crx_file::id_util::GenerateIdForPath(base::FilePath("web_store"));
const ExtensionId kPdfId =
    crx_file::id_util::GenerateIdForPath(base::FilePath("pdf"));
// Zelk: the built-in extension follows the platform's default components; its
// manifest states its identifier.
constexpr char kZelkId[] = "hcnmodlpagfkbejihmocnpadlgfkebjo";

TEST_F(ComponentLoaderTest,
       LoadsTheDefaultComponentExtensionsFromTheResourcePack) {
  LoadRecorder recorder(registry());
  ComponentLoader loader(env_.profile());
  loader.AddDefaultComponentExtensions(/*skip_session_components=*/false);
  // ElementsAre also checks order, so changing the order in which the defaults are added breaks
  // this test.
  EXPECT_THAT(loader.GetRegisteredComponentExtensionsIds(),
              ElementsAre(kWebStoreId, kPdfId, kZelkId));
  // Nothing is loaded before LoadAll.
  EXPECT_TRUE(registry()->enabled_extensions().empty());

  loader.LoadAll();
  EXPECT_THAT(recorder.events, ElementsAre("loaded Web Store",
                                           "loaded PDF Viewer", "loaded Zelk"));
  const Extension* web_store =
      registry()->enabled_extensions().GetByID(kWebStoreId);
  // A failed lookup has to end the test here, because the lines below dereference the pointer.
  ASSERT_TRUE(web_store);
  EXPECT_EQ(web_store->location(), mojom::ManifestLocation::kComponent);
  EXPECT_TRUE(web_store->is_hosted_app());
  EXPECT_EQ(web_store->path(), base::FilePath("web_store"));
}

// LoadAll runs on an empty list here, which must leave the registry empty too.
TEST_F(ComponentLoaderTest, SkippingSessionComponentsAddsNone) {
  ComponentLoader loader(env_.profile());
  loader.AddDefaultComponentExtensions(/*skip_session_components=*/true);
  loader.LoadAll();
  EXPECT_EQ(loader.registered_extensions_count(), 0u);
  EXPECT_TRUE(registry()->enabled_extensions().empty());
}

TEST_F(ComponentLoaderTest, AddedAfterLoadAllLoadsAtOnceAndRemoveUnloads) {
  LoadRecorder recorder(registry());
  ComponentLoader loader(env_.profile());
  // Nothing is registered yet, so this call only switches the loader to loading at once.
  loader.LoadAll();
  const std::string id =
      loader.Add(IDR_PDF_MANIFEST_JSON, base::FilePath("pdf"));
  EXPECT_EQ(id, kPdfId);
  EXPECT_TRUE(loader.Exists(kPdfId));
  EXPECT_TRUE(registry()->enabled_extensions().Contains(kPdfId));

  // The same component twice is refused.
  EXPECT_EQ(loader.Add(IDR_PDF_MANIFEST_JSON, base::FilePath("pdf")), "");

  loader.Remove(kPdfId);
  EXPECT_FALSE(loader.Exists(kPdfId));
  EXPECT_FALSE(registry()->enabled_extensions().Contains(kPdfId));
  // Exactly two events: the refused second Add must not have produced another loaded notification.
  EXPECT_THAT(recorder.events,
              ElementsAre("loaded PDF Viewer", "unloaded PDF Viewer"));
}

TEST_F(ComponentLoaderTest, BadManifestsAreNotLoaded) {
  ComponentLoader loader(env_.profile());
  loader.LoadAll();
  // Not a dictionary: refused at once.
  EXPECT_EQ(loader.Add("[1, 2]", base::FilePath("a"), /*skip_allowlist=*/true),
            "");
  // JSON cut off after the key fails in the parser itself, whereas the list above parses and fails
  // the dictionary check.
  EXPECT_EQ(
      loader.Add("{\"name\": ", base::FilePath("a"), /*skip_allowlist=*/true),
      "");
  // A dictionary that is no valid manifest is registered but cannot load.
  const std::string id = loader.Add(
      R"({"manifest_version": 3, "version": "1"})", base::FilePath("b"), true);
  // The manifest has no name, yet the identifier comes from the path "b" alone, so Add returns one
  // although creating the extension fails afterwards.
  EXPECT_FALSE(id.empty());
  EXPECT_FALSE(registry()->GetInstalledExtension(id));
}

TEST(ComponentLoaderDeathTest, RefusesAManifestOutsideTheAllowList) {
  // The environment runs pool threads, so the child re-runs the test from the
  // start.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  TestExtensionEnvironment env;
  ComponentLoader loader(env.profile());
  // The process stops inside the allow-list check, before any resource is looked up or the root
  // directory is used.
  EXPECT_DEATH(loader.Add(12345, base::FilePath("unknown")),
               "Component extension with manifest 12345 not in allowlist");
}

}  // namespace
}  // namespace extensions
