/*
 * Holds preferences in memory as a dictionary and mirrors them to a JSON file. ReadPrefs fills the
 * dictionary and decides whether the file may be written at all; each later change goes through
 * ScheduleWrite, which marks it pending and leaves the writing to WriteNow, by timer or at once. A
 * read-only store still accepts changes and notifies observers, but its file stays untouched.
 */
#include "components/prefs/json_pref_store.h"

#include <errno.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <utility>

#include "base/files/file_util.h"
#include "base/files/important_file_writer.h"
#include "base/functional/bind.h"
#include "base/json/json_reader.h"
#include "base/json/json_writer.h"
#include "base/location.h"
#include "base/logging.h"
#include "base/task/sequenced_task_runner.h"

namespace {

// The suffix of a corrupt preference file kept aside ("Preferences.bad").
constexpr char kBadExtension[] = "bad";

}  // namespace

JsonPrefStore::JsonPrefStore(const base::FilePath& pref_filename)
    : path_(pref_filename) {}

JsonPrefStore::~JsonPrefStore() {
  CommitPendingWrite();
}

bool JsonPrefStore::IsInitializationComplete() const {
  return initialized_;
}

// A null `result` just asks whether the key exists. The returned pointer refers into the store's
// own dictionary, so it should not be kept across changes; on a miss `*result` is left as it was.
bool JsonPrefStore::GetValue(std::string_view key,
                             const base::Value** result) const {
  const base::Value* value = prefs_.FindByDottedPath(key);
  if (!value) {
    return false;
  }
  if (result) {
    *result = value;
  }
  return true;
}

base::Value::Dict JsonPrefStore::GetValues() const {
  return prefs_.Clone();
}

void JsonPrefStore::SetValue(std::string_view key,
                             base::Value value,
                             uint32_t flags) {
  const base::Value* old_value = prefs_.FindByDottedPath(key);
  // Setting an equal value causes neither a write nor a notification.
  if (old_value && *old_value == value) {
    return;
  }
  prefs_.SetByDottedPath(key, std::move(value));
  ScheduleWrite(flags);
  // Notifies last, so that observers reading the store see the new value.
  NotifyPrefValueChanged(key);
}

void JsonPrefStore::RemoveValue(std::string_view key, uint32_t flags) {
  if (prefs_.RemoveByDottedPath(key)) {
    ScheduleWrite(flags);
    NotifyPrefValueChanged(key);
  }
}

// The store cannot see edits made through this pointer; the caller reports them with
// ReportValueChanged, which writes and notifies without comparing.
bool JsonPrefStore::GetMutableValue(std::string_view key,
                                    base::Value** result) {
  base::Value* value = prefs_.FindByDottedPath(key);
  if (!value) {
    return false;
  }
  if (result) {
    *result = value;
  }
  return true;
}

void JsonPrefStore::ReportValueChanged(std::string_view key, uint32_t flags) {
  ScheduleWrite(flags);
  NotifyPrefValueChanged(key);
}

// Like SetValue, but observers are not told; the change is still written.
void JsonPrefStore::SetValueSilently(std::string_view key,
                                     base::Value value,
                                     uint32_t flags) {
  const base::Value* old_value = prefs_.FindByDottedPath(key);
  if (old_value && *old_value == value) {
    return;
  }
  prefs_.SetByDottedPath(key, std::move(value));
  ScheduleWrite(flags);
}

bool JsonPrefStore::ReadOnly() const {
  return read_only_;
}

PersistentPrefStore::PrefReadError JsonPrefStore::GetReadError() const {
  return read_error_;
}

