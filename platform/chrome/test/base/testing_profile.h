// Mirrors the platform's TestingProfile: a profile for unit tests, in a
// temporary directory unless a path is given, with in-memory testing
// preferences (profile preferences registered) unless a PrefService is given.
// Its keyed services are built and ended through the
// BrowserContextDependencyManager as a testing context: factories that are null
// while testing build nothing, testing factories given to the builder replace
// the build. Guest, system and off-the-record testing profiles are built
// through the Builder; an off-the-record profile is owned by its original and
// shares its directory and preferences. Destruction follows the platform's
// order: shutdown announced, off-the-record profiles destroyed, then this
// profile's services shut down (dependents first) and destroyed. Left out: the
// platform's many optional per-test services.
#ifndef CHROME_TEST_BASE_TESTING_PROFILE_H_
#define CHROME_TEST_BASE_TESTING_PROFILE_H_

#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "base/files/file_path.h"
#include "base/files/scoped_temp_dir.h"
#include "chrome/browser/profiles/profile.h"
#include "components/keyed_service/content/browser_context_keyed_service_factory.h"

class PrefService;

namespace sync_preferences {
class TestingPrefServiceSyncable;
}

class TestingProfile : public Profile {
 public:
  using TestingFactories =
      std::vector<std::pair<BrowserContextKeyedServiceFactory*,
                            BrowserContextKeyedServiceFactory::TestingFactory>>;

  class Builder {
   public:
    Builder();
    Builder(const Builder&) = delete;
    Builder& operator=(const Builder&) = delete;
    ~Builder();

    Builder& SetPath(const base::FilePath& path);
    Builder& SetPrefService(std::unique_ptr<PrefService> prefs);
    Builder& SetGuestSession();
    Builder& SetIsSystemProfile();
    Builder& AddTestingFactory(
        BrowserContextKeyedServiceFactory* service_factory,
        BrowserContextKeyedServiceFactory::TestingFactory testing_factory);

    std::unique_ptr<TestingProfile> Build();
    // The off-the-record profile `otr_profile_id` of `original_profile`, which
    // owns it.
    TestingProfile* BuildOffTheRecord(TestingProfile* original_profile,
                                      const OTRProfileID& otr_profile_id);
    TestingProfile* BuildIncognito(TestingProfile* original_profile);

   private:
    base::FilePath path_;
    std::unique_ptr<PrefService> prefs_;
    bool guest_session_ = false;
    bool system_profile_ = false;
    TestingFactories testing_factories_;
  };

  // A regular profile in a new temporary directory.
  TestingProfile();
  TestingProfile(const TestingProfile&) = delete;
  TestingProfile& operator=(const TestingProfile&) = delete;
  ~TestingProfile() override;

  // The testing preferences; null when the builder was given a PrefService.
  sync_preferences::TestingPrefServiceSyncable* GetTestingPrefService();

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
  // An original profile.
  TestingProfile(const base::FilePath& path,
                 std::unique_ptr<PrefService> prefs,
                 bool guest_session,
                 bool system_profile,
                 TestingFactories testing_factories);
  // An off-the-record profile of `original_profile`; Init() follows once the
  // original owns it.
  TestingProfile(TestingProfile* original_profile,
                 const OTRProfileID& otr_profile_id);

  void Init(TestingFactories testing_factories);
  TestingProfile* AddOffTheRecordProfile(
      std::unique_ptr<TestingProfile> otr_profile);

  base::ScopedTempDir temp_dir_;
  base::FilePath path_;
  TestingProfile* const original_profile_ = nullptr;
  const bool guest_session_ = false;
  const bool system_profile_ = false;
  std::unique_ptr<PrefService> prefs_;
  sync_preferences::TestingPrefServiceSyncable* testing_prefs_ = nullptr;
  std::map<OTRProfileID, std::unique_ptr<TestingProfile>> otr_profiles_;
};

#endif  // CHROME_TEST_BASE_TESTING_PROFILE_H_
