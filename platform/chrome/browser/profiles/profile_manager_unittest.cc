/*
 * Checks which directories the profile manager loads, how preferences reach the disk, how the last
 * used profile is resolved and in what order profiles and their services end. The fixture creates
 * the global testing process first and the manager on top of it; tests use that manager and the
 * static lookups that go through the process. Recording services write to a log local to the test
 * body, so their profiles must end before the body returns.
 */
#include "chrome/browser/profiles/profile_manager.h"

#include <memory>
#include <string>
#include <vector>

#include "base/files/file_path.h"
#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/profiles/profile_keyed_service_factory.h"
#include "chrome/common/pref_names.h"
#include "chrome/test/base/scoped_testing_local_state.h"
#include "chrome/test/base/testing_browser_process.h"
#include "chrome/test/base/testing_profile.h"
#include "chrome/test/base/testing_profile_manager.h"
#include "components/keyed_service/core/keyed_service.h"
#include "components/pref_registry/pref_registry_syncable.h"
#include "components/prefs/pref_service.h"
#include "content/public/test/browser_task_environment.h"
#include "gmock/gmock.h"
#include "gtest/gtest.h"

namespace {

using ::testing::ElementsAre;

// Members are destroyed in reverse order of declaration, so the task environment outlives the
// profile manager and whatever that tears down.
class ProfileManagerTest : public ::testing::Test {
 protected:
  // The process instance must exist first, because the manager is built on the pointer GetGlobal()
  // returns.
  void SetUp() override {
    TestingBrowserProcess::CreateInstance();
    profile_manager_ = std::make_unique<TestingProfileManager>(
        TestingBrowserProcess::GetGlobal());
    ASSERT_TRUE(profile_manager_->SetUp());
  }

  // Reverses SetUp(): the manager goes before the process it was given. Where a test has already
  // reset profile_manager_, the reset does nothing.
  void TearDown() override {
    profile_manager_.reset();
    TestingBrowserProcess::DeleteInstance();
  }

  ProfileManager* manager() { return profile_manager_->profile_manager(); }
  base::FilePath ProfileDir(const std::string& name) {
    return profile_manager_->profiles_dir().AppendASCII(name);
  }
  PrefService* local_state() { return profile_manager_->local_state()->Get(); }

  content::BrowserTaskEnvironment task_environment_{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  std::unique_ptr<TestingProfileManager> profile_manager_;
};

// Compares the lookup before and after a load: first null with no folder left behind, then the
// very pointer GetProfile() returned. A second GetProfile() must return it too, so the list stays
// at one entry.
TEST_F(ProfileManagerTest, GetProfileByPathNeverLoads) {
  const base::FilePath dir = ProfileDir("Default");
  EXPECT_EQ(manager()->GetProfileByPath(dir), nullptr);
  EXPECT_FALSE(base::PathExists(dir));
  EXPECT_TRUE(manager()->GetLoadedProfiles().empty());

  Profile* profile = manager()->GetProfile(dir);
  ASSERT_TRUE(profile);
  EXPECT_EQ(manager()->GetProfileByPath(dir), profile);
  EXPECT_EQ(manager()->GetProfile(dir), profile);
  EXPECT_EQ(manager()->GetLoadedProfiles(), std::vector<Profile*>{profile});
  EXPECT_TRUE(profile->IsRegularProfile());
  EXPECT_EQ(profile->GetBaseName(), base::FilePath("Default"));
  // The folder and its preference file exist as soon as the profile is loaded.
  EXPECT_TRUE(base::DirectoryExists(dir));
  EXPECT_TRUE(base::PathExists(dir.Append("Preferences")));
}

TEST_F(ProfileManagerTest, LoadsOnlyDirectoriesOfTheUserDataDirectory) {
  base::ScopedTempDir elsewhere;
  ASSERT_TRUE(elsewhere.CreateUniqueTempDir());
  EXPECT_EQ(manager()->GetProfile(elsewhere.GetPath().Append("Default")),
            nullptr);
  EXPECT_EQ(manager()->GetProfile(ProfileDir("Default").Append("nested")),
            nullptr);
  // FilePath splits paths as text, so this one's DirName() is the user data directory itself;
  // comparing parents alone would accept it.
  EXPECT_EQ(
      manager()->GetProfile(profile_manager_->profiles_dir().Append("..")),
      nullptr);
  EXPECT_TRUE(manager()->GetLoadedProfiles().empty());
}

// A factory whose services keep a profile preference, registered through the
// factory.
class PrefsOwningFactory : public ProfileKeyedServiceFactory {
 public:
  // The dot makes a nested path: the value is stored as "pinned" inside a "test_service"
  // dictionary, as the JSON expected below shows.
  static constexpr char kPinned[] = "test_service.pinned";

