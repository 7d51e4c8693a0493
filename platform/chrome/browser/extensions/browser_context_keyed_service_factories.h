// Mirrors the platform's
// chrome/browser/extensions/browser_context_keyed_service_factories.h: builds
// the browser's extension factories together with those of the extension system
// itself.
#ifndef CHROME_BROWSER_EXTENSIONS_BROWSER_CONTEXT_KEYED_SERVICE_FACTORIES_H_
#define CHROME_BROWSER_EXTENSIONS_BROWSER_CONTEXT_KEYED_SERVICE_FACTORIES_H_

namespace chrome_extensions {

void EnsureBrowserContextKeyedServiceFactoriesBuilt();

}  // namespace chrome_extensions

#endif  // CHROME_BROWSER_EXTENSIONS_BROWSER_CONTEXT_KEYED_SERVICE_FACTORIES_H_
