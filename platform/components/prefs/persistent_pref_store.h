// Mirrors the platform's PersistentPrefStore: a WriteablePrefStore backed by a
// file, read once at start (ReadPrefs) and written later. Left out:
// asynchronous reading, lossy-write scheduling from outside and the deletion of
// the backing file.
#ifndef COMPONENTS_PREFS_PERSISTENT_PREF_STORE_H_
#define COMPONENTS_PREFS_PERSISTENT_PREF_STORE_H_

#include "base/functional/callback.h"
#include "components/prefs/writeable_pref_store.h"

class PersistentPrefStore : public WriteablePrefStore {
 public:
  // The platform's numbering, which its logs and histograms show.
  enum PrefReadError {
    PREF_READ_ERROR_NONE = 0,
    PREF_READ_ERROR_JSON_PARSE = 1,
    PREF_READ_ERROR_JSON_TYPE = 2,
    PREF_READ_ERROR_ACCESS_DENIED = 3,
    PREF_READ_ERROR_FILE_OTHER = 4,
    PREF_READ_ERROR_NO_FILE = 6,
    PREF_READ_ERROR_JSON_REPEAT = 7,
    PREF_READ_ERROR_FILE_NOT_SPECIFIED = 9,
  };

  PersistentPrefStore() = default;

  // A store that is read-only never writes its file (for example because the
  // file could not be read and must not be replaced).
  virtual bool ReadOnly() const = 0;
  virtual PrefReadError GetReadError() const = 0;
  virtual PrefReadError ReadPrefs() = 0;

  // Writes pending changes now. `synchronous_done_callback` runs once the data
  // is on disk; `reply_callback` is posted to the calling sequence after that.
  virtual void CommitPendingWrite(
      base::OnceClosure reply_callback = base::OnceClosure(),
      base::OnceClosure synchronous_done_callback = base::OnceClosure());

 protected:
  ~PersistentPrefStore() override = default;
};

#endif  // COMPONENTS_PREFS_PERSISTENT_PREF_STORE_H_
