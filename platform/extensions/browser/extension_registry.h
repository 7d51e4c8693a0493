// Mirrors the platform's extensions::ExtensionRegistry: the keyed service that
// knows a context's extensions in their states (enabled, disabled, terminated,
// blocklisted, blocked) and tells its observers when one loads or unloads and
// when it shuts down. The owner of the state (the component loader, or a test)
// moves extensions between the sets and then triggers the notifications, as the
// platform's extension service does. An off-the-record context shares its
// original's registry. Left out: the install, ready and uninstall notifications
// and the ready set.
#ifndef EXTENSIONS_BROWSER_EXTENSION_REGISTRY_H_
#define EXTENSIONS_BROWSER_EXTENSION_REGISTRY_H_

#include <string>

#include "base/memory/scoped_refptr.h"
#include "base/observer_list.h"
#include "components/keyed_service/core/keyed_service.h"
#include "extensions/browser/extension_set.h"
#include "extensions/browser/unloaded_extension_reason.h"
#include "extensions/common/extension_id.h"

namespace content {
class BrowserContext;
}

namespace extensions {

class Extension;
class ExtensionRegistryObserver;

class ExtensionRegistry : public KeyedService {
 public:
  // The states to search in GetExtensionById.
  enum IncludeFlag {
    NONE = 0,
    ENABLED = 1 << 0,
    DISABLED = 1 << 1,
    TERMINATED = 1 << 2,
    BLOCKLISTED = 1 << 3,
    BLOCKED = 1 << 4,
    EVERYTHING = (1 << 5) - 1,
  };

  explicit ExtensionRegistry(content::BrowserContext* browser_context);
  ExtensionRegistry(const ExtensionRegistry&) = delete;
  ExtensionRegistry& operator=(const ExtensionRegistry&) = delete;
  ~ExtensionRegistry() override;

  // The registry of `context` (its original's for an off-the-record context);
  // null when the context has none.
  static ExtensionRegistry* Get(content::BrowserContext* context);

  content::BrowserContext* browser_context() const { return browser_context_; }

  const ExtensionSet& enabled_extensions() const { return enabled_extensions_; }
  const ExtensionSet& disabled_extensions() const {
    return disabled_extensions_;
  }
  const ExtensionSet& terminated_extensions() const {
    return terminated_extensions_;
  }
  const ExtensionSet& blocklisted_extensions() const {
    return blocklisted_extensions_;
  }
  const ExtensionSet& blocked_extensions() const { return blocked_extensions_; }

  void AddObserver(ExtensionRegistryObserver* observer);
  void RemoveObserver(ExtensionRegistryObserver* observer);

  // Tell the observers; the extension must already be in (for loaded) or out of
  // (for unloaded) the enabled set.
  void TriggerOnLoaded(const Extension* extension);
  void TriggerOnUnloaded(const Extension* extension,
                         UnloadedExtensionReason reason);

  // The extension with `id` in any of the states of `include_mask`, or null.
  const Extension* GetExtensionById(const std::string& id,
                                    int include_mask) const;
  // The same in any state.
  const Extension* GetInstalledExtension(const std::string& id) const;

  // Each returns whether the extension was newly added to, or was in and
  // removed from, the set.
  bool AddEnabled(const scoped_refptr<const Extension>& extension);
  bool RemoveEnabled(const std::string& id);
  bool AddDisabled(const scoped_refptr<const Extension>& extension);
  bool RemoveDisabled(const std::string& id);
  bool AddTerminated(const scoped_refptr<const Extension>& extension);
  bool RemoveTerminated(const std::string& id);
  bool AddBlocklisted(const scoped_refptr<const Extension>& extension);
  bool RemoveBlocklisted(const std::string& id);
  bool AddBlocked(const scoped_refptr<const Extension>& extension);
  bool RemoveBlocked(const std::string& id);

  // Empties every set without notifications.
  void ClearAll();

  // KeyedService:
  void Shutdown() override;

 private:
  content::BrowserContext* const browser_context_;
  ExtensionSet enabled_extensions_;
  ExtensionSet disabled_extensions_;
  ExtensionSet terminated_extensions_;
  ExtensionSet blocklisted_extensions_;
  ExtensionSet blocked_extensions_;
  base::ObserverList<ExtensionRegistryObserver> observers_;
};

}  // namespace extensions

#endif  // EXTENSIONS_BROWSER_EXTENSION_REGISTRY_H_
