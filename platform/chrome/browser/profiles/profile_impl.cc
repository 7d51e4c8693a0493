#include "chrome/browser/profiles/profile_impl.h"

#include <utility>

#include "base/check.h"
#include "chrome/browser/prefs/browser_prefs.h"
#include "chrome/browser/prefs/chrome_pref_service_factory.h"
#include "chrome/browser/profiles/off_the_record_profile_impl.h"
#include "components/keyed_service/content/browser_context_dependency_manager.h"
#include "components/pref_registry/pref_registry_syncable.h"
#include "components/prefs/pref_service.h"

// static
std::unique_ptr<ProfileImpl> ProfileImpl::CreateProfile(
    const base::FilePath& path) {
  auto registry = base::MakeRefCounted<user_prefs::PrefRegistrySyncable>();
  chrome::RegisterProfilePrefs(registry.get());
  BrowserContextDependencyManager::GetInstance()
      ->RegisterProfilePrefsForServices(registry.get());
  std::unique_ptr<PrefService> prefs =
      chrome_prefs::CreateProfilePrefs(path, std::move(registry));
  // A new profile's preference file exists from its creation on.
  if (prefs->GetInitializationStatus() ==
      PrefService::INITIALIZATION_STATUS_CREATED_NEW_PREF_STORE) {
    prefs->CommitPendingWrite();
  }
  return std::unique_ptr<ProfileImpl>(new ProfileImpl(path, std::move(prefs)));
}

ProfileImpl::ProfileImpl(const base::FilePath& path,
                         std::unique_ptr<PrefService> prefs)
    : Profile(nullptr), path_(path), prefs_(std::move(prefs)) {
  CHECK(prefs_);
}

ProfileImpl::~ProfileImpl() {
  NotifyWillBeDestroyed();
  // Off-the-record services may use this profile's services: they end first.
  // Moved out first, so that code running in their destructors finds no
  // half-destroyed map.
  auto otr_profiles = std::move(otr_profiles_);
  otr_profiles.clear();
  BrowserContextDependencyManager::GetInstance()->DestroyBrowserContextServices(
      this);
  prefs_.reset();
}

void ProfileImpl::DoFinalInit() {
  BrowserContextDependencyManager::GetInstance()->CreateBrowserContextServices(
      this);
}

base::FilePath ProfileImpl::GetPath() const {
  return path_;
}

PrefService* ProfileImpl::GetPrefs() {
  return prefs_.get();
}

const PrefService* ProfileImpl::GetPrefs() const {
  return prefs_.get();
}

Profile* ProfileImpl::GetOriginalProfile() {
  return this;
}

const Profile* ProfileImpl::GetOriginalProfile() const {
  return this;
}

Profile* ProfileImpl::GetOffTheRecordProfile(const OTRProfileID& otr_profile_id,
                                             bool create_if_needed) {
  auto it = otr_profiles_.find(otr_profile_id);
  if (it != otr_profiles_.end()) {
    return it->second.get();
  }
  if (!create_if_needed || ShutdownStarted()) {
    return nullptr;
  }
  auto otr_profile =
      std::make_unique<OffTheRecordProfileImpl>(this, otr_profile_id);
  OffTheRecordProfileImpl* raw = otr_profile.get();
  otr_profiles_.emplace(otr_profile_id, std::move(otr_profile));
  raw->Init();
  return raw;
}

bool ProfileImpl::HasOffTheRecordProfile(const OTRProfileID& otr_profile_id) {
  return otr_profiles_.contains(otr_profile_id);
}

bool ProfileImpl::IsGuestSession() const {
  return false;
}

bool ProfileImpl::IsSystemProfile() const {
  return false;
}
