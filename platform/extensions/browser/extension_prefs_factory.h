// Mirrors the platform's extensions::ExtensionPrefsFactory: one ExtensionPrefs
// per regular context over the context's preferences (from the
// ExtensionsBrowserClient), shared with its off-the-record context.
#ifndef EXTENSIONS_BROWSER_EXTENSION_PREFS_FACTORY_H_
#define EXTENSIONS_BROWSER_EXTENSION_PREFS_FACTORY_H_

#include <memory>

#include "components/keyed_service/content/browser_context_keyed_service_factory.h"

namespace extensions {

class ExtensionPrefs;

class ExtensionPrefsFactory : public BrowserContextKeyedServiceFactory {
 public:
  ExtensionPrefsFactory(const ExtensionPrefsFactory&) = delete;
  ExtensionPrefsFactory& operator=(const ExtensionPrefsFactory&) = delete;

  static ExtensionPrefs* GetForBrowserContext(content::BrowserContext* context);
  static ExtensionPrefsFactory* GetInstance();

 private:
  ExtensionPrefsFactory();
  ~ExtensionPrefsFactory() override;

  // BrowserContextKeyedServiceFactory:
  std::unique_ptr<KeyedService> BuildServiceInstanceForBrowserContext(
      content::BrowserContext* context) const override;
  content::BrowserContext* GetBrowserContextToUse(
      content::BrowserContext* context) const override;
  void RegisterProfilePrefs(
      user_prefs::PrefRegistrySyncable* registry) override;
};

}  // namespace extensions

#endif  // EXTENSIONS_BROWSER_EXTENSION_PREFS_FACTORY_H_
