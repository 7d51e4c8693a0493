/*
 * Loads an original profile from its directory in two steps and takes it down in reverse.
 * CreateProfile() registers and opens the preferences; DoFinalInit() later builds the keyed
 * services, which can then already ask the profile for them. GetOffTheRecordProfile() finds or
 * adds entries in `otr_profiles_`, which owns them. Each entry points back to this object without
 * owning it, so the map is emptied before this profile's own services and preferences go.
 */
#include "chrome/browser/profiles/profile_impl.h"

#include <utility>

#include "base/check.h"
#include "base/logging.h"
#include "chrome/browser/prefs/browser_prefs.h"
#include "chrome/browser/prefs/chrome_pref_service_factory.h"
#include "chrome/browser/profiles/off_the_record_profile_impl.h"
#include "chrome/common/chrome_constants.h"
#include "components/keyed_service/content/browser_context_dependency_manager.h"
#include "components/pref_registry/pref_registry_syncable.h"
#include "components/prefs/pref_service.h"
#include "components/prefs/value_map_pref_store.h"
#include "zelk/config.h"
#include "zelk/configuration_manager.h"

// static
std::unique_ptr<ProfileImpl> ProfileImpl::CreateProfile(
    const base::FilePath& path) {
  // The registry is moved into CreateProfilePrefs() below, so the browser's and the services'
  // preferences must both be registered before that call.
  auto registry = base::MakeRefCounted<user_prefs::PrefRegistrySyncable>();
  chrome::RegisterProfilePrefs(registry.get());
  BrowserContextDependencyManager::GetInstance()
      ->RegisterProfilePrefsForServices(registry.get());
  // Shared between the PrefService and the profile, so that values set through policy_pref_store()
  // reach the managed layer.
  auto policy_prefs = base::MakeRefCounted<ValueMapPrefStore>();
  std::unique_ptr<PrefService> prefs =
      chrome_prefs::CreateProfilePrefs(path, std::move(registry), policy_prefs);
  // A new profile's preference file exists from its creation on.
  if (prefs->GetInitializationStatus() ==
      PrefService::INITIALIZATION_STATUS_CREATED_NEW_PREF_STORE) {
    prefs->CommitPendingWrite();
  }
  // std::make_unique cannot call the private constructor.
  return std::unique_ptr<ProfileImpl>(
      new ProfileImpl(path, std::move(policy_prefs), std::move(prefs)));
}

ProfileImpl::ProfileImpl(const base::FilePath& path,
                         scoped_refptr<ValueMapPrefStore> policy_prefs,
                         std::unique_ptr<PrefService> prefs)
    : Profile(nullptr),
      path_(path),
      policy_prefs_(std::move(policy_prefs)),
      prefs_(std::move(prefs)) {
  CHECK(prefs_);
}

ProfileImpl::~ProfileImpl() {
  // Must come first: once ShutdownStarted() is true, GetOffTheRecordProfile() creates nothing
  // more. Otherwise an ending service could add an off-the-record profile that outlives the
  // services it depends on.
  NotifyWillBeDestroyed();
  // Off-the-record services may use this profile's services: they end first.
  // Moved out first, so that code running in their destructors finds no
  // half-destroyed map.
  auto otr_profiles = std::move(otr_profiles_);
  otr_profiles.clear();
  BrowserContextDependencyManager::GetInstance()->DestroyBrowserContextServices(
      this);
  // Released last, because services may still read or write preferences while they shut down.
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
  // Zelk: no incognito profile, not even an existing one, while the
  // configuration forbids incognito.
  if (otr_profile_id.IsPrimary() && !IsGuestSession() && !IsSystemProfile()) {
    // Without a configuration there is no restriction. Guest and system profiles skip this test
    // although their off-the-record profiles use the primary identifier too.
    zelk::Config* config = zelk::ConfigurationManager::get_config(this);
    if (config && !config->incognito_allowed()) {
      LOG(WARNING) << "Attempt to create primary incognito profile blocked by "
                      "zelk configuration";
      return nullptr;
    }
  }
  auto it = otr_profiles_.find(otr_profile_id);
  if (it != otr_profiles_.end()) {
    return it->second.get();
  }
  if (!create_if_needed || ShutdownStarted()) {
    return nullptr;
  }
  // A guest profile may only create its incognito profile.
  if (IsGuestSession() && !otr_profile_id.IsPrimary()) {
    return nullptr;
  }
  auto otr_profile =
      std::make_unique<OffTheRecordProfileImpl>(this, otr_profile_id);
  OffTheRecordProfileImpl* raw = otr_profile.get();
  // Stored before Init(), so that a service built there which asks for the same identifier finds
  // this entry instead of creating a second profile. The map now owns the object, and `raw` stays
  // valid with it.
  otr_profiles_.emplace(otr_profile_id, std::move(otr_profile));
  raw->Init();
  return raw;
}

bool ProfileImpl::HasOffTheRecordProfile(const OTRProfileID& otr_profile_id) {
  // Looks at the map alone and does not consult the configuration, unlike
  // GetOffTheRecordProfile().
  return otr_profiles_.contains(otr_profile_id);
}

bool ProfileImpl::IsGuestSession() const {
  return path_.BaseName().value() == chrome::kGuestProfileDir;
}

bool ProfileImpl::IsSystemProfile() const {
  return path_.BaseName().value() == chrome::kSystemProfileDir;
}
