// Mirrors the platform's ProfileImpl: a regular profile loaded from its
// directory, with its preferences in "<profile dir>/Preferences" (registered by
// chrome::RegisterProfilePrefs) and its off-the-record profiles. Destruction,
// as on the platform: the shutdown is announced (ShutdownStarted() becomes
// true), the off-the-record profiles are destroyed with their services, then
// this profile's keyed services are shut down and destroyed (dependents first),
// then the preferences are written and released. Left out: asynchronous
// creation, the profile's delegate and the guest and system profiles, which
// only TestingProfile builds here.
#ifndef CHROME_BROWSER_PROFILES_PROFILE_IMPL_H_
#define CHROME_BROWSER_PROFILES_PROFILE_IMPL_H_

#include <map>
#include <memory>

#include "base/files/file_path.h"
#include "chrome/browser/profiles/profile.h"

class OffTheRecordProfileImpl;
class PrefService;

class ProfileImpl : public Profile {
 public:
  // Reads (or starts) the profile's preferences in `path`, which must exist.
  // The keyed services that come with the profile are built by DoFinalInit(),
  // once the profile is owned and reachable.
  static std::unique_ptr<ProfileImpl> CreateProfile(const base::FilePath& path);

  ProfileImpl(const ProfileImpl&) = delete;
  ProfileImpl& operator=(const ProfileImpl&) = delete;
  ~ProfileImpl() override;

  void DoFinalInit();

  // content::BrowserContext:
  base::FilePath GetPath() const override;

  // Profile:
  PrefService* GetPrefs() override;
  const PrefService* GetPrefs() const override;
  Profile* GetOriginalProfile() override;
  const Profile* GetOriginalProfile() const override;
  Profile* GetOffTheRecordProfile(const OTRProfileID& otr_profile_id,
                                  bool create_if_needed) override;
  bool HasOffTheRecordProfile(const OTRProfileID& otr_profile_id) override;
  bool IsGuestSession() const override;
  bool IsSystemProfile() const override;

 private:
  ProfileImpl(const base::FilePath& path, std::unique_ptr<PrefService> prefs);

  const base::FilePath path_;
  std::unique_ptr<PrefService> prefs_;
  std::map<OTRProfileID, std::unique_ptr<OffTheRecordProfileImpl>>
      otr_profiles_;
};

#endif  // CHROME_BROWSER_PROFILES_PROFILE_IMPL_H_
