// Mirrors the platform's ScopedDictPrefUpdate and ScopedListPrefUpdate:
// in-place changes of a dictionary or list preference's user value. Get() makes
// the user value (a copy of the default when there is none) and the update's
// end reports the change; a value left equal to the default is removed again,
// and observers hear of it only if the effective value changed.
#ifndef COMPONENTS_PREFS_SCOPED_USER_PREF_UPDATE_H_
#define COMPONENTS_PREFS_SCOPED_USER_PREF_UPDATE_H_

#include <string>
#include <string_view>

#include "base/values.h"

class PrefService;

namespace subtle {

class ScopedUserPrefUpdateBase {
 public:
  ScopedUserPrefUpdateBase(const ScopedUserPrefUpdateBase&) = delete;
  ScopedUserPrefUpdateBase& operator=(const ScopedUserPrefUpdateBase&) = delete;

 protected:
  ScopedUserPrefUpdateBase(PrefService* service, std::string_view path);
  ~ScopedUserPrefUpdateBase();

  base::Value* GetValueOfType(base::Value::Type type);

 private:
  void Notify();

  PrefService* const service_;
  const std::string path_;
  base::Value* value_ = nullptr;
};

}  // namespace subtle

class ScopedDictPrefUpdate : public subtle::ScopedUserPrefUpdateBase {
 public:
  ScopedDictPrefUpdate(PrefService* service, std::string_view path);
  ~ScopedDictPrefUpdate();

  base::Value::Dict& Get();
  base::Value::Dict& operator*() { return Get(); }
  base::Value::Dict* operator->() { return &Get(); }
};

class ScopedListPrefUpdate : public subtle::ScopedUserPrefUpdateBase {
 public:
  ScopedListPrefUpdate(PrefService* service, std::string_view path);
  ~ScopedListPrefUpdate();

  base::Value::List& Get();
  base::Value::List& operator*() { return Get(); }
  base::Value::List* operator->() { return &Get(); }
};

#endif  // COMPONENTS_PREFS_SCOPED_USER_PREF_UPDATE_H_
