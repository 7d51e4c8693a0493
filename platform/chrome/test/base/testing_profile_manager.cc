/*
 * Installs a ProfileManager in the given browser process and feeds it testing profiles. SetUp()
 * settles the directory and makes the manager, and must succeed before CreateTestingProfile(),
 * which hands its profile to that manager. The browser process owns the manager, so
 * profile_manager() reads it from there.
 */
#include "chrome/test/base/testing_profile_manager.h"

#include <utility>

#include "base/check.h"
#include "base/files/file_util.h"
#include "chrome/browser/profiles/profile_manager.h"
#include "chrome/test/base/scoped_testing_local_state.h"
#include "chrome/test/base/testing_browser_process.h"
#include "chrome/test/base/testing_profile.h"

TestingProfileManager::TestingProfileManager(
    TestingBrowserProcess* browser_process,
    ScopedTestingLocalState* local_state)
    : browser_process_(browser_process), local_state_(local_state) {
  CHECK(browser_process_);
  if (!local_state_) {
    owned_local_state_ =
        std::make_unique<ScopedTestingLocalState>(browser_process_);
    local_state_ = owned_local_state_.get();
  }
}

// The body runs before the members are destroyed, so the profiles also end before
// profiles_temp_dir_ goes.
TestingProfileManager::~TestingProfileManager() {
  // Profiles end while the local state is still there.
  browser_process_->SetProfileManager(nullptr);
}

bool TestingProfileManager::SetUp(const base::FilePath& profiles_path) {
  CHECK(!called_set_up_);
  if (profiles_path.empty()) {
    if (!profiles_temp_dir_.CreateUniqueTempDir()) {
      return false;
    }
    profiles_dir_ = profiles_temp_dir_.GetPath();
  } else {
    profiles_dir_ = profiles_path;
    if (!base::CreateDirectory(profiles_dir_)) {
      return false;
    }
  }
  browser_process_->SetProfileManager(
      std::make_unique<ProfileManager>(profiles_dir_));
  // Set last: after a failed directory creation, CreateTestingProfile() still stops at its CHECK.
  called_set_up_ = true;
  return true;
}

TestingProfile* TestingProfileManager::CreateTestingProfile(
    const std::string& profile_name) {
  CHECK(called_set_up_) << "TestingProfileManager::SetUp() first";
  const base::FilePath path = profiles_dir_.AppendASCII(profile_name);
  CHECK(base::CreateDirectory(path));
  std::unique_ptr<TestingProfile> profile =
      TestingProfile::Builder().SetPath(path).Build();
  // Taken before the move, which leaves `profile` empty; the caller gets a pointer it does not
  // own.
  TestingProfile* raw = profile.get();
  profile_manager()->RegisterTestingProfile(std::move(profile));
  return raw;
}

ProfileManager* TestingProfileManager::profile_manager() {
  return browser_process_->profile_manager();
}
