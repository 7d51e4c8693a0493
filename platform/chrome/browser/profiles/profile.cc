/*
 * Implements the part of a profile that depends only on its off-the-record identifier; directory,
 * preferences and the set of off-the-record profiles come from subclasses through virtual calls.
 * Whether `otr_profile_id_` holds a value is fixed at construction and separates original from
 * off-the-record profiles. The kind predicates combine that with the subclass's guest and system
 * answers.
 */
#include "chrome/browser/profiles/profile.h"

#include <atomic>
#include <utility>

#include "base/check.h"
#include "base/no_destructor.h"

namespace {

constexpr char kPrimaryOTRProfileIDName[] = "profile::primary_otr";

}  // namespace

// static
const Profile::OTRProfileID& Profile::OTRProfileID::PrimaryID() {
  static const base::NoDestructor<OTRProfileID> primary{
      OTRProfileID(kPrimaryOTRProfileIDName)};
  return *primary;
}

// static
Profile::OTRProfileID Profile::OTRProfileID::CreateUnique(
    const std::string& profile_id_prefix) {
  // One counter serves every prefix: if the first two calls pass "Test::OTR", they give
  // "Test::OTR-0" and "Test::OTR-1". Being atomic, it hands out distinct numbers even to calls on
  // different threads.
  static std::atomic<int> next_id{0};
  return OTRProfileID(profile_id_prefix + "-" +
                      std::to_string(next_id.fetch_add(1)));
}

// static
Profile::OTRProfileID Profile::OTRProfileID::CreateUniqueForTesting() {
  return CreateUnique("Test::OTR");
}

Profile::OTRProfileID::OTRProfileID(std::string profile_id)
    : profile_id_(std::move(profile_id)) {}

bool Profile::OTRProfileID::IsPrimary() const {
  return profile_id_ == kPrimaryOTRProfileIDName;
}

// The identifier is copied, so the pointer need only be valid during this call.
Profile::Profile(const OTRProfileID* otr_profile_id)
    : otr_profile_id_(otr_profile_id
                          ? std::optional<OTRProfileID>(*otr_profile_id)
                          : std::nullopt) {}

Profile::~Profile() = default;

// static
Profile* Profile::FromBrowserContext(content::BrowserContext* browser_context) {
  // Every browser context of the browser is a profile.
  return static_cast<Profile*>(browser_context);
}

Profile* Profile::GetPrimaryOTRProfile(bool create_if_needed) {
  return GetOffTheRecordProfile(OTRProfileID::PrimaryID(), create_if_needed);
}

bool Profile::HasPrimaryOTRProfile() {
  return HasOffTheRecordProfile(OTRProfileID::PrimaryID());
}

const Profile::OTRProfileID& Profile::GetOTRProfileID() const {
  CHECK(otr_profile_id_.has_value())
      << "An original profile has no off-the-record identifier";
  return *otr_profile_id_;
}

bool Profile::IsOffTheRecord() const {
  return otr_profile_id_.has_value();
}

bool Profile::IsPrimaryOTRProfile() const {
  return otr_profile_id_.has_value() && otr_profile_id_->IsPrimary();
}

// The primary off-the-record profile of a guest or system profile carries the same identifier, so
// the identifier alone does not make a profile incognito.
bool Profile::IsIncognitoProfile() const {
  return IsPrimaryOTRProfile() && !IsGuestSession() && !IsSystemProfile();
}

bool Profile::IsRegularProfile() const {
  return !IsOffTheRecord() && !IsGuestSession() && !IsSystemProfile();
}

base::FilePath Profile::GetBaseName() const {
  return GetPath().BaseName();
}
