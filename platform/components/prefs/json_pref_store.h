// Mirrors the platform's JsonPrefStore: the user layer of a PrefService kept in
// a JSON file ("Local State", "<profile>/Preferences"), as nested dictionaries
// split at the dots of the names.
//
// Reading (ReadPrefs, once at start): a missing file is an empty store
// (PREF_READ_ERROR_NO_FILE) whose file is written with the next batch, so it
// exists from then on. A file that is not JSON, or JSON that is not a
// dictionary, is moved aside to "<name>.bad" (replacing an older one, which is
// reported as PREF_READ_ERROR_JSON_REPEAT) and the store starts empty; if it
// cannot be moved aside, the store becomes read-only so the file is never
// replaced. A file that exists but cannot be read makes the store read-only
// too. Values of other preferences in the file are kept and written back.
//
// Writing: changes are batched and written after kCommitInterval, or at once by
// CommitPendingWrite() and by the store's destruction, through
// base::ImportantFileWriter::WriteFileAtomically (a temporary file renamed over
// the old one). A failed write is logged and stays pending for the next commit.
// Unlike the platform, the write runs on the store's own sequence, not on a
// background one.
//
// Left out: asynchronous reading, pref filters (tracked preferences) and the
// write histograms.
#ifndef COMPONENTS_PREFS_JSON_PREF_STORE_H_
#define COMPONENTS_PREFS_JSON_PREF_STORE_H_

#include <cstdint>
#include <string_view>

#include "base/files/file_path.h"
#include "base/time/time.h"
#include "base/timer/timer.h"
#include "base/values.h"
#include "components/prefs/persistent_pref_store.h"

class JsonPrefStore : public PersistentPrefStore {
 public:
  static constexpr base::TimeDelta kCommitInterval = base::Seconds(10);

  explicit JsonPrefStore(const base::FilePath& pref_filename);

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

  const base::FilePath& path() const { return path_; }
  bool HasPendingWriteForTesting() const {
    return pending_write_ || pending_lossy_write_;
  }

 protected:
  ~JsonPrefStore() override;

 private:
  // Schedules the batched write, or only marks a lossy change.
  void ScheduleWrite(uint32_t flags);
  void WriteNow();
  // Moves a corrupt file aside; false when it could not be moved.
  bool MoveAside(PrefReadError* error);

  const base::FilePath path_;
  base::Value::Dict prefs_;
  bool initialized_ = false;
  bool read_only_ = false;
  PrefReadError read_error_ = PREF_READ_ERROR_NONE;
  bool pending_write_ = false;
  bool pending_lossy_write_ = false;
  base::OneShotTimer write_timer_;
};

#endif  // COMPONENTS_PREFS_JSON_PREF_STORE_H_
