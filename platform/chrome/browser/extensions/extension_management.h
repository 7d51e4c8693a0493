// Mirrors the platform's extensions::ExtensionManagement: the administrator's
// per-extension settings from the profile preference "extensions.management" (a
// dictionary from extension identifier to that extension's settings, registered
// with the extension preferences), read at each call so an answer follows the
// settings of the moment. The stand-in reads only "toolbar_pin": "force_pinned"
// pins the extension to the toolbar for good, "default_unpinned" leaves the
// choice to the user; any other value is ignored with a WARNING. Left out:
// installation modes, blocked permissions, update URLs and the "*" defaults.
#ifndef CHROME_BROWSER_EXTENSIONS_EXTENSION_MANAGEMENT_H_
#define CHROME_BROWSER_EXTENSIONS_EXTENSION_MANAGEMENT_H_

#include "components/keyed_service/core/keyed_service.h"
#include "extensions/common/extension_id.h"

class PrefService;

namespace extensions {

class ExtensionManagement : public KeyedService {
 public:
  explicit ExtensionManagement(PrefService* prefs);
  ExtensionManagement(const ExtensionManagement&) = delete;
  ExtensionManagement& operator=(const ExtensionManagement&) = delete;
  ~ExtensionManagement() override;

  // The extensions whose settings say "toolbar_pin": "force_pinned".
  ExtensionIdSet GetForcePinnedList() const;

 private:
  PrefService* const prefs_;
};

}  // namespace extensions

#endif  // CHROME_BROWSER_EXTENSIONS_EXTENSION_MANAGEMENT_H_
