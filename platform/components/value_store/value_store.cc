/*
 * Holds a key-value dictionary in memory, backed by an optional JSON file that is read on first
 * use. A write checks the read-only flag, loads, and prepares the new dictionary beside a record
 * of the changes. Commit() then writes the file before replacing the dictionary in memory. Changes
 * are returned only when the commit succeeds, and a write that changes nothing skips it. The
 * outcome of the first load is remembered and decides whether later operations can run.
 */
#include "components/value_store/value_store.h"

#include <utility>

#include "base/files/file_util.h"
#include "base/files/important_file_writer.h"
#include "base/json/json_reader.h"
#include "base/json/json_writer.h"
#include "base/logging.h"

namespace value_store {

namespace {

constexpr char kOldValueKey[] = "oldValue";
constexpr char kNewValueKey[] = "newValue";
constexpr char kReadOnlyError[] = "This is a read-only store.";

// Clones both values, so the record does not depend on the store's dictionary, which a commit
// replaces. A null pointer leaves its side out, unlike a stored JSON null: setting a new key to
// null records {"newValue": null}.
void AddChange(base::Value::Dict& changes,
               const std::string& key,
               const base::Value* old_value,
               const base::Value* new_value) {
  base::Value::Dict record;
  if (old_value) {
    record.Set(kOldValueKey, old_value->Clone());
  }
  if (new_value) {
    record.Set(kNewValueKey, new_value->Clone());
  }
  changes.Set(key, std::move(record));
}

}  // namespace

ValueStore::Status::Status() = default;

ValueStore::Status::Status(StatusCode code, std::string message)
    : code(code), message(std::move(message)) {}

ValueStore::ValueStore(base::FilePath file, bool read_only)
    : file_(std::move(file)), read_only_(read_only) {}

ValueStore::~ValueStore() = default;

ValueStore::ReadResult ValueStore::Get(
    const std::optional<std::vector<std::string>>& keys) {
  ReadResult result;
  if (!EnsureLoaded()) {
    result.status = load_status_;
    return result;
  }
  if (!keys) {
    result.settings = settings_.Clone();
    return result;
  }
  // Missing keys are skipped without an error. An empty list, unlike nullopt, gives an empty
  // result.
  for (const std::string& key : *keys) {
    if (const base::Value* value = settings_.Find(key)) {
      result.settings.Set(key, value->Clone());
    }
  }
  return result;
}

ValueStore::WriteResult ValueStore::Set(const base::Value::Dict& values) {
  WriteResult result;
  // Checked before loading, so a refused write neither reads the file nor moves a corrupt one
  // aside.
  if (read_only_) {
    result.status = Status(READ_ONLY, kReadOnlyError);
    return result;
  }
  if (!EnsureLoaded()) {
    result.status = load_status_;
    return result;
  }
  // Edits go to a copy, so a failed commit leaves settings_ as it was.
  base::Value::Dict updated = settings_.Clone();
  base::Value::Dict changes;
  for (const auto [key, value] : values) {
    const base::Value* old_value = settings_.Find(key);
    // With {"a": 1} stored, setting {"a": 1, "b": 2} skips a and records only b, as {"newValue":
    // 2}.
    if (old_value && *old_value == value) {
      continue;
    }
    AddChange(changes, key, old_value, &value);
    updated.Set(key, value.Clone());
  }
  if (!changes.empty()) {
    result.status = Commit(std::move(updated));
    if (result.status.ok()) {
      result.changes = std::move(changes);
    }
  }
  return result;
}

ValueStore::WriteResult ValueStore::Remove(
    const std::vector<std::string>& keys) {
  WriteResult result;
  if (read_only_) {
    result.status = Status(READ_ONLY, kReadOnlyError);
    return result;
  }
  if (!EnsureLoaded()) {
    result.status = load_status_;
    return result;
  }
  base::Value::Dict updated = settings_.Clone();
  base::Value::Dict changes;
  for (const std::string& key : keys) {
    // The lookup uses settings_, not the copy, so a key listed twice finds its old value both
    // times and the second record replaces an equal one.
    if (const base::Value* old_value = settings_.Find(key)) {
      AddChange(changes, key, old_value, nullptr);
      updated.Remove(key);
    }
  }
  if (!changes.empty()) {
    result.status = Commit(std::move(updated));
    if (result.status.ok()) {
      result.changes = std::move(changes);
    }
  }
  return result;
}

ValueStore::WriteResult ValueStore::Clear() {
  WriteResult result;
  if (read_only_) {
    result.status = Status(READ_ONLY, kReadOnlyError);
    return result;
  }
  if (!EnsureLoaded()) {
    result.status = load_status_;
    return result;
  }
  base::Value::Dict changes;
  for (const auto [key, value] : settings_) {
    AddChange(changes, key, &value, nullptr);
  }
  if (!changes.empty()) {
    // Clearing writes an empty dictionary to the file rather than deleting it.
    result.status = Commit(base::Value::Dict());
    if (result.status.ok()) {
      result.changes = std::move(changes);
    }
  }
  return result;
}

bool ValueStore::EnsureLoaded() {
  if (loaded_) {
    return load_status_.ok();
  }
  // Set before the attempt, so a failed load is not retried: load_status_ keeps the error for the
  // life of the object.
  loaded_ = true;
  if (file_.empty() || !base::PathExists(file_)) {
    return true;
  }
  std::string contents;
  if (!base::ReadFileToString(file_, &contents)) {
    LOG(ERROR) << "Cannot read the storage file " << file_.value();
    load_status_ = Status(OTHER_ERROR, "Cannot read the storage file.");
    return false;
  }
  std::optional<base::Value> parsed = base::JSONReader::Read(contents);
  // Valid JSON that is not a dictionary, such as [1, 2], counts as corrupt too.
  if (parsed && parsed->is_dict()) {
    settings_ = std::move(*parsed).TakeDict();
    return true;
  }
  // Keep the unreadable data for a later look rather than overwrite it with the
  // next write.
  const base::FilePath bad = file_.AddExtensionASCII("bad");
  if (!base::Move(file_, bad)) {
    LOG(ERROR) << "Corrupt storage file " << file_.value()
               << " cannot be moved aside";
    // The error also blocks later writes, which would otherwise replace the data still at file_.
    load_status_ = Status(OTHER_ERROR, "Cannot read the storage file.");
    return false;
  }
  LOG(ERROR) << "Corrupt storage file " << file_.value() << " kept as "
             << bad.value() << "; the storage area starts empty";
  return true;
}

ValueStore::Status ValueStore::Commit(base::Value::Dict settings) {
  if (!file_.empty()) {
    std::string json;
    // The steps stop at the first failure. The clone is needed because the dictionary itself is
    // adopted below.
    if (!base::JSONWriter::Write(base::Value(settings.Clone()), &json) ||
        !base::CreateDirectory(file_.DirName()) ||
        !base::ImportantFileWriter::WriteFileAtomically(file_, json)) {
      LOG(ERROR) << "Cannot write the storage file " << file_.value();
      return Status(IO_ERROR, "Cannot write the storage file.");
    }
  }
  settings_ = std::move(settings);
  return Status();
}

}  // namespace value_store
