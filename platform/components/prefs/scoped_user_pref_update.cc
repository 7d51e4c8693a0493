/*
 * Fetches a preference's mutable user value on first access, keeps the pointer for later accesses,
 * and reports the path to the service when the update object is destroyed.
 */
#include "components/prefs/scoped_user_pref_update.h"

#include "base/check.h"
#include "components/prefs/pref_service.h"

namespace subtle {

ScopedUserPrefUpdateBase::ScopedUserPrefUpdateBase(PrefService* service,
                                                   std::string_view path)
    : service_(service), path_(path) {
  CHECK(service_);
}

ScopedUserPrefUpdateBase::~ScopedUserPrefUpdateBase() {
  Notify();
}

base::Value* ScopedUserPrefUpdateBase::GetValueOfType(base::Value::Type type) {
  // Only the first access asks the service; repeated Get() calls edit the same value.
  if (!value_) {
    value_ = service_->GetMutableUserPref(path_, type);
  }
  return value_;
}

void ScopedUserPrefUpdateBase::Notify() {
  // Null means Get() never ran, so an unused update reports nothing.
  if (value_) {
    service_->ReportUserPrefChanged(path_);
    // Dropped because the report can remove a value equal to the default, which would leave this
    // pointer dangling.
    value_ = nullptr;
  }
}

}  // namespace subtle

ScopedDictPrefUpdate::ScopedDictPrefUpdate(PrefService* service,
                                           std::string_view path)
    : ScopedUserPrefUpdateBase(service, path) {}

ScopedDictPrefUpdate::~ScopedDictPrefUpdate() = default;

base::Value::Dict& ScopedDictPrefUpdate::Get() {
  return GetValueOfType(base::Value::Type::DICT)->GetDict();
}

ScopedListPrefUpdate::ScopedListPrefUpdate(PrefService* service,
                                           std::string_view path)
    : ScopedUserPrefUpdateBase(service, path) {}

ScopedListPrefUpdate::~ScopedListPrefUpdate() = default;

base::Value::List& ScopedListPrefUpdate::Get() {
  return GetValueOfType(base::Value::Type::LIST)->GetList();
}
