/*
 * Combines three layers into one effective value per preference: managed values over user values
 * over registered defaults. Reads go through GetEffectiveValue(), which skips a layer whose value
 * has the wrong type. Setters change only the user store, and drop the entry when the new value
 * equals the default. Both stores report changes to OnPrefValueChanged(), which compares the
 * effective value with the last one known and tells observers only if it differs. Preferences must
 * be registered before they are read or set.
 */
#include "components/prefs/pref_service.h"

#include <algorithm>
#include <utility>

#include "base/check.h"
#include "base/logging.h"
#include "components/prefs/pref_observer.h"

namespace {

// The switch has no default branch, so a compiler can warn about a type that is not listed; the
// last return serves values outside the enum.
const char* TypeName(base::Value::Type type) {
  switch (type) {
    case base::Value::Type::NONE:
      return "null";
    case base::Value::Type::BOOLEAN:
      return "boolean";
    case base::Value::Type::INTEGER:
      return "integer";
    case base::Value::Type::DOUBLE:
      return "double";
    case base::Value::Type::STRING:
      return "string";
    case base::Value::Type::BINARY:
      return "binary";
    case base::Value::Type::DICT:
      return "dictionary";
    case base::Value::Type::LIST:
      return "list";
  }
  return "unknown";
}

// JSON has one number type: a whole-numbered double may come back from a file
// as an integer.
bool HasType(const base::Value& value, base::Value::Type type) {
  // A double preference thus accepts a stored 2 for 2.0. The reverse does not hold: an integer
  // preference rejects 2.0.
  return value.type() == type ||
         (type == base::Value::Type::DOUBLE && value.is_int());
}

}  // namespace

// Holds no value, only the name and type; the methods ask the service's layers anew on each call
// and so stay current after changes.
PrefService::Preference::Preference(const PrefService* service,
                                    std::string name,
                                    base::Value::Type type)
    : service_(service), name_(std::move(name)), type_(type) {}

const base::Value* PrefService::Preference::GetValue() const {
  return service_->GetEffectiveValue(name_);
}

// A managed value of the wrong type counts as absent, so it does not lock the preference.
bool PrefService::Preference::IsManaged() const {
  return service_->GetManagedValue(name_, type_) != nullptr;
}

// Tells where the value comes from, not what it is: a managed value that happens to equal the
// default still makes this false.
bool PrefService::Preference::IsDefaultValue() const {
  return !IsManaged() && !HasUserSetting();
}

bool PrefService::Preference::IsUserControlled() const {
  return !IsManaged() && HasUserSetting();
}

bool PrefService::Preference::IsUserModifiable() const {
  return !IsManaged();
}

// Stays true while a managed value hides the user's own one.
bool PrefService::Preference::HasUserSetting() const {
  return service_->GetUserValue(name_, type_) != nullptr;
}

uint32_t PrefService::Preference::registration_flags() const {
  return service_->pref_registry_->GetRegistrationFlags(name_);
}

PrefService::PrefService(scoped_refptr<PrefRegistry> pref_registry,
                         scoped_refptr<PersistentPrefStore> user_prefs,
                         scoped_refptr<PrefStore> managed_prefs,
                         ReadErrorCallback read_error_callback)
    : pref_registry_(std::move(pref_registry)),
      user_pref_store_(std::move(user_prefs)),
      managed_pref_store_(std::move(managed_prefs)) {
  CHECK(pref_registry_);
  CHECK(user_pref_store_);
  user_pref_store_->AddObserver(this);
  if (managed_pref_store_) {
    managed_pref_store_->AddObserver(this);
  }
  // A store that has been read before is not read again; its remembered error is taken over
  // instead.
  read_error_ = user_pref_store_->IsInitializationComplete()
                    ? user_pref_store_->GetReadError()
                    : user_pref_store_->ReadPrefs();
  // Runs inside the constructor and also after a successful read, so the callback has to check the
  // code it is given.
  if (read_error_callback) {
    read_error_callback.Run(read_error_);
  }
}

// Pending changes are committed first. The stores are reference-counted and may live on, so the
// service must take itself off their observer lists or they would keep a dangling pointer.
PrefService::~PrefService() {
  user_pref_store_->CommitPendingWrite();
  user_pref_store_->RemoveObserver(this);
  if (managed_pref_store_) {
    managed_pref_store_->RemoveObserver(this);
  }
}

void PrefService::CommitPendingWrite(
    base::OnceClosure reply_callback,
    base::OnceClosure synchronous_done_callback) {
  user_pref_store_->CommitPendingWrite(std::move(reply_callback),
                                       std::move(synchronous_done_callback));
}