  PrefsOwningFactory() : ProfileKeyedServiceFactory("PrefsOwningFactory") {}

 private:
  std::unique_ptr<KeyedService> BuildServiceInstanceForBrowserContext(
      content::BrowserContext* /*context*/) const override {
    return nullptr;
  }
  void RegisterProfilePrefs(
      user_prefs::PrefRegistrySyncable* registry) override {
    registry->RegisterListPref(kPinned);
  }
};

// The factory is created before the profile is loaded, so that its list preference is registered
// by the time the profile's preferences are read.
TEST_F(ProfileManagerTest,
       ProfilePreferencesPersistAndACorruptFileIsKeptAside) {
  PrefsOwningFactory factory;
  const base::FilePath dir = ProfileDir("Work");
  ASSERT_TRUE(base::CreateDirectory(dir));
  ASSERT_TRUE(
      base::WriteFile(dir.Append("Preferences"), "{\"test_service\": "));
  Profile* profile = manager()->GetProfile(dir);
  ASSERT_TRUE(profile);
  EXPECT_TRUE(
      profile->GetPrefs()->GetList(PrefsOwningFactory::kPinned).empty());
  std::string kept;
  ASSERT_TRUE(base::ReadFileToString(dir.Append("Preferences.bad"), &kept));
  EXPECT_EQ(kept, "{\"test_service\": ");

  base::Value::List pinned;
  pinned.Append("abc");
  profile->GetPrefs()->SetList(PrefsOwningFactory::kPinned, std::move(pinned));
  // Destroying the manager ends the profile, whose preferences are written.
  TestingBrowserProcess::GetGlobal()->SetProfileManager(nullptr);
  std::string written;
  ASSERT_TRUE(base::ReadFileToString(dir.Append("Preferences"), &written));
  EXPECT_EQ(written, R"({"test_service":{"pinned":["abc"]}})");
}

// Each round overwrites the same preference, so the cases are independent. Plain names pass
// unchanged, spaces included; separators, dot names and absolute paths give "Default". "System
// Profile" is a plain name too, but a refused one.
TEST_F(ProfileManagerTest, LastUsedProfileComesFromLocalState) {
  struct Case {
    const char* stored;
    const char* expected;
  };
  const Case kCases[] = {
      {"", "Default"},
      {"Work", "Work"},
      {"Profile 2", "Profile 2"},
      {"../outside", "Default"},
      {"a/b", "Default"},
      {"..", "Default"},
      {".", "Default"},
      {"/abs", "Default"},
      {"System Profile", "Default"},
  };
  for (const Case& test_case : kCases) {
    SCOPED_TRACE(test_case.stored);
    local_state()->SetString(prefs::kProfileLastUsed, test_case.stored);
    EXPECT_EQ(ProfileManager::GetLastUsedProfileBaseName(),
              base::FilePath(test_case.expected));
    EXPECT_EQ(manager()->GetLastUsedProfileDir(),
              ProfileDir(test_case.expected));
  }
}

// "Work" is already loaded, so both lookups find it. "Other" is only named in local state: the
// first lookup gives null and creates no folder, until GetLastUsedProfile() has loaded it.
TEST_F(ProfileManagerTest, LastUsedProfileIfLoadedNeverLoads) {
  TestingProfile* work = profile_manager_->CreateTestingProfile("Work");
  local_state()->SetString(prefs::kProfileLastUsed, "Work");
  EXPECT_EQ(ProfileManager::GetLastUsedProfileIfLoaded(), work);
  EXPECT_EQ(ProfileManager::GetLastUsedProfile(), work);

  local_state()->SetString(prefs::kProfileLastUsed, "Other");
  EXPECT_EQ(ProfileManager::GetLastUsedProfileIfLoaded(), nullptr);
  EXPECT_FALSE(base::PathExists(ProfileDir("Other")));
  Profile* other = ProfileManager::GetLastUsedProfile();
  ASSERT_TRUE(other);
  EXPECT_EQ(other->GetPath(), ProfileDir("Other"));
  EXPECT_EQ(ProfileManager::GetLastUsedProfileIfLoaded(), other);

  // No manager (early or late in the process): no profile.
  TestingBrowserProcess::GetGlobal()->SetProfileManager(nullptr);
  EXPECT_EQ(ProfileManager::GetLastUsedProfileIfLoaded(), nullptr);
  EXPECT_EQ(ProfileManager::GetLastUsedProfile(), nullptr);
}

using Log = std::vector<std::string>;

// Logs its shutdown and destruction, noting whether the profile had begun to shut down. Neither
// pointer is owned: the profile must be alive at Shutdown(), while the destructor touches only the
// log.
class RecordingService : public KeyedService {
 public:
  RecordingService(std::string name, Profile* profile, Log* log)
      : name_(std::move(name)), profile_(profile), log_(log) {}
  ~RecordingService() override { log_->push_back("destroy " + name_); }

