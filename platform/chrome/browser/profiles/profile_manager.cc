/*
 * Owns the loaded profiles and maps a directory to one of them, loading it on first request.
 * GetProfile() looks the path up, checks and creates the directory, reads the preferences, takes
 * ownership and only then builds the services. The static functions reach the manager and local
 * state through `g_browser_process` and turn the last used name into a directory, with "Default"
 * as the fallback. `profiles_` keeps the order in which profiles were added, and the destructor
 * ends them in reverse.
 */
#include "chrome/browser/profiles/profile_manager.h"

#include <utility>

#include "base/check.h"
#include "base/files/file_util.h"
#include "base/logging.h"
#include "chrome/browser/browser_process.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/profiles/profile_impl.h"
#include "chrome/common/pref_names.h"
#include "components/prefs/pref_service.h"
#include "extensions/browser/extension_system.h"

namespace {

// The directory of the profile used when no other was used last.
constexpr char kInitialProfile[] = "Default";
// The profile picker's profile, which never opens a browser.
constexpr char kSystemProfileDir[] = "System Profile";

}  // namespace

ProfileManager::ProfileManager(const base::FilePath& user_data_dir)
    : user_data_dir_(user_data_dir) {}

ProfileManager::~ProfileManager() {
  // Set before `profiles_` is emptied: an ending profile's directory is no longer found there, and
  // without this flag GetProfile() would load it again.
  destroying_ = true;
  // Moved out first: profiles ending now must not be found by code that asks
  // the manager.
  std::vector<std::unique_ptr<Profile>> profiles = std::move(profiles_);
  // Removed one by one from the back, so that the profile added last ends first; destroying the
  // vector as a whole would not promise an order.
  while (!profiles.empty()) {
    profiles.pop_back();
  }
}

// static
Profile* ProfileManager::GetLastUsedProfile() {
  ProfileManager* profile_manager =
      g_browser_process ? g_browser_process->profile_manager() : nullptr;
  if (!profile_manager) {
    return nullptr;
  }
  // May load the profile from disk and build its services, and returns null if that is refused.
  // GetLastUsedProfileIfLoaded() has no such side effect.
  return profile_manager->GetProfile(profile_manager->GetLastUsedProfileDir());
}

// static
Profile* ProfileManager::GetLastUsedProfileIfLoaded() {
  ProfileManager* profile_manager =
      g_browser_process ? g_browser_process->profile_manager() : nullptr;
  if (!profile_manager) {
    return nullptr;
  }
  return profile_manager->GetProfileByPath(
      profile_manager->GetLastUsedProfileDir());
}

// static
base::FilePath ProfileManager::GetLastUsedProfileBaseName() {
  PrefService* local_state =
      g_browser_process ? g_browser_process->local_state() : nullptr;
  // FindPreference() returns null for an unregistered preference, which must not be read with
  // GetFilePath().
  if (!local_state || !local_state->FindPreference(prefs::kProfileLastUsed)) {
    return base::FilePath(kInitialProfile);
  }
  const base::FilePath last_used =
      local_state->GetFilePath(prefs::kProfileLastUsed);
  if (last_used.empty()) {
    return base::FilePath(kInitialProfile);
  }
  const std::string& name = last_used.value();
  // The name is appended to the user data directory, so it must be a single component. "Profile 1"
  // equals its own base name and passes; "a/b" has the base name "b" and fails. "." and ".." equal
  // their own base names, hence the separate tests.
  const bool plain_base_name =
      last_used.BaseName() == last_used && name != "." && name != ".." &&
      !last_used.ReferencesParent() && name.find('/') == std::string::npos;
  if (!plain_base_name || name == kSystemProfileDir) {
    LOG(WARNING) << "Ignoring the last used profile \"" << name
                 << "\": not a profile directory of the user data directory";
    return base::FilePath(kInitialProfile);
  }
  return last_used;
}

base::FilePath ProfileManager::GetLastUsedProfileDir() {
  return user_data_dir_.Append(GetLastUsedProfileBaseName());
}

// Compares paths as written, without resolving links, so callers must use the form the profile was
// loaded with.
Profile* ProfileManager::GetProfileByPath(const base::FilePath& path) const {
  for (const auto& profile : profiles_) {
    if (profile->GetPath() == path) {
      return profile.get();
    }
  }
  return nullptr;
}

Profile* ProfileManager::GetProfile(const base::FilePath& profile_dir) {
  if (Profile* profile = GetProfileByPath(profile_dir)) {
    return profile;
  }
  // Code that runs while the profiles end must not load a new one.
  if (destroying_) {
    return nullptr;
  }
  if (!IsAllowedProfilePath(profile_dir)) {
    LOG(WARNING) << "Cannot create profile at path " << profile_dir.value();
    return nullptr;
  }
  // CreateProfile() needs an existing directory. This call also succeeds when the directory is
  // already there, so new and known profiles take the same way.
  if (!base::CreateDirectory(profile_dir)) {
    LOG(ERROR) << "Cannot create the profile directory " << profile_dir.value();
    return nullptr;
  }
  std::unique_ptr<ProfileImpl> profile =
      ProfileImpl::CreateProfile(profile_dir);
  // Stays valid after the move below, even if the vector grows, because the vector stores pointers
  // and not the profiles themselves.
  ProfileImpl* raw = profile.get();
  profiles_.push_back(std::move(profile));
  // Services built with the profile can already find it through the manager.
  raw->DoFinalInit();
  // Follows DoFinalInit(), so that the services that come with the profile exist before extensions
  // load.
  DoFinalInitForServices(raw);
  return raw;
}

void ProfileManager::DoFinalInitForServices(Profile* profile) {
  // The component extensions load in every profile that has an extension
  // system.
  if (extensions::ExtensionSystem* extension_system =
          extensions::ExtensionSystem::Get(profile)) {
    extension_system->InitForRegularProfile(/*extensions_enabled=*/true);
  }
}

// Returns a snapshot of unowned pointers in the order of adding; profiles loaded later do not
// appear in it.
std::vector<Profile*> ProfileManager::GetLoadedProfiles() const {
  std::vector<Profile*> result;
  result.reserve(profiles_.size());
  for (const auto& profile : profiles_) {
    result.push_back(profile.get());
  }
  return result;
}

void ProfileManager::RegisterTestingProfile(std::unique_ptr<Profile> profile) {
  CHECK(profile);
  // Lookup returns the first match, so a second profile with the same path could not be reached by
  // it.
  CHECK(!GetProfileByPath(profile->GetPath()))
      << "A profile is already loaded from " << profile->GetPath().value();
  profiles_.push_back(std::move(profile));
}

bool ProfileManager::IsAllowedProfilePath(const base::FilePath& path) const {
  // Only direct children of the user data directory qualify. If that is "/data", then
  // "/data/Profile 1" passes, while "/data/x/Profile 1" has the parent "/data/x" and fails.
  const std::string name = path.BaseName().value();
  return path.DirName() == user_data_dir_ && !name.empty() && name != "." &&
         name != ".." && !path.ReferencesParent();
}
