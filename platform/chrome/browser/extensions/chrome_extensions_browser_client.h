// Mirrors the platform's extensions::ChromeExtensionsBrowserClient: the
// browser's answers to the extension system, over profiles. The browser process
// owns one and sets it as the process's client at start-up.
#ifndef CHROME_BROWSER_EXTENSIONS_CHROME_EXTENSIONS_BROWSER_CLIENT_H_
#define CHROME_BROWSER_EXTENSIONS_CHROME_EXTENSIONS_BROWSER_CLIENT_H_

#include <memory>

#include "extensions/browser/extensions_browser_client.h"

namespace extensions {

class ChromeComponentExtensionResourceManager;

class ChromeExtensionsBrowserClient : public ExtensionsBrowserClient {
 public:
  ChromeExtensionsBrowserClient();
  ChromeExtensionsBrowserClient(const ChromeExtensionsBrowserClient&) = delete;
  ChromeExtensionsBrowserClient& operator=(
      const ChromeExtensionsBrowserClient&) = delete;
  ~ChromeExtensionsBrowserClient() override;

  // ExtensionsBrowserClient:
  content::BrowserContext* GetOriginalContext(
      content::BrowserContext* context) override;
  PrefService* GetPrefServiceForContext(
      content::BrowserContext* context) override;
  ExtensionSystemProvider* GetExtensionSystemFactory() override;
  const ComponentExtensionResourceManager*
  GetComponentExtensionResourceManager() override;

 private:
  const std::unique_ptr<ChromeComponentExtensionResourceManager>
      resource_manager_;
};

}  // namespace extensions

#endif  // CHROME_BROWSER_EXTENSIONS_CHROME_EXTENSIONS_BROWSER_CLIENT_H_
