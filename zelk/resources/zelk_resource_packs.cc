/*
 * Hands the product's generated packs to a resource bundle, which then serves their files and
 * messages by identifier.
 */
#include "zelk/resources/zelk_resource_packs.h"

#include "ui/base/resource/resource_bundle.h"
#include "zelk/grit/zelk_extension_resources.h"
#include "zelk/grit/zelk_internet_blocked_resources.h"
#include "zelk/grit/zelk_settings_resources.h"
#include "zelk/grit/zelk_strings.h"

namespace zelk {

void AddZelkResourcePacks(ui::ResourceBundle& bundle) {
  bundle.AddDataPackFromEntries(
      {kZelkExtensionResourcesPack, kZelkExtensionResourcesPackSize});
  bundle.AddDataPackFromEntries({kZelkInternetBlockedResourcesPack,
                                 kZelkInternetBlockedResourcesPackSize});
  bundle.AddDataPackFromEntries(
      {kZelkSettingsResourcesPack, kZelkSettingsResourcesPackSize});
  // Messages go in as a locale pack, where string lookups search; the packs above hold files. The
  // English pack is added whatever language the browser runs in.
  bundle.AddLocaleDataPackFromEntries(
      {kZelkLocaleEnPack, kZelkLocaleEnPackSize});
}

}  // namespace zelk
