/*
 * Checks how a selection rule maps a profile to the one whose service answers for it, and how
 * off-the-record profiles relate to their original. The test service records the profile it was
 * built for, which makes the factory's choice visible; the table test turns seven such answers
 * into one string. Each test declares its BrowserTaskEnvironment first, so that it outlives the
 * profiles and factories that follow.
 */
#include "chrome/browser/profiles/profile_keyed_service_factory.h"

#include <memory>
#include <string>

#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/profiles/profile_selections.h"
#include "chrome/test/base/testing_profile.h"
#include "components/keyed_service/core/keyed_service.h"
#include "content/public/test/browser_task_environment.h"
#include "gtest/gtest.h"

namespace {

// Holds the profile that the rule selected, which need not be the one that was asked about.
class ProfileService : public KeyedService {
 public:
  explicit ProfileService(Profile* profile) : profile(profile) {}
  Profile* const profile;
};

// Makes the base's two protected constructors usable here: one takes explicit selections, the
// other leaves the default rule in force.
class SelectingFactory : public ProfileKeyedServiceFactory {
 public:
  explicit SelectingFactory(const ProfileSelections& selections)
      : ProfileKeyedServiceFactory("SelectingFactory", selections) {}
  SelectingFactory() : ProfileKeyedServiceFactory("DefaultSelectingFactory") {}

  // The profile whose service answers for `profile`, or null when none does.
  Profile* ServedProfile(Profile* profile) {
    // The `true` asks for a missing service to be created, so null means that the rule selected no
    // profile, not that nothing was built yet. The cast holds because this factory builds only
    // ProfileService objects.
    auto* service = static_cast<ProfileService*>(
        GetServiceForBrowserContext(profile, true));
    return service ? service->profile : nullptr;
  }

