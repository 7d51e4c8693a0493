// Mirrors the platform's WriteablePrefStore: a PrefStore whose values can be
// set and removed. A change that leaves the value as it was notifies nobody.
#ifndef COMPONENTS_PREFS_WRITEABLE_PREF_STORE_H_
#define COMPONENTS_PREFS_WRITEABLE_PREF_STORE_H_

#include <cstdint>
#include <string_view>

#include "base/values.h"
#include "components/prefs/pref_store.h"

class WriteablePrefStore : public PrefStore {
 public:
  enum PrefWriteFlags : uint32_t {
    DEFAULT_PREF_WRITE_FLAGS = 0,
    // The change alone does not schedule a write of a persistent store.
    LOSSY_PREF_WRITE_FLAG = 1 << 1,
  };

  WriteablePrefStore() = default;

  virtual void SetValue(std::string_view key,
                        base::Value value,
                        uint32_t flags) = 0;
  virtual void RemoveValue(std::string_view key, uint32_t flags) = 0;
  // The store's own value of `key`, for changing it in place;
  // ReportValueChanged() must follow.
  virtual bool GetMutableValue(std::string_view key, base::Value** result) = 0;
  // Tells the observers (and a persistent store's writer) that the value of
  // `key` was changed in place.
  virtual void ReportValueChanged(std::string_view key, uint32_t flags) = 0;
  // SetValue() without notifying the observers.
  virtual void SetValueSilently(std::string_view key,
                                base::Value value,
                                uint32_t flags) = 0;

 protected:
  ~WriteablePrefStore() override = default;
};

#endif  // COMPONENTS_PREFS_WRITEABLE_PREF_STORE_H_