// Creates the Preference object on first request and reuses it afterwards. Its type comes from the
// registered default; an unregistered name gives null.
const PrefService::Preference* PrefService::FindPreference(
    std::string_view path) const {
  const base::Value* default_value = pref_registry_->GetDefaultValue(path);
  if (!default_value) {
    return nullptr;
  }
  auto it = preferences_.find(path);
  if (it == preferences_.end()) {
    it = preferences_
             .try_emplace(std::string(path), this, std::string(path),
                          default_value->type())
             .first;
  }
  return &it->second;
}

bool PrefService::IsManagedPreference(std::string_view path) const {
  const Preference* pref = FindPreference(path);
  return pref && pref->IsManaged();
}

// False for an unregistered name as well, so this is not simply the opposite of
// IsManagedPreference().
bool PrefService::IsUserModifiablePreference(std::string_view path) const {
  const Preference* pref = FindPreference(path);
  return pref && pref->IsUserModifiable();
}

// True as soon as a managed or user value of the right type exists, whatever its content.
bool PrefService::HasPrefPath(std::string_view path) const {
  const Preference* pref = FindPreference(path);
  return pref && !pref->IsDefaultValue();
}

bool PrefService::GetBoolean(std::string_view path) const {
  return GetValueChecked(path, base::Value::Type::BOOLEAN).GetBool();
}

int PrefService::GetInteger(std::string_view path) const {
  return GetValueChecked(path, base::Value::Type::INTEGER).GetInt();
}

double PrefService::GetDouble(std::string_view path) const {
  const base::Value& value = GetValueChecked(path, base::Value::Type::DOUBLE);
  // The value may be an integer here, for example 3 read from a file for 3.0, and GetDouble() of
  // this service has to return a double either way.
  return value.is_int() ? static_cast<double>(value.GetInt())
                        : value.GetDouble();
}

// The reference points into the layer that supplied the value; copy the string if the preference
// may change while it is in use.
const std::string& PrefService::GetString(std::string_view path) const {
  return GetValueChecked(path, base::Value::Type::STRING).GetString();
}

base::FilePath PrefService::GetFilePath(std::string_view path) const {
  return base::FilePath(
      GetValueChecked(path, base::Value::Type::STRING).GetString());
}

// Checks only that the preference is registered; unlike the typed getters it accepts every type.
const base::Value& PrefService::GetValue(std::string_view path) const {
  const base::Value* value = GetEffectiveValue(path);
  CHECK(value) << "Trying to read an unregistered pref: " << path;
  return *value;
}

const base::Value::Dict& PrefService::GetDict(std::string_view path) const {
  return GetValueChecked(path, base::Value::Type::DICT).GetDict();
}

const base::Value::List& PrefService::GetList(std::string_view path) const {
  return GetValueChecked(path, base::Value::Type::LIST).GetList();
}

// Looks past the managed layer: with a managed 5 over a user 2 this returns the 2.
const base::Value* PrefService::GetUserPrefValue(std::string_view path) const {
  const Preference* pref = FindPreference(path);
  return pref ? GetUserValue(path, pref->GetType()) : nullptr;
}

const base::Value* PrefService::GetDefaultPrefValue(
    std::string_view path) const {
  return pref_registry_->GetDefaultValue(path);
}

void PrefService::Set(std::string_view path, const base::Value& value) {
  SetUserPrefValue(path, value.Clone());
}

void PrefService::SetValue(std::string_view path, base::Value value) {
  SetUserPrefValue(path, std::move(value));
}

void PrefService::SetBoolean(std::string_view path, bool value) {
  SetUserPrefValue(path, base::Value(value));
}

void PrefService::SetInteger(std::string_view path, int value) {
  SetUserPrefValue(path, base::Value(value));
}

void PrefService::SetDouble(std::string_view path, double value) {
  SetUserPrefValue(path, base::Value(value));
}

void PrefService::SetString(std::string_view path, std::string_view value) {
  SetUserPrefValue(path, base::Value(std::string(value)));
}

void PrefService::SetFilePath(std::string_view path,
                              const base::FilePath& value) {
  SetUserPrefValue(path, base::Value(value.value()));
}

void PrefService::SetDict(std::string_view path, base::Value::Dict dict) {
  SetUserPrefValue(path, base::Value(std::move(dict)));
}

void PrefService::SetList(std::string_view path, base::Value::List list) {
  SetUserPrefValue(path, base::Value(std::move(list)));
}

// Affects the user layer only, so a managed value stays in effect; without one the default shows
// again.
void PrefService::ClearPref(std::string_view path) {
  if (!FindPreference(path)) {
    LOG(ERROR) << "Trying to clear an unregistered pref: " << path;
    return;
  }
  user_pref_store_->RemoveValue(path, GetWriteFlags(path));
}

