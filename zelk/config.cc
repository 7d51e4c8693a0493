/*
 * Keeps a copy of one extension's local storage in memory and turns differences into per-key
 * notifications. A read compares the storage with the copy, builds a change dictionary and feeds
 * it to OnStorageChanged, the same path the front end's own reports take, so updating the copy and
 * calling listeners happen in one place. After the first successful read the storage observer is
 * attached and a second read starts. Unloading the extension drops the copy and the observer;
 * Shutdown ends loading and observing for good but leaves the copy readable. Writes do not touch
 * the copy; their values come back as reports.
 */
#include "zelk/config.h"

#include <utility>
#include <vector>

#include "base/functional/bind.h"
#include "base/json/json_writer.h"
#include "base/logging.h"
#include "base/trace_event/trace_event.h"
#include "chrome/browser/profiles/profile.h"
#include "components/prefs/pref_service.h"
#include "extensions/browser/api/storage/settings_namespace.h"
#include "extensions/common/extension.h"
#include "zelk/pref_names.h"

namespace zelk {

namespace {

constexpr char kHomePageUrlKey[] = "homePageUrl";
constexpr char kConnectedKey[] = "connected";
constexpr char kOldValueKey[] = "oldValue";
constexpr char kNewValueKey[] = "newValue";

// The extension keeps its own logs in the same area; they are large and no part
// of the configuration.
bool IsIgnoredKey(const std::string& key) {
  return key == "logs" || key == "objectsLog";
}

// Searches every state the registry tracks, disabled extensions included, so an installed
// extension is found even when it is not enabled. Returns null without a registry or when the
// extension is not installed.
const extensions::Extension* FindZelkExtension(Profile* profile) {
  extensions::ExtensionRegistry* registry =
      extensions::ExtensionRegistry::Get(profile);
  if (!registry) {
    return nullptr;
  }
  return registry->GetExtensionById(kZelkExtensionId,
                                    extensions::ExtensionRegistry::EVERYTHING);
}

bool IsZelkExtension(const extensions::Extension* extension) {
  return extension && extension->id() == kZelkExtensionId;
}

}  // namespace

namespace internal {

// Steps whichever iterator holds the smaller key, or both on equal keys. With old {gone: 1, kept:
// 2} and new {kept: 2, new: 3}, "gone" gets a record with only an old value, "kept" is equal and
// skipped, and "new" gets a record with only a new value.
base::Value::Dict BuildExtensionDataChanges(base::Value::Dict* old_data,
                                            base::Value::Dict new_data) {
  // Both dictionaries iterate in ascending key order, so one merge walk yields
  // the union of the keys in that order.
  base::Value::Dict changes;
  // Stands in for a null old_data, so each key of new_data takes the added branch.
  base::Value::Dict no_data;
  base::Value::Dict& old_dict = old_data ? *old_data : no_data;
  auto old_it = old_dict.begin();
  auto new_it = new_data.begin();
  while (old_it != old_dict.end() || new_it != new_data.end()) {
    base::Value* old_value = nullptr;
    base::Value* new_value = nullptr;
    const std::string* key = nullptr;
    // The end tests come first because an exhausted iterator must not be dereferenced; an
    // exhausted side counts as larger than any key.
    if (new_it == new_data.end() ||
        (old_it != old_dict.end() && old_it->first < new_it->first)) {
      key = &old_it->first;
      old_value = &old_it->second;
      ++old_it;
    } else if (old_it == old_dict.end() || new_it->first < old_it->first) {
      key = &new_it->first;
      new_value = &new_it->second;
      ++new_it;
    } else {
      key = &new_it->first;
      old_value = &old_it->second;
      new_value = &new_it->second;
      ++old_it;
      ++new_it;
    }
    // Equality of base::Value covers the type as well, so 2 and 2.0 differ and produce a record.
    if (old_value && new_value && *old_value == *new_value) {
      continue;
    }
    base::Value::Dict record;
    // A missing side leaves its key out of the record. OnStorageChanged reads an absent "newValue"
    // as a removal.
    if (old_value) {
      record.Set(kOldValueKey, std::move(*old_value));
    }
    if (new_value) {
      record.Set(kNewValueKey, std::move(*new_value));
    }
    changes.Set(*key, std::move(record));
  }
  return changes;
}

}  // namespace internal

Config::Config(Profile* profile) : profile_(profile) {
  // allow_extension_installation matches these IDs as exact text. The set is filled only here.
  allowed_extension_ids.insert(kZelkExtensionId);
  allowed_extension_ids.insert("pbgcmjoaelfkhdinpamgcobkedjlhfni");
  allowed_extension_ids.insert("jdoakfnhbmelgicpnhafjkoldbmgepci");
  allowed_extension_ids.insert("mkcgpaedjhfnoblikcmdgepajnhofbli");
  allowed_extension_ids.insert("ofdkjbmnheaplgcikpojdmfbngaehlck");
  // The observer lives exactly as long as this Config, so it needs no weak
  // reference.
  key_observers.emplace(kHomePageUrlKey,
                        base::BindRepeating(&Config::on_home_page_url_changed,
                                            base::Unretained(this)));
  prefs_ = profile_->GetPrefs();

  extensions::ExtensionRegistry* registry =
      extensions::ExtensionRegistry::Get(profile_);
  // Without a registry no load event can arrive, so the Config stays unloaded: the getters return
  // nothing and browsing is denied.
  if (!registry) {
    LOG(WARNING)
        << "zelk::Config::Config - ExtensionRegistry unavailable for profile";
    return;
  }
  registry_observation_.Observe(registry);
  // An extension that is already enabled sends no load event to a new observer, so its data is
  // requested here. One enabled later arrives through OnExtensionLoaded.
  if (registry->enabled_extensions().Contains(kZelkExtensionId)) {
    load_zelk_extension_data();
  }
}

Config::~Config() {
  LOG(ZELK) << "zelk::Config::~Config - Destroying Config object for profile: "
            << profile_path_for_logging();
  // Pending read and write completions must find nothing to run into.
  weak_ptr_factory_.InvalidateWeakPtrs();
}

// A failed check only logs and ends the attempt, with no retry; the next load event or explicit
// call starts over. The copy changes later, in on_extension_data_read.
void Config::load_zelk_extension_data() {
  LOG(ZELK) << "zelk::ConfigurationManager::load_extension_data";
  if (is_shut_down) {
    LOG(ZELK) << "zelk::Config::load_zelk_extension_data - Ignoring load "
                 "request after Shutdown";
    return;
  }

  TRACE_EVENT0("browser", "Config::read_extension_data");
  LOG(ZELK) << "zelk::Config::read_extension_data - Reading extension data: "
            << kZelkExtensionId;
  const extensions::Extension* extension = FindZelkExtension(profile_);
  if (!extension) {
    LOG(WARNING) << "zelk::Config::read_extension_data - Extension not found: "
                 << kZelkExtensionId;
    return;
  }
  extensions::StorageFrontend* frontend =
      extensions::StorageFrontend::Get(profile_);
  if (!frontend) {
    LOG(ERROR) << "zelk::Config::read_extension_data - StorageFrontend is null";
    return;
  }
  if (!frontend->IsStorageEnabled(extensions::settings_namespace::LOCAL)) {
    LOG(ERROR) << "zelk::Config::read_extension_data - Storage is not enabled";
    return;
  }
  // No key list means the whole area, which the comparison needs in order to notice removed keys.
  // The weak pointer drops the result if the Config is gone when it arrives.
  frontend->GetValues(scoped_refptr<const extensions::Extension>(extension),
                      extensions::StorageAreaNamespace::kLocal,
                      /*keys=*/std::nullopt,
                      base::BindOnce(&Config::on_extension_data_read,
                                     weak_ptr_factory_.GetWeakPtr()));
}

// A failure or a missing dictionary leaves the copy and the observer as they were. An empty
// dictionary is a valid result and makes the Config loaded.
void Config::on_extension_data_read(
    extensions::StorageFrontend::GetResult result) {
  // Weak pointers are invalidated only in the destructor, so a result can still arrive after
  // Shutdown.
  if (is_shut_down) {
    LOG(ZELK) << "zelk::Config::on_extension_data_read - Ignoring result after "
                 "Shutdown";
    return;
  }
  TRACE_EVENT0("browser", "Config::on_extension_data_read");
  LOG(ZELK) << "zelk::Config::on_extension_data_read Start";
  if (!result.status.success) {
    LOG(ERROR) << "zelk::Config::on_extension_data_read - Error: "
               << result.status.error.value_or("Unknown error");
    return;
  }
  if (!result.data) {
    LOG(ZELK) << "zelk::Config::on_extension_data_read - No data";
    return;
  }

  base::Value::Dict new_data = std::move(*result.data);
  // Removed before the comparison because OnStorageChanged does not store these keys: left in,
  // stored logs would make each read look changed.
  new_data.Remove("logs");
  new_data.Remove("objectsLog");

  // This is where the sequence of read, attach and second read normally ends: the second result
  // equals the copy.
  if (extension_data_ && *extension_data_ == new_data) {
    LOG(ZELK) << "zelk::Config::on_extension_data_read - Extension data "
                 "unmodified. nothing to "
                 "update.";
    return;
  }
  LOG(ZELK)
      << "zelk::Config::on_extension_data_read - New extension data detected. "
         "publishing...";

  // The changed keys' old values move into the records; OnStorageChanged below
  // replaces or removes each of them before any listener runs.
  base::Value::Dict changes = internal::BuildExtensionDataChanges(
      extension_data_ ? &*extension_data_ : nullptr, std::move(new_data));
  // OnStorageChanged drops changes while there is no copy, so an empty one must exist first. It
  // also makes an area without keys count as loaded.
  if (!extension_data_) {
    extension_data_.emplace();
  }
  if (!changes.empty()) {
    OnStorageChanged(kZelkExtensionId, extensions::StorageAreaNamespace::kLocal,
                     base::Value(std::move(changes)));
  }
  attach_storage_listener_if_needed();
}

// Called after each read that found something new, but attaches once until detach_storage_listener
// clears the flag.
void Config::attach_storage_listener_if_needed() {
  // A listener run by the publication may have shut this Config down; an
  // observer added now would outlive it in the front end's list.
  if (storage_listener_attached || is_shut_down) {
    return;
  }
  extensions::StorageFrontend* frontend =
      extensions::StorageFrontend::Get(profile_);
  if (!frontend) {
    return;
  }
  frontend->AddObserver(this);
  // Set before the second read starts. If that read finds changes it comes back to this method,
  // and the flag then prevents another registration and another read.
  storage_listener_attached = true;
  LOG(ZELK) << "zelk::Config::attach_storage_listener_if_needed - Switched to "
               "storage listener "
               "mode";
  // Covers changes made between the first read and the attachment.
  load_zelk_extension_data();
}

// The flag is cleared even when the front end is no longer available, so a later load can attach
// again.
void Config::detach_storage_listener() {
  if (!storage_listener_attached) {
    return;
  }
  if (extensions::StorageFrontend* frontend =
          extensions::StorageFrontend::Get(profile_)) {
    frontend->RemoveObserver(this);
  }
  storage_listener_attached = false;
}

// Serves both the front end's reports and the dictionaries built by on_extension_data_read. Old
// values are passed on to the listeners as given, without a comparison against the copy.
void Config::OnStorageChanged(const extensions::ExtensionId& extension_id,
                              extensions::StorageAreaNamespace storage_area,
                              const base::Value& changes) {
  if (extension_id != kZelkExtensionId ||
      storage_area != extensions::StorageAreaNamespace::kLocal) {
    return;
  }
  LOG(ZELK) << "zelk::Config::OnStorageChanged - Received storage change "
               "notification";
  if (!changes.is_dict()) {
    LOG(WARNING)
        << "zelk::Config::OnStorageChanged - Changes is not a dictionary";
    return;
  }
  // Dropped rather than stored, since a copy holding only these keys would pass for a fully loaded
  // one.
  if (!extension_data_) {
    LOG(WARNING) << "zelk::Config::OnStorageChanged - Extension data not "
                    "loaded yet, ignoring "
                    "changes";
    return;
  }

  const base::Value::Dict& change_dict = changes.GetDict();
  // Apply the whole batch first, so every listener sees the data with all of it
  // applied.
  for (const auto [key, record] : change_dict) {
    // Bad records are skipped one by one, so the rest of the batch still applies. The second loop
    // repeats this test to cover the same keys.
    if (IsIgnoredKey(key) || !record.is_dict()) {
      continue;
    }
    // Only the presence of "newValue" counts: a null value is stored, an absent one removes the
    // key. The value is cloned because the second loop reads the record again.
    if (const base::Value* new_value = record.GetDict().Find(kNewValueKey)) {
      extension_data_->Set(key, new_value->Clone());
      LOG(ZELK) << "zelk::Config::OnStorageChanged - Updated key: " << key;
    } else {
      extension_data_->Remove(key);
      LOG(ZELK) << "zelk::Config::OnStorageChanged - Removed key: " << key;
    }
  }

  for (const auto [key, record] : change_dict) {
    if (IsIgnoredKey(key) || !record.is_dict()) {
      continue;
    }
    // Both pointers lead into `changes` and not into the copy, so they stay valid even if a
    // listener causes the copy to change.
    const base::Value* old_value = record.GetDict().Find(kOldValueKey);
    const base::Value* new_value = record.GetDict().Find(kNewValueKey);
    // The observer goes first so that subscribers of "homePageUrl" already find the new page in
    // cached_new_tab_page_url.
    auto observer = key_observers.find(key);
    if (observer != key_observers.end()) {
      observer->second.Run(old_value, new_value);
    }
    // Looked up after the observer ran: a listener may have subscribed to this
    // key meanwhile.
    auto subscribers = key_subscribers.find(key);
    if (subscribers != key_subscribers.end()) {
      subscribers->second->Notify(old_value, new_value);
    }
  }
}

// Failures found here run the completion before this method returns; otherwise
// on_extension_data_written runs it. An empty completion is accepted. If the Config is destroyed
// while the write is pending, the completion is dropped without running.
void Config::write_zelk_extension_value(const std::string& key,
                                        base::Value value,
                                        WriteCompletion completion) {
  LOG(ZELK) << "zelk::Config::write_zelk_extension_value - Writing key: "
            << key;
  base::Value::Dict values;
  values.Set(key, std::move(value));

  TRACE_EVENT0("browser", "Config::write_extension_data");
  std::string json;
  base::JSONWriter::WriteWithOptions(
      values, base::JSONWriter::OPTIONS_PRETTY_PRINT, &json);
  LOG(ZELK) << "zelk::Config::write_extension_data - Writing extension data: "
            << kZelkExtensionId << ", values: " << json;

  const extensions::Extension* extension = FindZelkExtension(profile_);
  if (!extension) {
    LOG(ERROR) << "zelk::Config::write_extension_data - Extension not found: "
               << kZelkExtensionId;
    if (completion) {
      std::move(completion).Run(false, "Extension not found");
    }
    return;
  }
  extensions::StorageFrontend* frontend =
      extensions::StorageFrontend::Get(profile_);
  if (!frontend) {
    LOG(ERROR)
        << "zelk::Config::write_extension_data - StorageFrontend not found";
    if (completion) {
      std::move(completion).Run(false, "StorageFrontend not found");
    }
    return;
  }
  frontend->Set(
      scoped_refptr<const extensions::Extension>(extension),
      extensions::StorageAreaNamespace::kLocal, std::move(values),
      base::BindOnce(&Config::on_extension_data_written,
                     weak_ptr_factory_.GetWeakPtr(), std::move(completion)));
}

// The completion gets status.error as it is, possibly empty even on failure; the text "Unknown
// error" goes to the log only.
void Config::on_extension_data_written(
    WriteCompletion completion,
    extensions::StorageFrontend::ResultStatus status) {
  TRACE_EVENT0("browser", "Config::on_extension_data_written");
  LOG(ZELK) << "zelk::Config::on_extension_data_written - Success: "
            << (status.success ? 1 : 0);
  if (!status.success) {
    LOG(ERROR) << "zelk::Config::on_extension_data_written - Error: "
               << status.error.value_or("Unknown error");
    if (completion) {
      std::move(completion).Run(false, status.error);
    }
    return;
  }
  if (completion) {
    std::move(completion).Run(true, std::nullopt);
  }
}

// The clone stays valid whatever later batches do to the copy. Missing data and a missing key both
// give nullopt, so the result alone does not tell them apart.
std::optional<base::Value> Config::get_extension_value(
    const std::string& key) const {
  if (!extension_data_) {
    LOG(WARNING)
        << "zelk::Config::get_extension_value - extension_data_ not loaded";
    return std::nullopt;
  }
  const base::Value* value = extension_data_->Find(key);
  if (!value) {
    LOG(INFO) << "zelk::Config::get_extension_value - Key not found: " << key;
    return std::nullopt;
  }
  return value->Clone();
}

// An empty dictionary means loaded but without keys, unlike nullopt. The ignored log keys do not
// appear, since neither reads nor reports store them.
std::optional<base::Value::Dict> Config::get_extension_data() const {
  if (!extension_data_) {
    LOG(ZELK)
        << "zelk::Config::get_extension_data - extension_data_ not loaded";
    return std::nullopt;
  }
  return extension_data_->Clone();
}

// Denies unless the stored "connected" is the boolean true. Missing data, a missing key and a
// wrong type, such as the text "true" or the number 1, give false, so browsing is also denied
// between an unload and the next read.
bool Config::should_allow_internet_browsing() const {
  if (internet_browsing_always_allowed_) {
    return true;
  }
  if (!extension_data_) {
    LOG(ZELK) << "zelk::Config::should_allow_internet_browsing - Extension "
                 "data not loaded, "
                 "denying browsing";
    return false;
  }
  std::optional<base::Value> connected = get_extension_value(kConnectedKey);
  if (!connected) {
    LOG(ZELK) << "zelk::Config::should_allow_internet_browsing - 'connected' "
                 "key not found, "
                 "denying browsing";
    return false;
  }
  if (!connected->is_bool()) {
    LOG(WARNING) << "zelk::Config::should_allow_internet_browsing - "
                    "'connected' is not a boolean";
    return false;
  }
  return connected->GetBool();
}

// The comparison is exact and case-sensitive, so an ID in capitals or one letter short is refused.
bool Config::allow_extension_installation(
    const std::string& extension_id) const {
  if (all_extensions_allowed_) {
    return true;
  }
  if (allowed_extension_ids.contains(extension_id)) {
    LOG(ZELK) << "zelk::Config::allow_extension_installation - Allowing "
                 "extension installation: "
              << extension_id;
    return true;
  }
  LOG(ZELK) << "zelk::Config::allow_extension_installation - Disallowing "
               "extension installation: "
            << extension_id;
  return false;
}

// Held in memory only, so the choice ends with this Config.
void Config::set_devtools_enabled_for_session(bool enabled) {
  devtools_enabled_for_session_ = enabled;
  LOG(ZELK) << "zelk::Config::set_devtools_enabled_for_session - "
            << (enabled ? "Enabling" : "Disabling")
            << " DevTools for this session";
}

// The callback hears later changes only and is not called with the current value. A key's list
// stays in the map after its last subscription ends; notifying an empty list does nothing.
base::CallbackListSubscription Config::subscribe_to_key(
    const std::string& key,
    KeySubscriber callback) {
  // operator[] inserts a null pointer for a new key. It has to be filled here, because
  // OnStorageChanged dereferences each entry it finds.
  std::unique_ptr<KeySubscriberList>& list = key_subscribers[key];
  if (!list) {
    list = std::make_unique<KeySubscriberList>();
  }
  return list->Add(std::move(callback));
}

// Once data is loaded the member answers even when unset, so an earlier session's preference no
// longer shows through. An empty preference gives nullopt, while an empty "homePageUrl" in loaded
// data gives an empty string.
std::optional<std::string> Config::cached_new_tab_page_url() const {
  if (!extension_data_) {
    const std::string& cached = prefs_->GetString(prefs::kCachedNewTabPageUrl);
    if (cached.empty()) {
      return std::nullopt;
    }
    return cached;
  }
  return new_tab_page_url;
}

// Keeps the text without checking that it is a URL, so "no url" is stored as it stands. A removed
// key or another type, such as 7, clears both places. Runs only when the key is part of a change:
// a first read without "homePageUrl" leaves the preference alone.
void Config::on_home_page_url_changed(const base::Value* /*old_value*/,
                                      const base::Value* new_value) {
  if (new_value && new_value->is_string()) {
    new_tab_page_url = new_value->GetString();
    prefs_->SetString(prefs::kCachedNewTabPageUrl, new_value->GetString());
    return;
  }
  new_tab_page_url.reset();
  prefs_->ClearPref(prefs::kCachedNewTabPageUrl);
}

// A second call does nothing more, since each step tolerates being repeated. The copy is kept, so
// the getters still answer afterwards.
void Config::Shutdown() {
  LOG(ZELK) << "zelk::Config::Shutdown - Shutting down Config for profile: "
            << profile_path_for_logging();
  is_shut_down = true;
  registry_observation_.Reset();
  detach_storage_listener();
}

void Config::OnExtensionLoaded(content::BrowserContext* /*browser_context*/,
                               const extensions::Extension* extension) {
  if (!IsZelkExtension(extension) || is_shut_down) {
    return;
  }
  LOG(ZELK) << "zelk::Config::OnExtensionLoaded - Zelk extension loaded; "
               "loading extension data";
  load_zelk_extension_data();
}

// Subscribers are not told. With the copy gone browsing is denied, and the next read publishes
// each key as new. The new-tab member keeps its value, but the preference answers until data is
// loaded again.
void Config::OnExtensionUnloaded(
    content::BrowserContext* /*browser_context*/,
    const extensions::Extension* extension,
    extensions::UnloadedExtensionReason /*reason*/) {
  if (!IsZelkExtension(extension) || is_shut_down) {
    return;
  }
  LOG(ZELK) << "zelk::Config::OnExtensionUnloaded - Zelk extension unloaded; "
               "tearing down "
               "storage listener";
  detach_storage_listener();
  extension_data_.reset();
}

// Ends the observation while the registry still exists, so that a later Shutdown or the destructor
// does not reach into a destroyed one.
void Config::OnShutdown(extensions::ExtensionRegistry* /*registry*/) {
  registry_observation_.Reset();
}

std::string Config::profile_path_for_logging() const {
  return profile_ ? profile_->GetPath().value() : std::string("null");
}

}  // namespace zelk
