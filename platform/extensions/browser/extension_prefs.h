// Mirrors the platform's extensions::ExtensionPrefs: the keyed service over a
// profile's extension preferences. Each extension's own preferences live in one
// dictionary of "extensions.settings" under its identifier ("incognito": may
// run in incognito windows); the toolbar's pinned list is
// "extensions.pinned_extensions". An off-the-record context shares its
// original's. Left out: install state, disable reasons, granted permissions and
// the many other per-extension records.
#ifndef EXTENSIONS_BROWSER_EXTENSION_PREFS_H_
#define EXTENSIONS_BROWSER_EXTENSION_PREFS_H_

#include <optional>
#include <string_view>

#include "base/values.h"
#include "components/keyed_service/core/keyed_service.h"
#include "extensions/common/extension_id.h"

class PrefService;

namespace user_prefs {
class PrefRegistrySyncable;
}

namespace content {
class BrowserContext;
}

namespace extensions {

// The per-extension preference that lets an extension run in incognito windows.
inline constexpr char kPrefIncognitoEnabled[] = "incognito";

class ExtensionPrefs : public KeyedService {
 public:
  explicit ExtensionPrefs(PrefService* prefs);
  ExtensionPrefs(const ExtensionPrefs&) = delete;
  ExtensionPrefs& operator=(const ExtensionPrefs&) = delete;
  ~ExtensionPrefs() override;

  static ExtensionPrefs* Get(content::BrowserContext* context);

  // Registered through the factory with every profile's preferences.
  static void RegisterProfilePrefs(user_prefs::PrefRegistrySyncable* registry);

  PrefService* pref_service() const { return prefs_; }

  // Sets (or with nullopt removes) one preference of one extension.
  void UpdateExtensionPref(const ExtensionId& extension_id,
                           std::string_view key,
                           std::optional<base::Value> value);
  // The extension's preference `key`, or null.
  const base::Value* GetExtensionPref(const ExtensionId& extension_id,
                                      std::string_view key) const;
  // True with `out_value` set when the preference exists and is a boolean.
  bool ReadPrefAsBoolean(const ExtensionId& extension_id,
                         std::string_view key,
                         bool* out_value) const;

  bool IsIncognitoEnabled(const ExtensionId& extension_id) const;
  void SetIsIncognitoEnabled(const ExtensionId& extension_id, bool enabled);

  // The stored pinned list; entries that are not texts are skipped.
  ExtensionIdList GetPinnedExtensions() const;
  void SetPinnedExtensions(const ExtensionIdList& extension_ids);

 private:
  PrefService* const prefs_;
};

}  // namespace extensions

#endif  // EXTENSIONS_BROWSER_EXTENSION_PREFS_H_