void PrefService::AddPrefObserver(std::string_view path,
                                  PrefObserver* observer) {
  CHECK(observer);
  ObservedPref& observed = observed_[std::string(path)];
  CHECK(std::find(observed.observers.begin(), observed.observers.end(),
                  observer) == observed.observers.end())
      << "Observer added twice for pref " << path;
  // The snapshot is shared by all observers of the path and taken only for the first. Taking it
  // again for a later one could swallow a change the earlier ones have not been told of.
  if (observed.observers.empty()) {
    const base::Value* current = GetEffectiveValue(path);
    observed.last_value =
        current ? std::optional<base::Value>(current->Clone()) : std::nullopt;
  }
  observed.observers.push_back(observer);
}

void PrefService::RemovePrefObserver(std::string_view path,
                                     PrefObserver* observer) {
  auto it = observed_.find(path);
  if (it == observed_.end()) {
    return;
  }
  std::erase(it->second.observers, observer);
  // Dropping the entry also drops its snapshot, so the next first observer starts from the value
  // current at that time.
  if (it->second.observers.empty()) {
    observed_.erase(it);
  }
}

PrefService::PrefInitializationStatus PrefService::GetInitializationStatus()
    const {
  if (!user_pref_store_->IsInitializationComplete()) {
    return INITIALIZATION_STATUS_WAITING;
  }
  switch (read_error_) {
    case PersistentPrefStore::PREF_READ_ERROR_NONE:
      return INITIALIZATION_STATUS_SUCCESS;
    // A missing file is the normal state of a new profile and gets its own status; the remaining
    // read errors all count as failures.
    case PersistentPrefStore::PREF_READ_ERROR_NO_FILE:
      return INITIALIZATION_STATUS_CREATED_NEW_PREF_STORE;
    default:
      return INITIALIZATION_STATUS_ERROR;
  }
}

// To be called after a value from GetMutableUserPref() was edited in place. If the edit brought it
// back to the default, for example by removing the only key added to an empty dictionary, the
// entry is removed, as in SetUserPrefValue(); otherwise the store reports the change.
void PrefService::ReportUserPrefChanged(std::string_view path) {
  const base::Value* default_value = pref_registry_->GetDefaultValue(path);
  if (!default_value) {
    LOG(ERROR) << "Trying to report a change of an unregistered pref: " << path;
    return;
  }
  const base::Value* user_value = nullptr;
  if (user_pref_store_->GetValue(path, &user_value) &&
      *user_value == *default_value) {
    user_pref_store_->RemoveValue(path, GetWriteFlags(path));
  } else {
    user_pref_store_->ReportValueChanged(path, GetWriteFlags(path));
  }
}

// A store reports changes of its own layer, which need not be visible. With a managed 5 in force,
// a user change from 1 to 2 leaves the effective value at 5, and nobody is told.
void PrefService::OnPrefValueChanged(std::string_view key) {
  // The key may belong to the caller of the store; it is kept for the whole
  // notification.
  const std::string name(key);
  auto it = observed_.find(name);
  if (it == observed_.end()) {
    return;
  }
  const base::Value* current = GetEffectiveValue(name);
  ObservedPref& observed = it->second;
  const bool changed =
      current ? (!observed.last_value || *observed.last_value != *current)
              : observed.last_value.has_value();
  if (!changed) {
    return;
  }
  // Updated before any observer runs, so that a change made by an observer is compared with the
  // new value, not the old one.
  observed.last_value =
      current ? std::optional<base::Value>(current->Clone()) : std::nullopt;

  // Observers may add or remove observers while being told.
  const std::vector<PrefObserver*> observers = observed.observers;
  // Walks the copy but looks each observer up again: one removed by an earlier callback is
  // skipped, and one added meanwhile waits for the next change. The entry itself may be gone or
  // rebuilt after a callback, so the reference taken above is not used again.
  for (PrefObserver* observer : observers) {
    auto still = observed_.find(name);
    if (still == observed_.end()) {
      break;
    }
    const auto& list = still->second.observers;
    if (std::find(list.begin(), list.end(), observer) != list.end()) {
      observer->OnPreferenceChanged(this, name);
    }
  }
}

// Common to the managed and user layers. A missing store, a missing value and a value of the wrong
// type all give null, which lets the next layer take over.
const base::Value* PrefService::GetLayerValue(const PrefStore* store,
                                              const char* layer_name,
                                              std::string_view path,
                                              base::Value::Type type) const {
  const base::Value* value = nullptr;
  if (!store || !store->GetValue(path, &value)) {
    return nullptr;
  }
  if (!HasType(*value, type)) {
    // The key, such as "user:counter.value", limits the warning to one per layer and preference;
    // reads are frequent and would otherwise fill the log.
    std::string key = std::string(layer_name) + ":" + std::string(path);
    if (reported_type_mismatches_.insert(key).second) {
      LOG(WARNING) << "Ignoring the " << layer_name << " value of pref " << path
                   << ": expected type " << TypeName(type) << ", found "
                   << TypeName(value->type());
    }
    return nullptr;
  }
  return value;
}

