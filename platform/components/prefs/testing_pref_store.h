// Mirrors the platform's TestingPrefStore: an in-memory PersistentPrefStore for
// tests. Reading finds nothing and succeeds; commits are counted instead of
// written. Left out: the platform's switches for delaying initialization and
// for simulating read errors.
#ifndef COMPONENTS_PREFS_TESTING_PREF_STORE_H_
#define COMPONENTS_PREFS_TESTING_PREF_STORE_H_

#include <cstdint>
#include <string_view>

#include "base/values.h"
#include "components/prefs/persistent_pref_store.h"
#include "components/prefs/pref_value_map.h"

class TestingPrefStore : public PersistentPrefStore {
 public:
  TestingPrefStore();

  // PrefStore:
  bool IsInitializationComplete() const override;
  bool GetValue(std::string_view key,
                const base::Value** result) const override;
  base::Value::Dict GetValues() const override;

  // WriteablePrefStore:
  void SetValue(std::string_view key,
                base::Value value,
                uint32_t flags) override;
  void RemoveValue(std::string_view key, uint32_t flags) override;
  bool GetMutableValue(std::string_view key, base::Value** result) override;
  void ReportValueChanged(std::string_view key, uint32_t flags) override;
  void SetValueSilently(std::string_view key,
                        base::Value value,
                        uint32_t flags) override;

  // PersistentPrefStore:
  bool ReadOnly() const override;
  PrefReadError GetReadError() const override;
  PrefReadError ReadPrefs() override;
  void CommitPendingWrite(
      base::OnceClosure reply_callback = base::OnceClosure(),
      base::OnceClosure synchronous_done_callback =
          base::OnceClosure()) override;

  int commit_count() const { return commit_count_; }

 protected:
  ~TestingPrefStore() override;

 private:
  PrefValueMap prefs_;
  bool initialized_ = false;
  int commit_count_ = 0;
};

#endif  // COMPONENTS_PREFS_TESTING_PREF_STORE_H_
