// Mirrors the platform's ProfileManager: owns the loaded profiles of the user
// data directory. GetProfile() loads a profile (creating its folder and
// "<profile>/Preferences" when missing) and only for a directory directly
// inside the user data directory; GetProfileByPath() never loads one. The last
// used profile is the local-state preference "profile.last_used": a directory
// base name inside the user data directory, "Default" when empty. A value that
// is not a plain base name (a path, "..") or names the system profile is
// refused (logged) and "Default" is used, so a stored value can never point
// outside the user data directory. The manager destroys its profiles when it is
// destroyed (last loaded first) and loads none from then on. Left out:
// asynchronous loading, profile attributes storage, guest and system profile
// creation, and profile deletion.
#ifndef CHROME_BROWSER_PROFILES_PROFILE_MANAGER_H_
#define CHROME_BROWSER_PROFILES_PROFILE_MANAGER_H_

#include <memory>
#include <vector>

#include "base/files/file_path.h"

class Profile;

class ProfileManager {
 public:
  explicit ProfileManager(const base::FilePath& user_data_dir);
  ProfileManager(const ProfileManager&) = delete;
  ProfileManager& operator=(const ProfileManager&) = delete;
  virtual ~ProfileManager();

  // The last used profile through g_browser_process's manager, loading it when
  // needed; null when there is no manager (early or late in the process) or it
  // cannot be loaded.
  static Profile* GetLastUsedProfile();
  // The same, but null unless that profile is already loaded.
  static Profile* GetLastUsedProfileIfLoaded();
  // The checked value of "profile.last_used" in g_browser_process's local
  // state, or "Default".
  static base::FilePath GetLastUsedProfileBaseName();

  base::FilePath GetLastUsedProfileDir();

  // The loaded profile of `path`, or null; never loads.
  Profile* GetProfileByPath(const base::FilePath& path) const;
  // The profile of `profile_dir`, loaded now when needed; null when the
  // directory is not directly inside the user data directory or cannot be
  // created.
  Profile* GetProfile(const base::FilePath& profile_dir);
  // In load order.
  std::vector<Profile*> GetLoadedProfiles() const;

  const base::FilePath& user_data_dir() const { return user_data_dir_; }

  // Takes a profile built by a test (a TestingProfile) as a loaded profile.
  void RegisterTestingProfile(std::unique_ptr<Profile> profile);

 private:
  bool IsAllowedProfilePath(const base::FilePath& path) const;
  // Starts what a new profile runs once its services exist: its extension
  // system.
  void DoFinalInitForServices(Profile* profile);

  const base::FilePath user_data_dir_;
  // In load order.
  std::vector<std::unique_ptr<Profile>> profiles_;
  bool destroying_ = false;
};

#endif  // CHROME_BROWSER_PROFILES_PROFILE_MANAGER_H_
