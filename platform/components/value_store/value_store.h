// Mirrors the platform's value_store::ValueStore: one extension's key-value
// storage area, with reads and writes that report the changes they make in the
// storage-change format (each changed key to {"oldValue", "newValue"}, each
// side present only when it exists). The platform keeps each store in a LevelDB
// folder; the stand-in keeps a dictionary in memory and, when given a file,
// persists it there as JSON, written atomically after every change. A file that
// does not parse is kept aside with the suffix ".bad" and the store starts
// empty, with an ERROR line; a file that cannot be read makes every operation
// fail and is never overwritten. A read-only store refuses every write. Runs on
// one sequence (the storage backend's), which is not checked. Left out: quotas,
// bytes in use, restore statuses and the settings' own change list type.
#ifndef COMPONENTS_VALUE_STORE_VALUE_STORE_H_
#define COMPONENTS_VALUE_STORE_VALUE_STORE_H_

#include <optional>
#include <string>
#include <vector>

#include "base/files/file_path.h"
#include "base/values.h"

namespace value_store {

class ValueStore {
 public:
  enum StatusCode {
    OK,
    // The store cannot be read (its file cannot be opened or read).
    OTHER_ERROR,
    // The change could not be written; nothing was changed.
    IO_ERROR,
    // The store takes no writes.
    READ_ONLY,
  };

  struct Status {
    Status();
    Status(StatusCode code, std::string message);
    bool ok() const { return code == OK; }

    StatusCode code = OK;
    std::string message;
  };

  struct ReadResult {
    Status status;
    base::Value::Dict settings;
  };

  struct WriteResult {
    Status status;
    // The keys whose value changed; empty when nothing changed or on failure.
    base::Value::Dict changes;
  };

  // An empty `file` keeps the store in memory only.
  ValueStore(base::FilePath file, bool read_only);
  ValueStore(const ValueStore&) = delete;
  ValueStore& operator=(const ValueStore&) = delete;
  ~ValueStore();

  // The values of `keys` that exist, or of every key for nullopt.
  ReadResult Get(const std::optional<std::vector<std::string>>& keys);
  // Sets each key of `values`; a key whose value stays equal is not a change.
  WriteResult Set(const base::Value::Dict& values);
  WriteResult Remove(const std::vector<std::string>& keys);
  WriteResult Clear();

 private:
  // Reads the file on first use. False when the store cannot be used.
  bool EnsureLoaded();
  // Persists `settings` and adopts it; on failure nothing changes.
  Status Commit(base::Value::Dict settings);

  const base::FilePath file_;
  const bool read_only_;
  bool loaded_ = false;
  Status load_status_;
  base::Value::Dict settings_;
};

}  // namespace value_store

#endif  // COMPONENTS_VALUE_STORE_VALUE_STORE_H_