const base::Value* PrefService::GetManagedValue(std::string_view path,
                                                base::Value::Type type) const {
  return GetLayerValue(managed_pref_store_.get(), "managed", path, type);
}

const base::Value* PrefService::GetUserValue(std::string_view path,
                                             base::Value::Type type) const {
  return GetLayerValue(user_pref_store_.get(), "user", path, type);
}

// Null only for an unregistered name, since the default always remains as the last resort. A
// managed text for an integer preference, say, is passed over and the user value is used.
const base::Value* PrefService::GetEffectiveValue(std::string_view path) const {
  const base::Value* default_value = pref_registry_->GetDefaultValue(path);
  if (!default_value) {
    return nullptr;
  }
  const base::Value::Type type = default_value->type();
  if (const base::Value* managed = GetManagedValue(path, type)) {
    return managed;
  }
  if (const base::Value* user = GetUserValue(path, type)) {
    return user;
  }
  return default_value;
}

const base::Value& PrefService::GetValueChecked(std::string_view path,
                                                base::Value::Type type) const {
  const base::Value* value = GetEffectiveValue(path);
  CHECK(value) << "Trying to read an unregistered pref: " << path;
  // The lookup cannot give null here, because GetEffectiveValue() found a value only if the name
  // is registered.
  const base::Value::Type registered =
      pref_registry_->GetDefaultValue(path)->type();
  // Compares the registered type, not that of the value found, so that an integer standing in for
  // a double passes.
  CHECK(registered == type)
      << "Pref " << path << " is registered as " << TypeName(registered)
      << ", read as " << TypeName(type);
  return *value;
}

// All setters end here. An unregistered name or a wrong type is logged and ignored, whereas the
// getters treat both as fatal.
void PrefService::SetUserPrefValue(std::string_view path,
                                   base::Value new_value) {
  const base::Value* default_value = pref_registry_->GetDefaultValue(path);
  if (!default_value) {
    LOG(ERROR) << "Trying to write an unregistered pref: " << path;
    return;
  }
  const base::Value::Type type = default_value->type();
  if (!HasType(new_value, type)) {
    LOG(ERROR) << "Trying to set pref " << path << " of type " << TypeName(type)
               << " to a value of type " << TypeName(new_value.type());
    return;
  }
  // Comparison distinguishes 3 from 3.0. Without the conversion, setting 3 where the default is
  // 3.0 would be stored as a user value instead of clearing it.
  if (type == base::Value::Type::DOUBLE && new_value.is_int()) {
    new_value = base::Value(static_cast<double>(new_value.GetInt()));
  }
  // A value equal to the default is not kept as a user choice, so the preference would follow a
  // default that changes later.
  if (new_value == *default_value) {
    user_pref_store_->RemoveValue(path, GetWriteFlags(path));
  } else {
    user_pref_store_->SetValue(path, std::move(new_value), GetWriteFlags(path));
  }
}

// Gives a pointer into the user store for editing in place. The caller must finish with
// ReportUserPrefChanged(), because the store cannot notice edits made through the pointer.
base::Value* PrefService::GetMutableUserPref(std::string_view path,
                                             base::Value::Type type) {
  const base::Value* default_value = pref_registry_->GetDefaultValue(path);
  CHECK(default_value) << "Trying to update an unregistered pref: " << path;
  CHECK(default_value->type() == type)
      << "Pref " << path << " is not a " << TypeName(type);
  base::Value* value = nullptr;
  if (user_pref_store_->GetMutableValue(path, &value) &&
      value->type() == type) {
    return value;
  }
  // Without a usable user value, editing starts from a copy of the default, even if a managed
  // value is in effect. It is stored silently because nothing has visibly changed yet.
  user_pref_store_->SetValueSilently(path, default_value->Clone(),
                                     GetWriteFlags(path));
  CHECK(user_pref_store_->GetMutableValue(path, &value));
  return value;
}

// Translates the registration flag into the store's own write flag; other registration bits, such
// as those of subclasses, are not passed on.
uint32_t PrefService::GetWriteFlags(std::string_view path) const {
  return (pref_registry_->GetRegistrationFlags(path) & PrefRegistry::LOSSY_PREF)
             ? WriteablePrefStore::LOSSY_PREF_WRITE_FLAG
             : WriteablePrefStore::DEFAULT_PREF_WRITE_FLAGS;
}
