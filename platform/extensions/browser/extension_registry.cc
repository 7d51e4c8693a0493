/*
 * Keeps a context's extensions in five sets, one for each state, and notifies observers of loads,
 * unloads and shutdown. Changing a set and notifying are separate steps: the caller first moves
 * the extension with the Add and Remove methods, then calls the matching trigger, which checks the
 * enabled set before it walks the observers. Lookups by id search the sets a bit mask selects.
 * Shutdown empties the sets before the observers hear of it.
 */
#include "extensions/browser/extension_registry.h"

#include "base/check.h"
#include "extensions/browser/extension_registry_factory.h"
#include "extensions/browser/extension_registry_observer.h"
#include "extensions/common/extension.h"

namespace extensions {

ExtensionRegistry::ExtensionRegistry(content::BrowserContext* browser_context)
    : browser_context_(browser_context) {}

ExtensionRegistry::~ExtensionRegistry() = default;

// static
ExtensionRegistry* ExtensionRegistry::Get(content::BrowserContext* context) {
  return ExtensionRegistryFactory::GetForBrowserContext(context);
}

void ExtensionRegistry::AddObserver(ExtensionRegistryObserver* observer) {
  observers_.AddObserver(observer);
}

void ExtensionRegistry::RemoveObserver(ExtensionRegistryObserver* observer) {
  observers_.RemoveObserver(observer);
}

void ExtensionRegistry::TriggerOnLoaded(const Extension* extension) {
  CHECK(extension);
  // AddEnabled has to come first, so that an observer that looks the extension up in the registry
  // finds it enabled.
  CHECK(enabled_extensions_.Contains(extension->id()));
  for (ExtensionRegistryObserver& observer : observers_) {
    observer.OnExtensionLoaded(browser_context_, extension);
  }
}

// Call after RemoveEnabled. The set's reference is gone by then, so the caller must keep the
// extension alive through the walk, by its own reference or by adding it to another set first.
void ExtensionRegistry::TriggerOnUnloaded(const Extension* extension,
                                          UnloadedExtensionReason reason) {
  CHECK(extension);
  CHECK(!enabled_extensions_.Contains(extension->id()));
  for (ExtensionRegistryObserver& observer : observers_) {
    observer.OnExtensionUnloaded(browser_context_, extension, reason);
  }
}

// For example, DISABLED | BLOCKED is 2 | 16 = 18, so only the second and fifth sets are searched;
// a mask of NONE finds nothing.
const Extension* ExtensionRegistry::GetExtensionById(const std::string& id,
                                                     int include_mask) const {
  // The order decides which object is returned if an id is in several of the selected sets:
  // enabled comes first, blocked last.
  const std::pair<IncludeFlag, const ExtensionSet*> sets[] = {
      {ENABLED, &enabled_extensions_},
      {DISABLED, &disabled_extensions_},
      {TERMINATED, &terminated_extensions_},
      {BLOCKLISTED, &blocklisted_extensions_},
      {BLOCKED, &blocked_extensions_},
  };
  for (const auto& [flag, set] : sets) {
    if (include_mask & flag) {
      if (const Extension* extension = set->GetByID(id)) {
        return extension;
      }
    }
  }
  return nullptr;
}

const Extension* ExtensionRegistry::GetInstalledExtension(
    const std::string& id) const {
  return GetExtensionById(id, EVERYTHING);
}

// The Add and Remove methods each touch one set. Adding does not take the extension out of another
// state, so a move needs both calls.
bool ExtensionRegistry::AddEnabled(
    const scoped_refptr<const Extension>& extension) {
  return enabled_extensions_.Insert(extension);
}

bool ExtensionRegistry::RemoveEnabled(const std::string& id) {
  return enabled_extensions_.Remove(id);
}

bool ExtensionRegistry::AddDisabled(
    const scoped_refptr<const Extension>& extension) {
  return disabled_extensions_.Insert(extension);
}

bool ExtensionRegistry::RemoveDisabled(const std::string& id) {
  return disabled_extensions_.Remove(id);
}

bool ExtensionRegistry::AddTerminated(
    const scoped_refptr<const Extension>& extension) {
  return terminated_extensions_.Insert(extension);
}

bool ExtensionRegistry::RemoveTerminated(const std::string& id) {
  return terminated_extensions_.Remove(id);
}

bool ExtensionRegistry::AddBlocklisted(
    const scoped_refptr<const Extension>& extension) {
  return blocklisted_extensions_.Insert(extension);
}

bool ExtensionRegistry::RemoveBlocklisted(const std::string& id) {
  return blocklisted_extensions_.Remove(id);
}

bool ExtensionRegistry::AddBlocked(
    const scoped_refptr<const Extension>& extension) {
  return blocked_extensions_.Insert(extension);
}

bool ExtensionRegistry::RemoveBlocked(const std::string& id) {
  return blocked_extensions_.Remove(id);
}

// Drops the registry's references; an extension lives on only where someone else holds one.
void ExtensionRegistry::ClearAll() {
  enabled_extensions_.Clear();
  disabled_extensions_.Clear();
  terminated_extensions_.Clear();
  blocklisted_extensions_.Clear();
  blocked_extensions_.Clear();
}

void ExtensionRegistry::Shutdown() {
  // The extensions are released first; observers stop observing here, so the
  // list must tolerate removal during the walk.
  ClearAll();
  // Observers can still query the registry through the pointer they get, but find every set empty.
  for (ExtensionRegistryObserver& observer : observers_) {
    observer.OnShutdown(this);
  }
}

}  // namespace extensions
