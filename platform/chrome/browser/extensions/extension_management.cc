#include "chrome/browser/extensions/extension_management.h"

#include "base/logging.h"
#include "base/values.h"
#include "components/crx_file/id_util.h"
#include "components/prefs/pref_service.h"
#include "extensions/browser/pref_names.h"

namespace extensions {

namespace {

constexpr char kToolbarPin[] = "toolbar_pin";
constexpr char kForcePinned[] = "force_pinned";
constexpr char kDefaultUnpinned[] = "default_unpinned";

}  // namespace

ExtensionManagement::ExtensionManagement(PrefService* prefs) : prefs_(prefs) {}

ExtensionManagement::~ExtensionManagement() = default;

ExtensionIdSet ExtensionManagement::GetForcePinnedList() const {
  ExtensionIdSet force_pinned;
  for (const auto [id, settings] :
       prefs_->GetDict(pref_names::kExtensionManagement)) {
    // Other keys ("*", update URLs) carry settings for groups of extensions,
    // not pins.
    if (!crx_file::id_util::IdIsValid(id) || !settings.is_dict()) {
      continue;
    }
    const base::Value* pin = settings.GetDict().Find(kToolbarPin);
    if (!pin) {
      continue;
    }
    if (pin->is_string() && pin->GetString() == kForcePinned) {
      force_pinned.insert(id);
    } else if (!pin->is_string() || pin->GetString() != kDefaultUnpinned) {
      LOG(WARNING) << "Ignoring the invalid \"" << kToolbarPin
                   << "\" setting of extension " << id;
    }
  }
  return force_pinned;
}

}  // namespace extensions
