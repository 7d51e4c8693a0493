/*
 * Follows one browser process object over a temporary user data directory, from construction
 * through StartTearDown to destruction. While it lives, local state, a profile and the extension
 * system are reached through it or its global pointer. The inner scope destroys it, so the last
 * two checks see both globals cleared.
 */
#include "chrome/browser/browser_process_impl.h"

#include <memory>
#include <optional>
#include <string>

#include "base/files/file_path.h"
#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/json/json_reader.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/profiles/profile_manager.h"
#include "chrome/common/pref_names.h"
#include "components/prefs/pref_service.h"
#include "content/public/test/browser_task_environment.h"
#include "extensions/browser/extension_registry.h"
#include "extensions/browser/extensions_browser_client.h"
#include "gtest/gtest.h"

namespace {

TEST(BrowserProcessImplTest, OwnsLocalStateAndProfilesUntilTearDown) {
  content::BrowserTaskEnvironment task_environment{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  base::ScopedTempDir temp_dir;
  ASSERT_TRUE(temp_dir.CreateUniqueTempDir());
  const base::FilePath user_data_dir = temp_dir.GetPath().Append("user data");
  {
    BrowserProcessImpl browser_process(user_data_dir);
    EXPECT_EQ(g_browser_process, &browser_process);
    ASSERT_TRUE(browser_process.local_state());
    // Set before the lookup, which takes the profile's folder name from this preference: "Work"
    // gives "user data/Work".
    browser_process.local_state()->SetString(prefs::kProfileLastUsed, "Work");
    Profile* profile = ProfileManager::GetLastUsedProfile();
    ASSERT_TRUE(profile);
    EXPECT_EQ(profile->GetPath(), user_data_dir.Append("Work"));
    EXPECT_FALSE(browser_process.IsShuttingDown());
    // Profiles reach the extension system through the process's client.
    ASSERT_TRUE(extensions::ExtensionsBrowserClient::Get());
    EXPECT_TRUE(extensions::ExtensionRegistry::Get(profile));

    // Ends the profile manager, so `profile` must not be used after this call.
    browser_process.StartTearDown();
    EXPECT_TRUE(browser_process.IsShuttingDown());
    EXPECT_EQ(browser_process.profile_manager(), nullptr);
    std::string contents;
    // Read while the object still exists, so the tear-down itself must have written the file, not
    // the destructor.
    ASSERT_TRUE(
        base::ReadFileToString(user_data_dir.Append("Local State"), &contents));
    std::optional<base::Value> written = base::JSONReader::Read(contents);
    ASSERT_TRUE(written && written->is_dict());
    // The preference name is a dotted path, so the value sits in nested dictionaries.
    EXPECT_EQ(
        *written->GetDict().FindStringByDottedPath(prefs::kProfileLastUsed),
        "Work");
  }
  EXPECT_EQ(g_browser_process, nullptr);
  EXPECT_EQ(extensions::ExtensionsBrowserClient::Get(), nullptr);
}

}  // namespace
