/*
 * Checks that the browser's own preference registration covers the product's preferences with the
 * expected defaults and flags. Each test fills a fresh registry through the platform's
 * registration function and then queries it, so no stored values are involved. The registration
 * checks spell the names out as text, so a changed constant fails here.
 */
#include "zelk/pref_names.h"

#include <string>

#include "base/memory/scoped_refptr.h"
#include "base/values.h"
#include "chrome/browser/prefs/browser_prefs.h"
#include "components/pref_registry/pref_registry_syncable.h"
#include "components/prefs/pref_registry_simple.h"
#include "gtest/gtest.h"

namespace zelk {
namespace {

TEST(ZelkPrefNamesTest, ProfilePrefsHoldTheCachedNewTabPageUrl) {
  auto registry = base::MakeRefCounted<user_prefs::PrefRegistrySyncable>();
  chrome::RegisterProfilePrefs(registry.get());
  ASSERT_TRUE(registry->IsRegistered("zelk.cached_new_tab_page_url"));
  EXPECT_EQ(*registry->GetDefaultValue(prefs::kCachedNewTabPageUrl),
            base::Value(std::string()));
  // Kept on this machine only.
  EXPECT_EQ(registry->GetRegistrationFlags(prefs::kCachedNewTabPageUrl), 0u);
}

TEST(ZelkPrefNamesTest, LocalStateHoldsTheUpdateNoticeAndTheGuestSwitch) {
  auto registry = base::MakeRefCounted<PrefRegistrySimple>();
  chrome::RegisterLocalState(registry.get());
  const struct {
    const char* name;
    base::Value default_value;
  } kPrefs[] = {
      {"zelk.update_available", base::Value(false)},
      {"zelk.update_version", base::Value(std::string())},
      {"zelk.confirm_update", base::Value(false)},
      // The platform's own, which the start-up switches off.
      {"profile.browser_guest_enabled", base::Value(true)},
  };
  for (const auto& pref : kPrefs) {
    SCOPED_TRACE(pref.name);
    // Fatal, because the checks below need a registered name.
    ASSERT_TRUE(registry->IsRegistered(pref.name));
    EXPECT_EQ(*registry->GetDefaultValue(pref.name), pref.default_value);
    // Zero means no registration flag is set, including those that would make the preference
    // syncable.
    EXPECT_EQ(registry->GetRegistrationFlags(pref.name), 0u);
  }
}

}  // namespace
}  // namespace zelk
