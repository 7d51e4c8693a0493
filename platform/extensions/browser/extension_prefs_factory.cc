/*
 * Supplies the ExtensionPrefs of a context, building it at the first lookup.
 * GetBrowserContextToUse first redirects an off-the-record context to its original, so both end at
 * one service; the service is then built over the PrefService the ExtensionsBrowserClient names
 * for that context. The client must therefore be set before the first lookup.
 */
#include "extensions/browser/extension_prefs_factory.h"

#include "base/check.h"
#include "components/keyed_service/content/browser_context_dependency_manager.h"
#include "extensions/browser/extension_prefs.h"
#include "extensions/browser/extensions_browser_client.h"

namespace extensions {

// static
ExtensionPrefs* ExtensionPrefsFactory::GetForBrowserContext(
    content::BrowserContext* context) {
  return static_cast<ExtensionPrefs*>(
      GetInstance()->GetServiceForBrowserContext(context, /*create=*/true));
}

// static
ExtensionPrefsFactory* ExtensionPrefsFactory::GetInstance() {
  static ExtensionPrefsFactory* const instance = new ExtensionPrefsFactory();
  return instance;
}

ExtensionPrefsFactory::ExtensionPrefsFactory()
    : BrowserContextKeyedServiceFactory(
          "ExtensionPrefs",
          BrowserContextDependencyManager::GetInstance()) {}

ExtensionPrefsFactory::~ExtensionPrefsFactory() = default;

std::unique_ptr<KeyedService>
ExtensionPrefsFactory::BuildServiceInstanceForBrowserContext(
    content::BrowserContext* context) const {
  ExtensionsBrowserClient* client = ExtensionsBrowserClient::Get();
  // ExtensionPrefs uses its PrefService without checking it, so a missing client or preference
  // service stops the process here instead of at a later read.
  CHECK(client) << "the extension system needs an ExtensionsBrowserClient";
  PrefService* prefs = client->GetPrefServiceForContext(context);
  CHECK(prefs) << "the context has no preferences";
  return std::make_unique<ExtensionPrefs>(prefs);
}

content::BrowserContext* ExtensionPrefsFactory::GetBrowserContextToUse(
    content::BrowserContext* context) const {
  // Asked at each lookup, even when the service already exists.
  ExtensionsBrowserClient* client = ExtensionsBrowserClient::Get();
  CHECK(client) << "the extension system needs an ExtensionsBrowserClient";
  return client->GetContextRedirectedToOriginal(context);
}

// The registrations themselves live in a static method of ExtensionPrefs, so a test can apply them
// to its own registry without this factory.
void ExtensionPrefsFactory::RegisterProfilePrefs(
    user_prefs::PrefRegistrySyncable* registry) {
  ExtensionPrefs::RegisterProfilePrefs(registry);
}

}  // namespace extensions
