/*
 * Decides which profile's service a keyed factory hands out for a given profile. A builder sets
 * one rule per kind of profile, starting from the class defaults; ApplyProfileSelection() then
 * takes the rule for the profile's kind and turns it into a profile or null.
 */
#include "chrome/browser/profiles/profile_selections.h"

#include "chrome/browser/profiles/profile.h"

// Plain new is used because the default constructor is private: this nested class may call it,
// std::make_unique could not.
ProfileSelections::Builder::Builder() : selections_(new ProfileSelections()) {}

ProfileSelections::Builder::~Builder() = default;

ProfileSelections::Builder& ProfileSelections::Builder::WithRegular(
    ProfileSelection selection) {
  selections_->regular_profile_selection_ = selection;
  return *this;
}

ProfileSelections::Builder& ProfileSelections::Builder::WithGuest(
    ProfileSelection selection) {
  selections_->guest_profile_selection_ = selection;
  return *this;
}

ProfileSelections::Builder& ProfileSelections::Builder::WithSystem(
    ProfileSelection selection) {
  selections_->system_profile_selection_ = selection;
  return *this;
}

// Returns a copy, so the builder can be changed and used again without touching earlier results.
ProfileSelections ProfileSelections::Builder::Build() {
  return *selections_;
}

ProfileSelections::ProfileSelections() = default;

ProfileSelections::ProfileSelections(const ProfileSelections&) = default;

ProfileSelections& ProfileSelections::operator=(const ProfileSelections&) =
    default;

ProfileSelections::~ProfileSelections() = default;

// static
ProfileSelections ProfileSelections::BuildForRegularProfile() {
  return Builder()
      .WithRegular(ProfileSelection::kOriginalOnly)
      .WithGuest(ProfileSelection::kNone)
      .WithSystem(ProfileSelection::kNone)
      .Build();
}

// static
ProfileSelections ProfileSelections::BuildNoProfilesSelected() {
  return Builder()
      .WithRegular(ProfileSelection::kNone)
      .WithGuest(ProfileSelection::kNone)
      .WithSystem(ProfileSelection::kNone)
      .Build();
}

Profile* ProfileSelections::ApplyProfileSelection(Profile* profile) const {
  if (!profile) {
    return nullptr;
  }
  switch (GetProfileSelection(profile)) {
    case ProfileSelection::kNone:
      return nullptr;
    case ProfileSelection::kOriginalOnly:
      return profile->IsOffTheRecord() ? nullptr : profile;
    case ProfileSelection::kOwnInstance:
      return profile;
    case ProfileSelection::kRedirectedToOriginal:
      return profile->GetOriginalProfile();
    case ProfileSelection::kOffTheRecordOnly:
      return profile->IsOffTheRecord() ? profile : nullptr;
  }
  // Reached only for a value outside the enumerators.
  return nullptr;
}

// The profile must not be null; ApplyProfileSelection() checks that first. System is tested before
// guest, and whatever is neither falls to the regular rule.
ProfileSelection ProfileSelections::GetProfileSelection(
    const Profile* profile) const {
  if (profile->IsSystemProfile()) {
    return system_profile_selection_;
  }
  if (profile->IsGuestSession()) {
    return guest_profile_selection_;
  }
  return regular_profile_selection_;
}
