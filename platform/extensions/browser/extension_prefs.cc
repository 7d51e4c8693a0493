/*
 * Reads and writes extension preferences through a PrefService that the object points to but does
 * not own. Per-extension values sit two levels deep in one dictionary, by extension id and then by
 * key; UpdateExtensionPref writes them and GetExtensionPref reads them, and the incognito flag is
 * a typed layer over that pair. The pinned list is a preference of its own, replaced as a whole.
 * RegisterProfilePrefs has to run on the registry before any of these preferences is used.
 */
#include "extensions/browser/extension_prefs.h"

#include <string>
#include <utility>

#include "components/pref_registry/pref_registry_syncable.h"
#include "components/prefs/pref_service.h"
#include "extensions/browser/extension_prefs_factory.h"
#include "extensions/browser/pref_names.h"

namespace extensions {

ExtensionPrefs::ExtensionPrefs(PrefService* prefs) : prefs_(prefs) {}

ExtensionPrefs::~ExtensionPrefs() = default;

// static
ExtensionPrefs* ExtensionPrefs::Get(content::BrowserContext* context) {
  return ExtensionPrefsFactory::GetForBrowserContext(context);
}

// static
void ExtensionPrefs::RegisterProfilePrefs(
    user_prefs::PrefRegistrySyncable* registry) {
  registry->RegisterDictionaryPref(pref_names::kExtensions);
  registry->RegisterDictionaryPref(pref_names::kExtensionManagement);
  // Of the three preferences only the pinned list is registered as syncable.
  registry->RegisterListPref(pref_names::kPinnedExtensions,
                             user_prefs::PrefRegistrySyncable::SYNCABLE_PREF);
}

void ExtensionPrefs::UpdateExtensionPref(const ExtensionId& extension_id,
                                         std::string_view key,
                                         std::optional<base::Value> value) {
  // GetDict gives read-only access, so the change is made on a clone and the whole dictionary is
  // stored back, which leaves other extensions' entries as they were.
  base::Value::Dict extensions =
      prefs_->GetDict(pref_names::kExtensions).Clone();
  // Creates the extension's dictionary when it is missing, on removal too, so an empty dictionary
  // can remain.
  base::Value::Dict* own = extensions.EnsureDict(extension_id);
  if (value) {
    own->Set(key, std::move(*value));
  } else {
    own->Remove(key);
  }
  prefs_->SetDict(pref_names::kExtensions, std::move(extensions));
}

const base::Value* ExtensionPrefs::GetExtensionPref(
    const ExtensionId& extension_id,
    std::string_view key) const {
  // The result points into the stored dictionary and is no copy; use it before the next update of
  // the preference.
  const base::Value::Dict* own =
      prefs_->GetDict(pref_names::kExtensions).FindDict(extension_id);
  return own ? own->Find(key) : nullptr;
}

bool ExtensionPrefs::ReadPrefAsBoolean(const ExtensionId& extension_id,
                                       std::string_view key,
                                       bool* out_value) const {
  const base::Value* value = GetExtensionPref(extension_id, key);
  // A value of another type counts as missing, and `out_value` then keeps what the caller put
  // there.
  if (!value || !value->is_bool()) {
    return false;
  }
  *out_value = value->GetBool();
  return true;
}

bool ExtensionPrefs::IsIncognitoEnabled(const ExtensionId& extension_id) const {
  bool enabled = false;
  return ReadPrefAsBoolean(extension_id, kPrefIncognitoEnabled, &enabled) &&
         enabled;
}

void ExtensionPrefs::SetIsIncognitoEnabled(const ExtensionId& extension_id,
                                           bool enabled) {
  UpdateExtensionPref(extension_id, kPrefIncognitoEnabled,
                      base::Value(enabled));
}

ExtensionIdList ExtensionPrefs::GetPinnedExtensions() const {
  ExtensionIdList ids;
  for (const base::Value& entry :
       prefs_->GetList(pref_names::kPinnedExtensions)) {
    if (entry.is_string()) {
      ids.push_back(entry.GetString());
    }
  }
  return ids;
}

void ExtensionPrefs::SetPinnedExtensions(const ExtensionIdList& extension_ids) {
  base::Value::List list;
  for (const ExtensionId& id : extension_ids) {
    list.Append(id);
  }
  prefs_->SetList(pref_names::kPinnedExtensions, std::move(list));
}

}  // namespace extensions
