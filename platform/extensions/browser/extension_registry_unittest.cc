/*
 * Tests the registry's sets, its notifications and its sharing between contexts. The first two
 * tests build a registry on the stack and drive it directly; the last one goes through
 * ExtensionRegistry::Get, and so needs the browser client the fixture installs and the
 * keyed-service bookkeeping of the fake contexts.
 */
#include "extensions/browser/extension_registry.h"

#include <string>
#include <vector>

#include "base/files/file_path.h"
#include "base/scoped_observation.h"
#include "base/values.h"
#include "components/keyed_service/content/browser_context_dependency_manager.h"
#include "content/public/browser/browser_context.h"
#include "extensions/browser/extension_registry_observer.h"
#include "extensions/browser/test/test_extensions_browser_client.h"
#include "extensions/common/extension.h"
#include "gmock/gmock.h"
#include "gtest/gtest.h"

namespace extensions {
namespace {

using ::testing::ElementsAre;

// A minimal context that announces its start and end to the dependency manager, as the
// keyed-service factories rely on this to create and drop services.
class FakeBrowserContext : public content::BrowserContext {
 public:
  explicit FakeBrowserContext(bool off_the_record)
      : off_the_record_(off_the_record) {
    // A context may reuse the address of one that ended before.
    BrowserContextDependencyManager::GetInstance()->MarkBrowserContextLive(
        this);
  }
  // Ends the services built for this context, such as the registry the last test obtains through
  // the factory.
  ~FakeBrowserContext() override {
    BrowserContextDependencyManager::GetInstance()
        ->DestroyBrowserContextServices(this);
  }
  base::FilePath GetPath() const override {
    return base::FilePath("/fake/profile");
  }
  bool IsOffTheRecord() const override { return off_the_record_; }

 private:
  const bool off_the_record_;
};

// Builds an extension from a three-key manifest with a fixed id. Each call makes a new object, so
// two calls with one id give distinct extensions that share an identifier.
scoped_refptr<const Extension> MakeExtension(const std::string& id) {
  base::Value::Dict manifest;
  manifest.Set("manifest_version", 3);
  manifest.Set("name", "extension " + id);
  manifest.Set("version", "1");
  std::string error;
  scoped_refptr<const Extension> extension = Extension::Create(
      base::FilePath("/ext/" + id), mojom::ManifestLocation::kInternal,
      manifest, Extension::NO_FLAGS, id, &error);
  EXPECT_TRUE(extension) << error;
  return extension;
}

// Writes each notification down as text, in order of arrival, so that a test can compare the whole
// sequence at once.
class RecordingObserver : public ExtensionRegistryObserver {
 public:
  explicit RecordingObserver(ExtensionRegistry* registry) {
    observation_.Observe(registry);
  }

  void OnExtensionLoaded(content::BrowserContext* context,
                         const Extension* extension) override {
    events.push_back("loaded " + extension->id());
    contexts.push_back(context);
  }
  void OnExtensionUnloaded(content::BrowserContext* context,
                           const Extension* extension,
                           UnloadedExtensionReason reason) override {
    events.push_back("unloaded " + extension->id() + " " +
                     std::to_string(static_cast<int>(reason)));
    contexts.push_back(context);
  }
  void OnShutdown(ExtensionRegistry* registry) override {
    // The sets are already empty when observers hear of the shutdown.
    events.push_back("shutdown, enabled " +
                     std::to_string(registry->enabled_extensions().size()));
    // Leaves the registry while it is still walking its observers, which exercises removal during
    // the walk.
    observation_.Reset();
  }

  std::vector<std::string> events;
  // Filled by loads and unloads only; the shutdown notification carries no context.
  std::vector<content::BrowserContext*> contexts;

 private:
  base::ScopedObservation<ExtensionRegistry, ExtensionRegistryObserver>
      observation_{this};
};

constexpr char kA[] = "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa";
constexpr char kB[] = "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb";

class ExtensionRegistryTest : public testing::Test {
 protected:
  // `client_` takes the address of `context_`, so the context must stay declared first.
  ExtensionRegistryTest() : client_(&context_) {
    ExtensionsBrowserClient::Set(&client_);
  }
  // Clears the global pointer before the members are destroyed, so it does not outlive `client_`.
  ~ExtensionRegistryTest() override { ExtensionsBrowserClient::Set(nullptr); }

