// Mirrors the platform's ProfileImpl: a regular profile loaded from its
// directory, with its preferences in "<profile dir>/Preferences" (registered by
// chrome::RegisterProfilePrefs) and its off-the-record profiles. Destruction,
// as on the platform: the shutdown is announced (ShutdownStarted() becomes
// true), the off-the-record profiles are destroyed with their services, then
// this profile's keyed services are shut down and destroyed (dependents first),
// then the preferences are written and released. The profile's kind follows
// its folder, as the platform names them: "Guest Profile" is the guest profile
// (which browses in its off-the-record profile and may create no other),
// "System Profile" the system profile, any other folder a regular profile.
// Its preferences have a managed layer (policy_pref_store()) in place of the
// platform's policy service. Left out: asynchronous creation and the
// profile's delegate.
#ifndef CHROME_BROWSER_PROFILES_PROFILE_IMPL_H_
#define CHROME_BROWSER_PROFILES_PROFILE_IMPL_H_

#include <map>
#include <memory>

#include "base/files/file_path.h"
#include "base/memory/scoped_refptr.h"
#include "chrome/browser/profiles/profile.h"

class OffTheRecordProfileImpl;
class PrefService;
class ValueMapPrefStore;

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

  // The managed layer of the profile's preferences: what the platform's policy
  // service imposes, set here by whoever stands in for the policies.
  ValueMapPrefStore* policy_pref_store() const { return policy_prefs_.get(); }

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
  ProfileImpl(const base::FilePath& path,
              scoped_refptr<ValueMapPrefStore> policy_prefs,
              std::unique_ptr<PrefService> prefs);

  const base::FilePath path_;
  const scoped_refptr<ValueMapPrefStore> policy_prefs_;
  std::unique_ptr<PrefService> prefs_;
  std::map<OTRProfileID, std::unique_ptr<OffTheRecordProfileImpl>>
      otr_profiles_;
};

#endif  // CHROME_BROWSER_PROFILES_PROFILE_IMPL_H_
