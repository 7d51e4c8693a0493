// Mirrors the platform's TestingProfileManager: gives a TestingBrowserProcess a
// ProfileManager over a temporary user data directory (and a testing local
// state unless one is given), and creates TestingProfiles registered with it as
// loaded profiles. Its destruction destroys the manager and its profiles. Left
// out: guest and system profile helpers and profile attributes.
#ifndef CHROME_TEST_BASE_TESTING_PROFILE_MANAGER_H_
#define CHROME_TEST_BASE_TESTING_PROFILE_MANAGER_H_

#include <memory>
#include <string>

#include "base/files/file_path.h"
#include "base/files/scoped_temp_dir.h"

class ProfileManager;
class ScopedTestingLocalState;
class TestingBrowserProcess;
class TestingProfile;

class TestingProfileManager {
 public:
  explicit TestingProfileManager(
      TestingBrowserProcess* browser_process,
      ScopedTestingLocalState* local_state = nullptr);
  TestingProfileManager(const TestingProfileManager&) = delete;
  TestingProfileManager& operator=(const TestingProfileManager&) = delete;
  ~TestingProfileManager();

  // Makes the ProfileManager over `profiles_path` (a new temporary directory
  // when empty).
  [[nodiscard]] bool SetUp(
      const base::FilePath& profiles_path = base::FilePath());

  // A loaded testing profile in "<profiles dir>/<profile_name>".
  TestingProfile* CreateTestingProfile(const std::string& profile_name);

  ProfileManager* profile_manager();
  const base::FilePath& profiles_dir() const { return profiles_dir_; }
  ScopedTestingLocalState* local_state() { return local_state_; }

 private:
  TestingBrowserProcess* const browser_process_;
  std::unique_ptr<ScopedTestingLocalState> owned_local_state_;
  ScopedTestingLocalState* local_state_;
  base::ScopedTempDir profiles_temp_dir_;
  base::FilePath profiles_dir_;
  bool called_set_up_ = false;
};

#endif  // CHROME_TEST_BASE_TESTING_PROFILE_MANAGER_H_
