// Mirrors the platform's extensions::ExtensionSystem: the per-context entry to the extension system,
// which starts once (the embedder's implementation loads the component extensions) and then signals
// ready. Left out: the extension service, the info map, the user script and content verifier parts.
#ifndef EXTENSIONS_BROWSER_EXTENSION_SYSTEM_H_
#define EXTENSIONS_BROWSER_EXTENSION_SYSTEM_H_

#include "base/one_shot_event.h"
#include "components/keyed_service/core/keyed_service.h"

namespace content {
class BrowserContext;
}

namespace extensions {

class ExtensionSystem : public KeyedService {
 public:
  ExtensionSystem();
  ExtensionSystem(const ExtensionSystem&) = delete;
  ExtensionSystem& operator=(const ExtensionSystem&) = delete;
  ~ExtensionSystem() override;

  // The context's extension system, through the ExtensionsBrowserClient's provider.
  static ExtensionSystem* Get(content::BrowserContext* context);

  // Starts the system of a regular profile.
  virtual void InitForRegularProfile(bool extensions_enabled) = 0;

  // Signalled once the system has started and loaded its extensions.
  virtual const base::OneShotEvent& ready() const = 0;
  virtual bool is_ready() const = 0;
};

// What the ExtensionsBrowserClient hands out to find a context's ExtensionSystem.
class ExtensionSystemProvider {
 public:
  virtual ~ExtensionSystemProvider() = default;
  virtual ExtensionSystem* GetForBrowserContext(content::BrowserContext* context) = 0;
};

}  // namespace extensions

#endif  // EXTENSIONS_BROWSER_EXTENSION_SYSTEM_H_
