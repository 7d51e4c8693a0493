// Mirrors the platform's ProfileSelections: which profile's service a
// profile-keyed factory gives to a profile, chosen per kind of profile
// (regular, guest, system). Each kind maps to a ProfileSelection:
//   kNone                  no service;
//   kOriginalOnly          the original profile gets its own, its
//   off-the-record profiles none; kOwnInstance           every profile,
//   original or off the record, gets its own; kRedirectedToOriginal
//   off-the-record profiles share their original's; kOffTheRecordOnly      only
//   off-the-record profiles get one (their own).
// Off-the-record profiles of a regular profile (incognito or not) follow the
// regular rule. The builder's defaults are kOriginalOnly for regular profiles
// and kNone for guest and system profiles. Left out: the platform's
// ash-internal profiles and its experimental overrides.
#ifndef CHROME_BROWSER_PROFILES_PROFILE_SELECTIONS_H_
#define CHROME_BROWSER_PROFILES_PROFILE_SELECTIONS_H_

#include <memory>

class Profile;

enum class ProfileSelection {
  kNone,
  kOriginalOnly,
  kOwnInstance,
  kRedirectedToOriginal,
  kOffTheRecordOnly,
};

class ProfileSelections {
 public:
  class Builder {
   public:
    Builder();
    Builder(const Builder&) = delete;
    Builder& operator=(const Builder&) = delete;
    ~Builder();

    Builder& WithRegular(ProfileSelection selection);
    Builder& WithGuest(ProfileSelection selection);
    Builder& WithSystem(ProfileSelection selection);
    ProfileSelections Build();

   private:
    std::unique_ptr<ProfileSelections> selections_;
  };

  ProfileSelections(const ProfileSelections&);
  ProfileSelections& operator=(const ProfileSelections&);
  ~ProfileSelections();

  // Regular profiles only, without their off-the-record profiles.
  static ProfileSelections BuildForRegularProfile();
  static ProfileSelections BuildNoProfilesSelected();

  // The profile whose service serves `profile`, or null for none.
  Profile* ApplyProfileSelection(Profile* profile) const;

 private:
  ProfileSelections();

  ProfileSelection GetProfileSelection(const Profile* profile) const;

  ProfileSelection regular_profile_selection_ = ProfileSelection::kOriginalOnly;
  ProfileSelection guest_profile_selection_ = ProfileSelection::kNone;
  ProfileSelection system_profile_selection_ = ProfileSelection::kNone;
};

#endif  // CHROME_BROWSER_PROFILES_PROFILE_SELECTIONS_H_