 private:
  // `context` is already the outcome of the selection. For an incognito profile redirected to its
  // original it is the original, which ServedProfile() then reports.
  std::unique_ptr<KeyedService> BuildServiceInstanceForBrowserContext(
      content::BrowserContext* context) const override {
    return std::make_unique<ProfileService>(
        Profile::FromBrowserContext(context));
  }
};

// One letter per profile kind, in the order regular, incognito, other
// off-the-record, guest, guest off-the-record, system, system off-the-record:
// 'S' the profile's own service, 'O' its original's,
// '-' none.
struct SelectionCase {
  const char* name;
  ProfileSelections selections;
  const char* expected;
};

TEST(ProfileKeyedServiceFactoryTest, SelectionsChooseTheServedProfile) {
  content::BrowserTaskEnvironment task_environment;
  using Builder = ProfileSelections::Builder;
  // In "redirected", the regular profile answers for itself and its two off-the-record profiles,
  // which gives "SOO"; guest and system keep the builder's default and add "----". In "guest off
  // the record", the untouched regular rule gives "S--", the guest pair "-S" and the system pair
  // "--".
  const SelectionCase kCases[] = {
      {"default", Builder().Build(), "S------"},
      {"regular profile", ProfileSelections::BuildForRegularProfile(),
       "S------"},
      {"no profiles", ProfileSelections::BuildNoProfilesSelected(), "-------"},
      {"own instance",
       Builder().WithRegular(ProfileSelection::kOwnInstance).Build(),
       "SSS----"},
      {"redirected",
       Builder().WithRegular(ProfileSelection::kRedirectedToOriginal).Build(),
       "SOO----"},
      {"off the record only",
       Builder().WithRegular(ProfileSelection::kOffTheRecordOnly).Build(),
       "-SS----"},
      {"guest off the record",
       Builder().WithGuest(ProfileSelection::kOffTheRecordOnly).Build(),
       "S---S--"},
      {"system original",
       Builder().WithSystem(ProfileSelection::kOriginalOnly).Build(),
       "S----S-"},
      {"guest redirected, regular none",
       Builder()
           .WithRegular(ProfileSelection::kNone)
           .WithGuest(ProfileSelection::kRedirectedToOriginal)
           .Build(),
       "---SO--"},
  };
  for (const SelectionCase& test_case : kCases) {
    SCOPED_TRACE(test_case.name);
    // Declared before the profiles, so it is destroyed after them and is still alive when their
    // services end.
    SelectingFactory factory(test_case.selections);
    std::unique_ptr<TestingProfile> regular = TestingProfile::Builder().Build();
    std::unique_ptr<TestingProfile> guest =
        TestingProfile::Builder().SetGuestSession().Build();
    std::unique_ptr<TestingProfile> system =
        TestingProfile::Builder().SetIsSystemProfile().Build();
    // The order must match the letter positions in `expected`: three profiles of the regular
    // family, then two each for guest and system.
    Profile* profiles[] = {
        regular.get(),
        regular->GetPrimaryOTRProfile(/*create_if_needed=*/true),
        regular->GetOffTheRecordProfile(
            Profile::OTRProfileID::CreateUniqueForTesting(), true),
        guest.get(),
        guest->GetPrimaryOTRProfile(true),
        system.get(),
        system->GetPrimaryOTRProfile(true),
    };
    std::string served;
    for (Profile* profile : profiles) {
      Profile* answer = factory.ServedProfile(profile);
      // The profile itself is compared first, because an original profile is also its own original
      // and would otherwise count as 'O'. A '?' stands for an unrelated profile and occurs in no
      // expected string, so it fails the case.
      served += !answer                                   ? '-'
                : answer == profile                       ? 'S'
                : answer == profile->GetOriginalProfile() ? 'O'
                                                          : '?';
    }
    EXPECT_EQ(served, test_case.expected);
  }
}

TEST(ProfileKeyedServiceFactoryTest,
     DefaultFactoryServesOnlyRegularOriginalProfiles) {
  content::BrowserTaskEnvironment task_environment;
  // Passes no selections, so this covers the base constructor's own default rather than a rule
  // built by the test.
  SelectingFactory factory;
  TestingProfile profile;
  EXPECT_EQ(factory.ServedProfile(&profile), &profile);
  EXPECT_EQ(factory.ServedProfile(profile.GetPrimaryOTRProfile(true)), nullptr);
}

TEST(ProfileTest, OffTheRecordProfilesBelongToTheirOriginal) {
  content::BrowserTaskEnvironment task_environment;
  TestingProfile profile;
  EXPECT_TRUE(profile.IsRegularProfile());
  EXPECT_FALSE(profile.HasPrimaryOTRProfile());
  EXPECT_EQ(profile.GetPrimaryOTRProfile(/*create_if_needed=*/false), nullptr);

  Profile* incognito = profile.GetPrimaryOTRProfile(/*create_if_needed=*/true);
  ASSERT_TRUE(incognito);
  EXPECT_EQ(Profile::OTRProfileID::PrimaryID().ToString(),
            "profile::primary_otr");
  EXPECT_EQ(incognito->GetOTRProfileID(), Profile::OTRProfileID::PrimaryID());
  EXPECT_TRUE(incognito->IsOffTheRecord());
  EXPECT_TRUE(incognito->IsIncognitoProfile());
  EXPECT_FALSE(incognito->IsRegularProfile());
  EXPECT_EQ(incognito->GetOriginalProfile(), &profile);
  EXPECT_EQ(incognito->GetPath(), profile.GetPath());
  // Compared by pointer: both profiles hand out the very same PrefService, not equal copies.
  EXPECT_EQ(incognito->GetPrefs(), profile.GetPrefs());
  // Asking again with `create_if_needed` set returns the existing profile instead of replacing it.
  EXPECT_EQ(profile.GetPrimaryOTRProfile(true), incognito);
  EXPECT_TRUE(profile.HasPrimaryOTRProfile());

  // A unique identifier adds a second off-the-record profile beside incognito. Lacking the primary
  // identifier, it does not count as incognito although it is off the record.
  Profile* other = profile.GetOffTheRecordProfile(
      Profile::OTRProfileID::CreateUniqueForTesting(),
      /*create_if_needed=*/true);
  EXPECT_NE(other, incognito);
  EXPECT_FALSE(other->IsPrimaryOTRProfile());
  EXPECT_FALSE(other->IsIncognitoProfile());
  EXPECT_NE(other->GetOTRProfileID().ToString(), "profile::primary_otr");
}

}  // namespace
