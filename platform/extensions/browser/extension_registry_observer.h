// Mirrors the platform's extensions::ExtensionRegistryObserver: notifications
// of an ExtensionRegistry. Left out: install, uninstall, ready and pre-unload
// notifications.
#ifndef EXTENSIONS_BROWSER_EXTENSION_REGISTRY_OBSERVER_H_
#define EXTENSIONS_BROWSER_EXTENSION_REGISTRY_OBSERVER_H_

#include "base/observer_list_types.h"
#include "extensions/browser/unloaded_extension_reason.h"

namespace content {
class BrowserContext;
}

namespace extensions {

class Extension;
class ExtensionRegistry;

class ExtensionRegistryObserver : public base::CheckedObserver {
 public:
  ~ExtensionRegistryObserver() override = default;

  // The extension has joined the enabled set.
  virtual void OnExtensionLoaded(content::BrowserContext* /*browser_context*/,
                                 const Extension* /*extension*/) {}

  // The extension has left the enabled set.
  virtual void OnExtensionUnloaded(content::BrowserContext* /*browser_context*/,
                                   const Extension* /*extension*/,
                                   UnloadedExtensionReason /*reason*/) {}

  // The registry is shutting down with its context; observers stop observing it
  // here.
  virtual void OnShutdown(ExtensionRegistry* /*registry*/) {}
};

}  // namespace extensions

#endif  // EXTENSIONS_BROWSER_EXTENSION_REGISTRY_OBSERVER_H_
