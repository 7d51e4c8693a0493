// Mirrors the platform's
// extensions/browser/browser_context_keyed_service_factories.h: builds the
// extension system's keyed-service factories, so that their dependencies and
// preferences are known before the first profile is made.
#ifndef EXTENSIONS_BROWSER_BROWSER_CONTEXT_KEYED_SERVICE_FACTORIES_H_
#define EXTENSIONS_BROWSER_BROWSER_CONTEXT_KEYED_SERVICE_FACTORIES_H_

namespace extensions {

void EnsureBrowserContextKeyedServiceFactoriesBuilt();

}  // namespace extensions

#endif  // EXTENSIONS_BROWSER_BROWSER_CONTEXT_KEYED_SERVICE_FACTORIES_H_