  FakeBrowserContext context_{/*off_the_record=*/false};
  TestExtensionsBrowserClient client_;
};

TEST_F(ExtensionRegistryTest, FindsExtensionsInTheStatesAsked) {
  ExtensionRegistry registry(&context_);
  EXPECT_TRUE(registry.AddEnabled(MakeExtension(kA)));
  // A different object with the same id is refused: the set tells extensions apart by id.
  EXPECT_FALSE(registry.AddEnabled(MakeExtension(kA)));
  EXPECT_TRUE(registry.AddBlocked(MakeExtension(kB)));

  EXPECT_TRUE(registry.enabled_extensions().Contains(kA));
  EXPECT_EQ(registry.GetExtensionById(kA, ExtensionRegistry::ENABLED)->id(),
            kA);
  // kB is only in the blocked set, so a search limited to the enabled set misses it.
  EXPECT_EQ(registry.GetExtensionById(kB, ExtensionRegistry::ENABLED), nullptr);
  // One matching state in the mask is enough; the disabled set is searched too and has nothing.
  EXPECT_EQ(registry
                .GetExtensionById(kB, ExtensionRegistry::DISABLED |
                                          ExtensionRegistry::BLOCKED)
                ->id(),
            kB);
  EXPECT_EQ(registry.GetInstalledExtension(kB)->id(), kB);

  EXPECT_TRUE(registry.RemoveBlocked(kB));
  EXPECT_FALSE(registry.RemoveBlocked(kB));
  EXPECT_EQ(registry.GetInstalledExtension(kB), nullptr);
}

TEST_F(ExtensionRegistryTest, ObserversHearLoadsUnloadsAndShutdown) {
  ExtensionRegistry registry(&context_);
  RecordingObserver observer(&registry);
  // This reference keeps the extension alive between leaving the enabled set and joining the
  // disabled one.
  scoped_refptr<const Extension> a = MakeExtension(kA);

  registry.AddEnabled(a);
  registry.TriggerOnLoaded(a.get());
  // The removal has to precede the unload trigger, which checks that the id is no longer enabled.
  registry.RemoveEnabled(kA);
  registry.AddDisabled(a);
  registry.TriggerOnUnloaded(a.get(), UnloadedExtensionReason::DISABLE);
  // Added without a trigger, so no "loaded" entry appears for it. It leaves one extension enabled
  // before the shutdown, so the recorded "enabled 0" shows that the sets were emptied first.
  registry.AddEnabled(MakeExtension(kB));
  registry.Shutdown();
  // The observer left during the shutdown; a later notification reaches nobody.
  scoped_refptr<const Extension> b = MakeExtension(kB);
  // Shutdown cleared the set, so kB must be added again to pass the check in TriggerOnLoaded.
  registry.AddEnabled(b);
  registry.TriggerOnLoaded(b.get());

  EXPECT_THAT(observer.events,
              ElementsAre("loaded " + std::string(kA),
                          "unloaded " + std::string(kA) + " " +
                              std::to_string(static_cast<int>(
                                  UnloadedExtensionReason::DISABLE)),
                          "shutdown, enabled 0"));
  // Two entries, one for the load and one for the unload, both with the registry's own context.
  EXPECT_THAT(observer.contexts, ElementsAre(&context_, &context_));
}

TEST_F(ExtensionRegistryTest, OffTheRecordContextSharesItsOriginalsRegistry) {
  FakeBrowserContext incognito(/*off_the_record=*/true);
  // Tells the client which off-the-record context belongs to `context_`.
  client_.SetIncognitoContext(&incognito);
  ExtensionRegistry* registry = ExtensionRegistry::Get(&context_);
  ASSERT_TRUE(registry);
  // Equal pointers show one shared registry and not two with the same content.
  EXPECT_EQ(ExtensionRegistry::Get(&incognito), registry);
  EXPECT_EQ(registry->browser_context(), &context_);
}

}  // namespace
}  // namespace extensions
