/*
 * Implements a Profile for unit tests, either an original one or an off-the-record one that its
 * original owns. The Builder gathers the parts; construction ends in Init(), which installs the
 * testing factories and then creates the services. An off-the-record profile has no preferences,
 * guest flag or system flag of its own and forwards such questions to its original. Destruction
 * goes the other way: off-the-record profiles first, then the services, then the members they
 * relied on.
 */
#include "chrome/test/base/testing_profile.h"

#include "base/check.h"
#include "chrome/browser/prefs/browser_prefs.h"
#include "components/keyed_service/content/browser_context_dependency_manager.h"
#include "components/prefs/pref_service.h"
#include "components/sync_preferences/testing_pref_service_syncable.h"

TestingProfile::Builder::Builder() = default;

TestingProfile::Builder::~Builder() = default;

TestingProfile::Builder& TestingProfile::Builder::SetPath(
    const base::FilePath& path) {
  path_ = path;
  return *this;
}

TestingProfile::Builder& TestingProfile::Builder::SetPrefService(
    std::unique_ptr<PrefService> prefs) {
  prefs_ = std::move(prefs);
  return *this;
}

TestingProfile::Builder& TestingProfile::Builder::SetGuestSession() {
  guest_session_ = true;
  return *this;
}

TestingProfile::Builder& TestingProfile::Builder::SetIsSystemProfile() {
  system_profile_ = true;
  return *this;
}

TestingProfile::Builder& TestingProfile::Builder::AddTestingFactory(
    BrowserContextKeyedServiceFactory* service_factory,
    BrowserContextKeyedServiceFactory::TestingFactory testing_factory) {
  testing_factories_.emplace_back(service_factory, std::move(testing_factory));
  return *this;
}

// The preferences and testing factories are moved out, so a second Build() on the same builder
// would start without them, while the path and the two flags are kept.
std::unique_ptr<TestingProfile> TestingProfile::Builder::Build() {
  return std::unique_ptr<TestingProfile>(
      new TestingProfile(path_, std::move(prefs_), guest_session_,
                         system_profile_, std::move(testing_factories_)));
}

// Uses only the builder's testing factories; a path, preferences or flags set on it have no effect
// here, since those come from the original. The caller gets a plain pointer, valid as long as the
// original keeps the profile.
TestingProfile* TestingProfile::Builder::BuildOffTheRecord(
    TestingProfile* original_profile,
    const OTRProfileID& otr_profile_id) {
  CHECK(original_profile);
  CHECK(!original_profile->IsOffTheRecord());
  // The map would refuse a second profile under the same id and the new one would be destroyed,
  // leaving the returned pointer dangling.
  CHECK(!original_profile->HasOffTheRecordProfile(otr_profile_id));
  TestingProfile* otr_profile =
      original_profile->AddOffTheRecordProfile(std::unique_ptr<TestingProfile>(
          new TestingProfile(original_profile, otr_profile_id)));
  // Built once the original owns it, so that services built with it can find it
  // there.
  otr_profile->Init(std::move(testing_factories_));
  return otr_profile;
}

TestingProfile* TestingProfile::Builder::BuildIncognito(
    TestingProfile* original_profile) {
  return BuildOffTheRecord(original_profile, OTRProfileID::PrimaryID());
}

TestingProfile::TestingProfile()
    : TestingProfile(base::FilePath(),
                     nullptr,
                     false,
                     false,
                     TestingFactories()) {}

TestingProfile::TestingProfile(const base::FilePath& path,
                               std::unique_ptr<PrefService> prefs,
                               bool guest_session,
                               bool system_profile,
                               TestingFactories testing_factories)
    : Profile(nullptr),
      path_(path),
      guest_session_(guest_session),
      system_profile_(system_profile),
      prefs_(std::move(prefs)) {
  // The directory belongs to temp_dir_, so it is deleted together with the profile.
  if (path_.empty()) {
    CHECK(temp_dir_.CreateUniqueTempDir());
    path_ = temp_dir_.GetPath();
  }
  // Preferences are registered before Init(), because services created there may read them at
  // once. Preferences passed in by the caller are used as they are, with nothing registered on
  // them here.
  if (!prefs_) {
    auto testing_prefs =
        std::make_unique<sync_preferences::TestingPrefServiceSyncable>();
    chrome::RegisterProfilePrefs(testing_prefs->registry());
    BrowserContextDependencyManager::GetInstance()
        ->RegisterProfilePrefsForServices(testing_prefs->registry());
    // Keeps the concrete type for GetTestingPrefService() before ownership moves to prefs_, which
    // knows only the base type.
    testing_prefs_ = testing_prefs.get();
    prefs_ = std::move(testing_prefs);
  }
  Init(std::move(testing_factories));
}

