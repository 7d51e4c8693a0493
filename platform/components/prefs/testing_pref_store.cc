/*
 * Keeps preferences in an in-memory map and ignores the write flags throughout. SetValue() and
 * RemoveValue() notify observers only when the map reports a change, while edits made in place
 * through GetMutableValue() stay unannounced until ReportValueChanged() is called. ReadPrefs()
 * completes initialization before it returns, and a commit only raises a counter before the base
 * class takes the callbacks.
 */
#include "components/prefs/testing_pref_store.h"

#include <utility>

TestingPrefStore::TestingPrefStore() = default;

TestingPrefStore::~TestingPrefStore() = default;

bool TestingPrefStore::IsInitializationComplete() const {
  return initialized_;
}

bool TestingPrefStore::GetValue(std::string_view key,
                                const base::Value** result) const {
  return prefs_.GetValue(key, result);
}

base::Value::Dict TestingPrefStore::GetValues() const {
  return prefs_.AsDict();
}

void TestingPrefStore::SetValue(std::string_view key,
                                base::Value value,
                                uint32_t /*flags*/) {
  if (prefs_.SetValue(key, std::move(value))) {
    NotifyPrefValueChanged(key);
  }
}

void TestingPrefStore::RemoveValue(std::string_view key, uint32_t /*flags*/) {
  if (prefs_.RemoveValue(key)) {
    NotifyPrefValueChanged(key);
  }
}

bool TestingPrefStore::GetMutableValue(std::string_view key,
                                       base::Value** result) {
  return prefs_.GetValue(key, result);
}

void TestingPrefStore::ReportValueChanged(std::string_view key,
                                          uint32_t /*flags*/) {
  NotifyPrefValueChanged(key);
}

// The map's answer is dropped, so even a real change reaches no observer.
void TestingPrefStore::SetValueSilently(std::string_view key,
                                        base::Value value,
                                        uint32_t /*flags*/) {
  prefs_.SetValue(key, std::move(value));
}

bool TestingPrefStore::ReadOnly() const {
  return false;
}

PersistentPrefStore::PrefReadError TestingPrefStore::GetReadError() const {
  return PREF_READ_ERROR_NONE;
}

PersistentPrefStore::PrefReadError TestingPrefStore::ReadPrefs() {
  // The flag is set before the notification so that an observer asking IsInitializationComplete()
  // from its callback gets true.
  initialized_ = true;
  NotifyInitializationCompleted(true);
  return PREF_READ_ERROR_NONE;
}

void TestingPrefStore::CommitPendingWrite(
    base::OnceClosure reply_callback,
    base::OnceClosure synchronous_done_callback) {
  // Counts calls, not changes: a commit with nothing new still adds one.
  ++commit_count_;
  PersistentPrefStore::CommitPendingWrite(std::move(reply_callback),
                                          std::move(synchronous_done_callback));
}
