/*
 * Forwards path, preferences and profile kind to the original through `profile_`, an unowned
 * pointer that must outlive this object. Construction alone yields a profile without the services
 * that come with it; Init() builds them and the destructor ends them.
 */
#include "chrome/browser/profiles/off_the_record_profile_impl.h"

#include "base/check.h"
#include "components/keyed_service/content/browser_context_dependency_manager.h"

OffTheRecordProfileImpl::OffTheRecordProfileImpl(
    Profile* real_profile,
    const OTRProfileID& otr_profile_id)
    : Profile(&otr_profile_id), profile_(real_profile) {
  CHECK(profile_);
  // The methods below forward one step only and rely on reaching an original there.
  CHECK(!profile_->IsOffTheRecord());
}

OffTheRecordProfileImpl::~OffTheRecordProfileImpl() {
  // Comes before the teardown, so that code run by ending services already sees ShutdownStarted()
  // as true.
  NotifyWillBeDestroyed();
  BrowserContextDependencyManager::GetInstance()->DestroyBrowserContextServices(
      this);
}

void OffTheRecordProfileImpl::Init() {
  BrowserContextDependencyManager::GetInstance()->CreateBrowserContextServices(
      this);
}

base::FilePath OffTheRecordProfileImpl::GetPath() const {
  return profile_->GetPath();
}

PrefService* OffTheRecordProfileImpl::GetPrefs() {
  return profile_->GetPrefs();
}

const PrefService* OffTheRecordProfileImpl::GetPrefs() const {
  return profile_->GetPrefs();
}

Profile* OffTheRecordProfileImpl::GetOriginalProfile() {
  return profile_;
}

const Profile* OffTheRecordProfileImpl::GetOriginalProfile() const {
  return profile_;
}

Profile* OffTheRecordProfileImpl::GetOffTheRecordProfile(
    const OTRProfileID& otr_profile_id,
    bool create_if_needed) {
  // A request for its own identifier does not reach the original, so the original's creation rules
  // do not apply to it.
  if (otr_profile_id == GetOTRProfileID()) {
    return this;
  }
  return profile_->GetOffTheRecordProfile(otr_profile_id, create_if_needed);
}

bool OffTheRecordProfileImpl::HasOffTheRecordProfile(
    const OTRProfileID& otr_profile_id) {
  return profile_->HasOffTheRecordProfile(otr_profile_id);
}

bool OffTheRecordProfileImpl::IsGuestSession() const {
  return profile_->IsGuestSession();
}

bool OffTheRecordProfileImpl::IsSystemProfile() const {
  return profile_->IsSystemProfile();
}