// Leaves prefs_ null and does not call Init(); BuildOffTheRecord() does that once the original's
// map holds this profile.
TestingProfile::TestingProfile(TestingProfile* original_profile,
                               const OTRProfileID& otr_profile_id)
    : Profile(&otr_profile_id),
      path_(original_profile->GetPath()),
      original_profile_(original_profile) {}

TestingProfile::~TestingProfile() {
  // Sent first, while the services, preferences and off-the-record profiles still exist for
  // whoever is notified.
  NotifyWillBeDestroyed();
  // Moved out first, so that code running in their destructors finds no
  // half-destroyed map.
  auto otr_profiles = std::move(otr_profiles_);
  // These profiles reach through to this one for their preferences, so they must end before its
  // services and members do.
  otr_profiles.clear();
  // Services may still use the preferences while they shut down; prefs_ is a member and outlives
  // this call.
  BrowserContextDependencyManager::GetInstance()->DestroyBrowserContextServices(
      this);
}

void TestingProfile::Init(TestingFactories testing_factories) {
  BrowserContextDependencyManager* manager =
      BrowserContextDependencyManager::GetInstance();
  // A new profile may sit at the address of one destroyed earlier in the test
  // binary.
  manager->MarkBrowserContextLive(this);
  // The testing factories must be in place before the services are created below, or those
  // services would already have been built without them.
  for (auto& [factory, testing_factory] : testing_factories) {
    factory->SetTestingFactory(this, std::move(testing_factory));
  }
  manager->CreateBrowserContextServicesForTest(this);
}

TestingProfile* TestingProfile::AddOffTheRecordProfile(
    std::unique_ptr<TestingProfile> otr_profile) {
  // Taken before the move below, which leaves otr_profile empty.
  TestingProfile* raw = otr_profile.get();
  otr_profiles_.emplace(otr_profile->GetOTRProfileID(), std::move(otr_profile));
  return raw;
}

sync_preferences::TestingPrefServiceSyncable*
TestingProfile::GetTestingPrefService() {
  // For an original built with preferences from the caller, testing_prefs_ is never set by the
  // constructor, so this is of use only with the default preferences.
  return original_profile_ ? original_profile_->GetTestingPrefService()
                           : testing_prefs_;
}

base::FilePath TestingProfile::GetPath() const {
  return path_;
}

PrefService* TestingProfile::GetPrefs() {
  // The store is shared, not copied: a value written through an off-the-record profile is also
  // seen in the original.
  return original_profile_ ? original_profile_->GetPrefs() : prefs_.get();
}

const PrefService* TestingProfile::GetPrefs() const {
  return original_profile_ ? original_profile_->GetPrefs() : prefs_.get();
}

Profile* TestingProfile::GetOriginalProfile() {
  return original_profile_ ? static_cast<Profile*>(original_profile_) : this;
}

const Profile* TestingProfile::GetOriginalProfile() const {
  return original_profile_ ? static_cast<const Profile*>(original_profile_)
                           : this;
}

Profile* TestingProfile::GetOffTheRecordProfile(
    const OTRProfileID& otr_profile_id,
    bool create_if_needed) {
  // Only originals fill otr_profiles_, so an off-the-record profile asks its original and can find
  // itself or a sibling there. The original has no original of its own, so this forwards just
  // once.
  if (original_profile_) {
    return original_profile_->GetOffTheRecordProfile(otr_profile_id,
                                                     create_if_needed);
  }
  auto it = otr_profiles_.find(otr_profile_id);
  if (it != otr_profiles_.end()) {
    return it->second.get();
  }
  // Callers can get null even with create_if_needed set, once shutdown has started.
  if (!create_if_needed || ShutdownStarted()) {
    return nullptr;
  }
  // A fresh builder carries no testing factories, so a test that needs them must build the
  // off-the-record profile itself before anything asks for it here.
  return Builder().BuildOffTheRecord(this, otr_profile_id);
}

bool TestingProfile::HasOffTheRecordProfile(
    const OTRProfileID& otr_profile_id) {
  if (original_profile_) {
    return original_profile_->HasOffTheRecordProfile(otr_profile_id);
  }
  return otr_profiles_.contains(otr_profile_id);
}

bool TestingProfile::IsGuestSession() const {
  // An off-the-record profile of a guest original therefore also reports a guest session; the
  // system flag below works the same way.
  return original_profile_ ? original_profile_->IsGuestSession()
                           : guest_session_;
}

bool TestingProfile::IsSystemProfile() const {
  return original_profile_ ? original_profile_->IsSystemProfile()
                           : system_profile_;
}
