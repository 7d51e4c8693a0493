/*
 * Adds the built-in extension to the stored pinned list and turns on its incognito permission,
 * writing both back on every call.
 */
#include "zelk/zelk_extension.h"

#include <algorithm>

#include "extensions/browser/extension_prefs.h"
#include "extensions/common/extension_id.h"

namespace zelk {

void KeepZelkExtensionPinned(extensions::ExtensionPrefs* extension_prefs) {
  extensions::ExtensionIdList pinned = extension_prefs->GetPinnedExtensions();
  // Searching first keeps repeated calls from adding duplicates: [b, a] becomes [b, a, extension],
  // and [b, extension, a] stays unchanged.
  if (std::find(pinned.begin(), pinned.end(), kZelkExtensionId) ==
      pinned.end()) {
    pinned.push_back(kZelkExtensionId);
  }
  extension_prefs->SetIsIncognitoEnabled(kZelkExtensionId, true);
  extension_prefs->SetPinnedExtensions(pinned);
}

}  // namespace zelk