PersistentPrefStore::PrefReadError JsonPrefStore::ReadPrefs() {
  prefs_ = base::Value::Dict();
  read_error_ = PREF_READ_ERROR_NONE;
  bool new_file = false;

  // Without a path the store lives in memory only.
  if (path_.empty()) {
    read_error_ = PREF_READ_ERROR_FILE_NOT_SPECIFIED;
    read_only_ = true;
  } else if (!base::PathExists(path_)) {
    // A first start: the new file is written like a change, so that it exists
    // from now on.
    read_error_ = PREF_READ_ERROR_NO_FILE;
    new_file = true;
  } else {
    std::string contents;
    if (!base::ReadFileToString(path_, &contents)) {
      // The access() call must come first, as errno tells the reason only after it has failed.
      read_error_ =
          (access(path_.value().c_str(), R_OK) != 0 && errno == EACCES)
              ? PREF_READ_ERROR_ACCESS_DENIED
              : PREF_READ_ERROR_FILE_OTHER;
      // The file may hold the user's settings: never replace what could not be
      // read.
      read_only_ = true;
      LOG(ERROR)
          << "Cannot read the preferences file " << path_.value()
          << "; starting with default values and not writing it (read error "
          << read_error_ << ")";
    } else {
      std::optional<base::Value> value = base::JSONReader::Read(contents);
      // Text that does not parse gives no value and counts as a parse error; valid JSON such as
      // [1] gives a value of the wrong type.
      if (!value || !value->is_dict()) {
        read_error_ =
            value ? PREF_READ_ERROR_JSON_TYPE : PREF_READ_ERROR_JSON_PARSE;
        // MoveAside may change the error code, so the message is logged after it and shows the
        // final one.
        if (MoveAside(&read_error_)) {
          LOG(ERROR) << "The preferences file " << path_.value()
                     << (value ? " does not hold a dictionary"
                               : " is not valid JSON")
                     << "; kept aside with the suffix ." << kBadExtension
                     << ", starting with default values (read error "
                     << read_error_ << ")";
        } else {
          read_only_ = true;
          LOG(ERROR) << "The preferences file " << path_.value()
                     << " is corrupt and could not be kept aside; starting "
                        "with default values "
                        "and not writing it (read error "
                     << read_error_ << ")";
        }
      } else {
        prefs_ = std::move(*value).TakeDict();
      }
    }
  }

  // Set before the notification, so that observers find the store initialized. This happens after
  // a failed read too: the store is then usable, but empty.
  initialized_ = true;
  // Only a missing file is written without a change; after a corrupt one was moved aside, the next
  // change creates the file.
  if (new_file) {
    ScheduleWrite(DEFAULT_PREF_WRITE_FLAGS);
  }
  NotifyInitializationCompleted(true);
  return read_error_;
}

bool JsonPrefStore::MoveAside(PrefReadError* error) {
  // Replaces an existing extension: "Preferences" becomes "Preferences.bad", while "prefs.json"
  // would become "prefs.bad".
  const base::FilePath bad = path_.ReplaceExtension(kBadExtension);
  // Checked before the move, since afterwards the file exists in either case.
  const bool bad_existed = base::PathExists(bad);
  if (!base::Move(path_, bad)) {
    return false;
  }
  // Reported separately: a second corrupt file in a row hints at a cause that
  // persists.
  if (bad_existed && *error == PREF_READ_ERROR_JSON_PARSE) {
    *error = PREF_READ_ERROR_JSON_REPEAT;
  }
  return true;
}

void JsonPrefStore::CommitPendingWrite(
    base::OnceClosure reply_callback,
    base::OnceClosure synchronous_done_callback) {
  // A lossy change, which starts no timer of its own, is enough to cause a write here.
  if (pending_write_ || pending_lossy_write_) {
    WriteNow();
  }
  // Passed on whether or not the write succeeded.
  PersistentPrefStore::CommitPendingWrite(std::move(reply_callback),
                                          std::move(synchronous_done_callback));
}

void JsonPrefStore::ScheduleWrite(uint32_t flags) {
  // A lossy change waits for the next ordinary write or commit, which saves the whole dictionary
  // and so includes it.
  if (flags & LOSSY_PREF_WRITE_FLAG) {
    pending_lossy_write_ = true;
    return;
  }
  pending_write_ = true;
  if (read_only_) {
    return;
  }
  // Without a sequence to batch on there is no later: write at once.
  if (!base::SequencedTaskRunner::HasCurrentDefault()) {
    WriteNow();
    return;
  }
  // A running timer is not restarted: a change at 0 s sets the write for 10 s, and one at 7 s goes
  // along with it. Restarting would let steady changes postpone the write again and again.
  if (!write_timer_.IsRunning()) {
    // Unretained works because the timer is a member: destroying the store destroys the timer and
    // cancels its task.
    write_timer_.Start(
        FROM_HERE, kCommitInterval,
        base::BindOnce(&JsonPrefStore::WriteNow, base::Unretained(this)));
  }
}

void JsonPrefStore::WriteNow() {
  // An early commit makes the scheduled write redundant. After a failed write the timer stays
  // stopped until the next change that is not lossy.
  write_timer_.Stop();
  if (read_only_) {
    return;
  }
  std::string data;
  if (!base::JSONWriter::Write(prefs_, &data)) {
    LOG(ERROR) << "Cannot serialize the preferences of " << path_.value();
    return;
  }
  if (!base::ImportantFileWriter::WriteFileAtomically(path_, data)) {
    // Kept pending: the next commit (at the latest the store's destruction)
    // tries again.
    LOG(ERROR) << "Cannot write the preferences file " << path_.value();
    return;
  }
  // Cleared only after success, and both together, because the file now holds every change.
  pending_write_ = false;
  pending_lossy_write_ = false;
}
