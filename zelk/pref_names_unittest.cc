#include "zelk/pref_names.h"

#include <string>

#include "base/memory/scoped_refptr.h"
#include "base/values.h"
#include "chrome/browser/prefs/browser_prefs.h"
#include "components/pref_registry/pref_registry_syncable.h"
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

}  // namespace
}  // namespace zelk
