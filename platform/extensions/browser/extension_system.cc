#include "extensions/browser/extension_system.h"

#include "base/check.h"
#include "extensions/browser/extensions_browser_client.h"

namespace extensions {

ExtensionSystem::ExtensionSystem() = default;
ExtensionSystem::~ExtensionSystem() = default;

// static
ExtensionSystem* ExtensionSystem::Get(content::BrowserContext* context) {
  ExtensionsBrowserClient* client = ExtensionsBrowserClient::Get();
  CHECK(client) << "the extension system needs an ExtensionsBrowserClient";
  return client->GetExtensionSystemFactory()->GetForBrowserContext(context);
}

}  // namespace extensions
