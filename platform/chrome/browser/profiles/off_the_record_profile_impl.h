// Mirrors the platform's OffTheRecordProfileImpl: an off-the-record profile of
// an original profile. It answers its original's directory and, unlike the
// platform (which layers an in-memory overlay over the original's preferences),
// its original's PrefService. Its keyed services are built and ended through
// the BrowserContextDependencyManager like any profile's; its original owns it
// and destroys it before its own services end.
#ifndef CHROME_BROWSER_PROFILES_OFF_THE_RECORD_PROFILE_IMPL_H_
#define CHROME_BROWSER_PROFILES_OFF_THE_RECORD_PROFILE_IMPL_H_

#include "chrome/browser/profiles/profile.h"

class OffTheRecordProfileImpl : public Profile {
 public:
  OffTheRecordProfileImpl(Profile* real_profile,
                          const OTRProfileID& otr_profile_id);
  OffTheRecordProfileImpl(const OffTheRecordProfileImpl&) = delete;
  OffTheRecordProfileImpl& operator=(const OffTheRecordProfileImpl&) = delete;
  ~OffTheRecordProfileImpl() override;

  // Builds the services that come with the profile; called once the profile is
  // owned.
  void Init();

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
  Profile* const profile_;
};

#endif  // CHROME_BROWSER_PROFILES_OFF_THE_RECORD_PROFILE_IMPL_H_
