// Mirrors the platform's PrefService: typed access to registered preferences
// whose effective value comes from the first layer that holds a value of the
// registered type: managed (policy), then user (persistent), then the
// registered default. A value of another type in a layer is ignored (and logged
// once), so a damaged file or policy never changes a preference's type.
//
// Writes go to the user layer; a user value equal to the default is removed
// instead of stored, so only non-default values are written. A user value may
// be set under a managed one; it takes effect when the managed value goes.
// Observers hear of a preference only when its effective value really changed,
// whichever layer changed it. Writing or clearing an unregistered preference,
// or writing a value of the wrong type, is refused with an ERROR log line;
// reading an unregistered preference is a programming error and CHECKs, as on
// the platform.
//
// Everything runs on the thread that owns the service. Left out: the
// recommended, extension, command-line and supervised layers, asynchronous
// initialization and pref metrics.
#ifndef COMPONENTS_PREFS_PREF_SERVICE_H_
#define COMPONENTS_PREFS_PREF_SERVICE_H_

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "base/files/file_path.h"
#include "base/functional/callback.h"
#include "base/memory/scoped_refptr.h"
#include "base/values.h"
#include "components/prefs/persistent_pref_store.h"
#include "components/prefs/pref_registry.h"
#include "components/prefs/pref_store.h"

class PrefObserver;

namespace subtle {
class ScopedUserPrefUpdateBase;
}

class PrefService : public PrefStore::Observer {
 public:
  enum PrefInitializationStatus {
    INITIALIZATION_STATUS_WAITING,
    INITIALIZATION_STATUS_SUCCESS,
    INITIALIZATION_STATUS_CREATED_NEW_PREF_STORE,
    INITIALIZATION_STATUS_ERROR,
  };

  // One registered preference, as the service sees it now.
  class Preference {
   public:
    Preference(const PrefService* service,
               std::string name,
               base::Value::Type type);

    const std::string& name() const { return name_; }
    base::Value::Type GetType() const { return type_; }
    // The effective value.
    const base::Value* GetValue() const;
    // A managed (policy) value is in effect.
    bool IsManaged() const;
    // No layer above the defaults holds a value.
    bool IsDefaultValue() const;
    // The user's value is in effect.
    bool IsUserControlled() const;
    bool IsUserModifiable() const;
    // The user layer holds a value (in effect or not).
    bool HasUserSetting() const;
    uint32_t registration_flags() const;

   private:
    const PrefService* const service_;
    const std::string name_;
    const base::Value::Type type_;
  };

  using ReadErrorCallback =
      base::RepeatingCallback<void(PersistentPrefStore::PrefReadError)>;

  // Reads `user_prefs` now when it has not been read yet and reports its read
  // error to `read_error_callback` (if given), as PREF_READ_ERROR_NONE too.
  // `managed_prefs` may be null.
  PrefService(scoped_refptr<PrefRegistry> pref_registry,
              scoped_refptr<PersistentPrefStore> user_prefs,
              scoped_refptr<PrefStore> managed_prefs,
              ReadErrorCallback read_error_callback = ReadErrorCallback());
  PrefService(const PrefService&) = delete;
  PrefService& operator=(const PrefService&) = delete;
  // Writes pending changes of the user layer.
  ~PrefService() override;

  void CommitPendingWrite(
      base::OnceClosure reply_callback = base::OnceClosure(),
      base::OnceClosure synchronous_done_callback = base::OnceClosure());

  // Null when `path` is not registered.
  const Preference* FindPreference(std::string_view path) const;
  bool IsManagedPreference(std::string_view path) const;
  bool IsUserModifiablePreference(std::string_view path) const;
  // True when a layer above the defaults holds a value of `path`.
  bool HasPrefPath(std::string_view path) const;

  bool GetBoolean(std::string_view path) const;
  int GetInteger(std::string_view path) const;
  double GetDouble(std::string_view path) const;
  const std::string& GetString(std::string_view path) const;
  base::FilePath GetFilePath(std::string_view path) const;
  const base::Value& GetValue(std::string_view path) const;
  const base::Value::Dict& GetDict(std::string_view path) const;
  const base::Value::List& GetList(std::string_view path) const;
  // The user layer's value, in effect or not; null when there is none.
  const base::Value* GetUserPrefValue(std::string_view path) const;
  const base::Value* GetDefaultPrefValue(std::string_view path) const;

  void Set(std::string_view path, const base::Value& value);
  void SetValue(std::string_view path, base::Value value);
  void SetBoolean(std::string_view path, bool value);
  void SetInteger(std::string_view path, int value);
  void SetDouble(std::string_view path, double value);
  void SetString(std::string_view path, std::string_view value);
  void SetFilePath(std::string_view path, const base::FilePath& value);
  void SetDict(std::string_view path, base::Value::Dict dict);
  void SetList(std::string_view path, base::Value::List list);
  // Removes the user's value.
  void ClearPref(std::string_view path);

  // `observer` hears of every effective change of `path` until removed.
  void AddPrefObserver(std::string_view path, PrefObserver* observer);
  void RemovePrefObserver(std::string_view path, PrefObserver* observer);

  PrefInitializationStatus GetInitializationStatus() const;

  // Tells the service that the user value of `path` was changed in place.
  void ReportUserPrefChanged(std::string_view path);

 private:
  friend class subtle::ScopedUserPrefUpdateBase;

  struct ObservedPref {
    std::vector<PrefObserver*> observers;
    // The effective value last reported, to tell real changes from rewrites of
    // the same value.
    std::optional<base::Value> last_value;
  };

  // PrefStore::Observer:
  void OnPrefValueChanged(std::string_view key) override;

  // The layer value of `store` for `pref` when it has the registered type.
  const base::Value* GetLayerValue(const PrefStore* store,
                                   const char* layer_name,
                                   std::string_view path,
                                   base::Value::Type type) const;
  const base::Value* GetManagedValue(std::string_view path,
                                     base::Value::Type type) const;
  const base::Value* GetUserValue(std::string_view path,
                                  base::Value::Type type) const;
  // The effective value; null only for an unregistered preference.
  const base::Value* GetEffectiveValue(std::string_view path) const;
  const base::Value& GetValueChecked(std::string_view path,
                                     base::Value::Type type) const;

  void SetUserPrefValue(std::string_view path, base::Value new_value);
  base::Value* GetMutableUserPref(std::string_view path,
                                  base::Value::Type type);
  uint32_t GetWriteFlags(std::string_view path) const;

  scoped_refptr<PrefRegistry> pref_registry_;
  scoped_refptr<PersistentPrefStore> user_pref_store_;
  scoped_refptr<PrefStore> managed_pref_store_;
  PersistentPrefStore::PrefReadError read_error_ =
      PersistentPrefStore::PREF_READ_ERROR_NONE;

  mutable std::map<std::string, Preference, std::less<>> preferences_;
  mutable std::set<std::string, std::less<>> reported_type_mismatches_;
  std::map<std::string, ObservedPref, std::less<>> observed_;
};

#endif  // COMPONENTS_PREFS_PREF_SERVICE_H_