  void Shutdown() override {
    log_->push_back(
        "shutdown " + name_ +
        (profile_->ShutdownStarted() ? " (shutdown started)" : " (too early)"));
  }

 private:
  const std::string name_;
  Profile* const profile_;
  Log* const log_;
};

// Gives the off-the-record profile a service of its own; under the builder's default of
// kOriginalOnly it would get none and the ASSERTs on it would fail. DependsOn is made public so
// that tests can link two factories.
class RecordingFactory : public ProfileKeyedServiceFactory {
 public:
  RecordingFactory(const char* name, Log* log)
      : ProfileKeyedServiceFactory(
            name,
            ProfileSelections::Builder()
                .WithRegular(ProfileSelection::kOwnInstance)
                .Build()),
        log_(log) {}

  KeyedService* Get(Profile* profile) {
    return GetServiceForBrowserContext(profile, true);
  }
  using ProfileKeyedServiceFactory::DependsOn;

 private:
  // The suffix tells the two profiles apart in the log: "Base" for the original, "Base/otr" for
  // the off-the-record one.
  std::unique_ptr<KeyedService> BuildServiceInstanceForBrowserContext(
      content::BrowserContext* context) const override {
    Profile* profile = Profile::FromBrowserContext(context);
    return std::make_unique<RecordingService>(
        std::string(name()) + (profile->IsOffTheRecord() ? "/otr" : ""),
        profile, log_);
  }

  Log* const log_;
};

// The expected order holds three rules: the off-the-record profile ends completely before its
// original; within a profile, all services shut down before any is destroyed; and in both passes
// the dependent precedes the service it depends on.
TEST_F(ProfileManagerTest,
       DestroyingAProfileEndsItsOffTheRecordProfileAndServicesInOrder) {
  Log log;
  RecordingFactory dependent("Dependent", &log);
  RecordingFactory base_service("Base", &log);
  dependent.DependsOn(&base_service);

  Profile* profile = manager()->GetProfile(ProfileDir("Default"));
  ASSERT_TRUE(profile);
  // The profile's configuration refuses its incognito profile; any other
  // off-the-record profile ends the same way.
  Profile* incognito = profile->GetOffTheRecordProfile(
      Profile::OTRProfileID::CreateUniqueForTesting(),
      /*create_if_needed=*/true);
  ASSERT_TRUE(incognito);
  ASSERT_TRUE(dependent.Get(profile));
  ASSERT_TRUE(dependent.Get(incognito));
  ASSERT_TRUE(base_service.Get(profile));
  ASSERT_TRUE(base_service.Get(incognito));
  EXPECT_FALSE(profile->ShutdownStarted());

  // Done here and not left to TearDown(), because the log and the factories are locals that would
  // be gone by then.
  profile_manager_.reset();
  EXPECT_THAT(log, ElementsAre("shutdown Dependent/otr (shutdown started)",
                               "shutdown Base/otr (shutdown started)",
                               "destroy Dependent/otr", "destroy Base/otr",
                               "shutdown Dependent (shutdown started)",
                               "shutdown Base (shutdown started)",
                               "destroy Dependent", "destroy Base"));
}

// The inner scope ends the profile, and its incognito profile with it, before the log is read.
// Only Base was requested for the incognito profile, so no "Dependent/otr" entry appears.
TEST_F(ProfileManagerTest, TestingProfileEndsLikeAProfile) {
  Log log;
  RecordingFactory dependent("Dependent", &log);
  RecordingFactory base_service("Base", &log);
  dependent.DependsOn(&base_service);
  {
    TestingProfile profile;
    TestingProfile* incognito =
        TestingProfile::Builder().BuildIncognito(&profile);
    ASSERT_TRUE(base_service.Get(incognito));
    ASSERT_TRUE(dependent.Get(&profile));
    ASSERT_TRUE(base_service.Get(&profile));
  }
  EXPECT_THAT(log, ElementsAre("shutdown Base/otr (shutdown started)",
                               "destroy Base/otr",
                               "shutdown Dependent (shutdown started)",
                               "shutdown Base (shutdown started)",
                               "destroy Dependent", "destroy Base"));
}

}  // namespace
