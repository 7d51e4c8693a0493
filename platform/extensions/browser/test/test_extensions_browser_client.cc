/*
 * Answers the extension system's questions in unit tests from borrowed pointers that the test
 * sets.
 */
#include "extensions/browser/test/test_extensions_browser_client.h"

namespace extensions {

TestExtensionsBrowserClient::TestExtensionsBrowserClient(
    content::BrowserContext* main_context)
    : main_context_(main_context) {}

TestExtensionsBrowserClient::~TestExtensionsBrowserClient() = default;

content::BrowserContext* TestExtensionsBrowserClient::GetOriginalContext(
    content::BrowserContext* context) {
  // The incognito context maps to the main one; an unrelated context comes back as itself.
  return context == incognito_context_ ? main_context_ : context;
}

PrefService* TestExtensionsBrowserClient::GetPrefServiceForContext(
    content::BrowserContext* /*context*/) {
  // One preference service stands for every context, null until set.
  return pref_service_;
}

ExtensionSystemProvider*
TestExtensionsBrowserClient::GetExtensionSystemFactory() {
  return extension_system_factory_;
}

const ComponentExtensionResourceManager*
TestExtensionsBrowserClient::GetComponentExtensionResourceManager() {
  // Without a manager, extensions with a relative path get no engine folder.
  return nullptr;
}

}  // namespace extensions
