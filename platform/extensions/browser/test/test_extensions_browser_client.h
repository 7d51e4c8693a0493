// Mirrors the platform's extensions::TestExtensionsBrowserClient: an
// ExtensionsBrowserClient for unit tests with one main context and, optionally,
// its incognito context. Preferences and the extension system provider are
// whatever the test sets; it serves no component extension files.
#ifndef EXTENSIONS_BROWSER_TEST_TEST_EXTENSIONS_BROWSER_CLIENT_H_
#define EXTENSIONS_BROWSER_TEST_TEST_EXTENSIONS_BROWSER_CLIENT_H_

#include "extensions/browser/extensions_browser_client.h"

namespace extensions {

class TestExtensionsBrowserClient : public ExtensionsBrowserClient {
 public:
  explicit TestExtensionsBrowserClient(content::BrowserContext* main_context);
  TestExtensionsBrowserClient(const TestExtensionsBrowserClient&) = delete;
  TestExtensionsBrowserClient& operator=(const TestExtensionsBrowserClient&) =
      delete;
  ~TestExtensionsBrowserClient() override;

  void SetIncognitoContext(content::BrowserContext* context) {
    incognito_context_ = context;
  }
  void set_pref_service(PrefService* pref_service) {
    pref_service_ = pref_service;
  }
  void set_extension_system_factory(ExtensionSystemProvider* factory) {
    extension_system_factory_ = factory;
  }

  // ExtensionsBrowserClient:
  content::BrowserContext* GetOriginalContext(
      content::BrowserContext* context) override;
  PrefService* GetPrefServiceForContext(
      content::BrowserContext* context) override;
  ExtensionSystemProvider* GetExtensionSystemFactory() override;
  const ComponentExtensionResourceManager*
  GetComponentExtensionResourceManager() override;

 private:
  content::BrowserContext* const main_context_;
  content::BrowserContext* incognito_context_ = nullptr;
  PrefService* pref_service_ = nullptr;
  ExtensionSystemProvider* extension_system_factory_ = nullptr;
};

}  // namespace extensions

#endif  // EXTENSIONS_BROWSER_TEST_TEST_EXTENSIONS_BROWSER_CLIENT_H_
