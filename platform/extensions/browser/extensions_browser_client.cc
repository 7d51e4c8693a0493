/*
 * Keeps the one client pointer of the process and answers the two context lookups on top of the
 * embedder's GetOriginalContext.
 */
#include "extensions/browser/extensions_browser_client.h"

namespace extensions {

namespace {
// Not owned: the destructor does not reset it, so call Set(nullptr) before destroying the client
// that is set.
ExtensionsBrowserClient* g_client = nullptr;
}  // namespace

ExtensionsBrowserClient::ExtensionsBrowserClient() = default;
ExtensionsBrowserClient::~ExtensionsBrowserClient() = default;

// static
ExtensionsBrowserClient* ExtensionsBrowserClient::Get() {
  return g_client;
}

// static
void ExtensionsBrowserClient::Set(ExtensionsBrowserClient* client) {
  g_client = client;
}

content::BrowserContext*
ExtensionsBrowserClient::GetContextRedirectedToOriginal(
    content::BrowserContext* context) {
  return GetOriginalContext(context);
}

content::BrowserContext* ExtensionsBrowserClient::GetContextOwnInstance(
    content::BrowserContext* context) {
  return context;
}

}  // namespace extensions
