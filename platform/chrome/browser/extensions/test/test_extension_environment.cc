/*
 * Surrounds a TestingProfile with what extension code expects of a browser: browser threads, an
 * extensions client, resource packs and service factories. The constructor puts these in place
 * before it creates the profile, and the destructor takes the profile down first. MakeExtension
 * builds an extension without registering it; AddEnabled and RemoveEnabled then change the
 * registry and send the matching notifications.
 */
#include "chrome/browser/extensions/test/test_extension_environment.h"

#include <utility>

#include "base/check.h"
#include "base/files/file_path.h"
#include "chrome/browser/extensions/browser_context_keyed_service_factories.h"
#include "chrome/browser/extensions/chrome_extensions_browser_client.h"
#include "chrome/browser/ui/toolbar/toolbar_actions_model_factory.h"
#include "chrome/grit/browser_resources.h"
#include "chrome/test/base/testing_profile.h"
#include "content/public/test/browser_task_environment.h"
#include "extensions/browser/extension_registry.h"
#include "extensions/common/extension.h"
#include "ui/base/resource/resource_bundle.h"
#include "zelk/grit/zelk_extension_resources.h"

namespace extensions {

TestExtensionEnvironment::TestExtensionEnvironment()
    : task_environment_(std::make_unique<content::BrowserTaskEnvironment>()),
      client_(std::make_unique<ChromeExtensionsBrowserClient>()) {
  // The global setting is a plain pointer; `client_` keeps the object alive, and the destructor
  // clears the pointer before the client is destroyed.
  ExtensionsBrowserClient::Set(client_.get());
  // The platform's manifests, which a browser has in its resource pack.
  ui::ResourceBundle::GetSharedInstance().AddDataPackFromEntries(
      {kBrowserResourcesPack, kBrowserResourcesPackSize});
  // Zelk: the browser's bundle also holds the built-in extension's files.
  ui::ResourceBundle::GetSharedInstance().AddDataPackFromEntries(
      {kZelkExtensionResourcesPack, kZelkExtensionResourcesPackSize});
  // The factories register the extension preferences with the profile's, so
  // they come first.
  chrome_extensions::EnsureBrowserContextKeyedServiceFactoriesBuilt();
  // Called for its side effect: the factory has to exist before the profile below is created.
  ToolbarActionsModelFactory::GetInstance();
  profile_ = std::make_unique<TestingProfile>();
}

TestExtensionEnvironment::~TestExtensionEnvironment() {
  // The profile goes while the client and the task environment still exist, because its services
  // may use either as they shut down.
  profile_.reset();
  // Lets tasks posted during that shutdown finish while the client is still set.
  task_environment_->RunUntilIdle();
  ExtensionsBrowserClient::Set(nullptr);
}

scoped_refptr<const Extension> TestExtensionEnvironment::MakeExtension(
    const base::Value::Dict& manifest_extra,
    const ExtensionId& id,
    mojom::ManifestLocation location) {
  base::Value::Dict manifest;
  manifest.Set("manifest_version", 3);
  // An identifier that begins with "abcd" gives the name "Extension abcd", which tells extensions
  // apart in a test.
  manifest.Set("name", "Extension " + id.substr(0, 4));
  manifest.Set("version", "1.0");
  // Merged last so that the caller's values win: a "name" in `manifest_extra` replaces the one set
  // above. Dictionaries present on both sides are merged key by key. The clone is needed because
  // Merge consumes its argument and `manifest_extra` is const.
  manifest.Merge(manifest_extra.Clone());
  std::string error;
  scoped_refptr<const Extension> extension =
      Extension::Create(base::FilePath("/extensions/" + id), location, manifest,
                        Extension::NO_FLAGS, id, &error);
  // A manifest that cannot be parsed stops the test at once with the parser's message, so callers
  // need no null check.
  CHECK(extension) << error;
  return extension;
}

void TestExtensionEnvironment::AddEnabled(
    scoped_refptr<const Extension> extension) {
  ExtensionRegistry* registry = ExtensionRegistry::Get(profile_.get());
  CHECK(registry->AddEnabled(extension));
  // Adding to the registry does not notify by itself. The notification follows the addition, so
  // observers already find the extension enabled.
  registry->TriggerOnLoaded(extension.get());
}

void TestExtensionEnvironment::RemoveEnabled(const ExtensionId& id) {
  ExtensionRegistry* registry = ExtensionRegistry::Get(profile_.get());
  // Keeps the extension alive past its removal, since the registry may hold the last other
  // reference and the notification still needs it.
  scoped_refptr<const Extension> extension(
      registry->enabled_extensions().GetByID(id));
  // Removing an identifier that is not enabled is a mistake in the test and ends it here.
  CHECK(extension);
  registry->RemoveEnabled(id);
  registry->TriggerOnUnloaded(extension.get(),
                              UnloadedExtensionReason::DISABLE);
}

}  // namespace extensions
