/*
 * Answers the extension system's questions by passing them on: contexts are turned into profiles
 * for the original context and the preferences, and the system factory is the shared instance.
 * Only the resource manager is owned here, built with its whole table when the client is
 * constructed.
 */
#include "chrome/browser/extensions/chrome_extensions_browser_client.h"

#include "chrome/browser/extensions/chrome_component_extension_resource_manager.h"
#include "chrome/browser/extensions/extension_system_factory.h"
#include "chrome/browser/profiles/profile.h"

namespace extensions {

ChromeExtensionsBrowserClient::ChromeExtensionsBrowserClient()
    : resource_manager_(
          std::make_unique<ChromeComponentExtensionResourceManager>()) {}

ChromeExtensionsBrowserClient::~ChromeExtensionsBrowserClient() = default;

content::BrowserContext* ChromeExtensionsBrowserClient::GetOriginalContext(
    content::BrowserContext* context) {
  return Profile::FromBrowserContext(context)->GetOriginalProfile();
}

PrefService* ChromeExtensionsBrowserClient::GetPrefServiceForContext(
    content::BrowserContext* context) {
  return Profile::FromBrowserContext(context)->GetPrefs();
}

ExtensionSystemProvider*
ChromeExtensionsBrowserClient::GetExtensionSystemFactory() {
  return ExtensionSystemFactory::GetInstance();
}

const ComponentExtensionResourceManager*
ChromeExtensionsBrowserClient::GetComponentExtensionResourceManager() {
  // The caller gets a borrowed pointer that is valid only as long as this client.
  return resource_manager_.get();
}

}  // namespace extensions
