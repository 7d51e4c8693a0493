// The per-profile configuration of the product: an in-memory copy of the
// built-in extension's local storage, followed through the storage front end's
// change notifications, with per-key listeners, requests written back into the
// storage, and the policy booleans the platform's gates consult. Lives on the
// UI thread; other threads go through zelk::ConfigurationManager's waiting
// accessors.
#ifndef ZELK_CONFIG_H_
#define ZELK_CONFIG_H_

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "base/callback_list.h"
#include "base/functional/callback.h"
#include "base/memory/raw_ptr.h"
#include "base/memory/weak_ptr.h"
#include "base/scoped_observation.h"
#include "base/values.h"
#include "components/keyed_service/core/keyed_service.h"
#include "extensions/browser/api/storage/storage_area_namespace.h"
#include "extensions/browser/api/storage/storage_frontend.h"
#include "extensions/browser/extension_registry.h"
#include "extensions/browser/extension_registry_observer.h"
#include "extensions/common/extension_id.h"
#include "zelk/zelk_extension.h"

class PrefService;
class Profile;

namespace zelk {

class Config : public KeyedService,
               public extensions::StorageFrontend::Observer,
               public extensions::ExtensionRegistryObserver {
 public:
  // Both pointers may be null (the key did not exist before, or was removed)
  // and are valid only during the call.
  using KeyObserver =
      base::RepeatingCallback<void(const base::Value* old_value,
                                   const base::Value* new_value)>;
  using KeySubscriber = KeyObserver;
  using KeySubscriberList =
      base::RepeatingCallbackList<void(const base::Value* old_value,
                                       const base::Value* new_value)>;
  using WriteCompletion =
      base::OnceCallback<void(bool success, std::optional<std::string> error)>;

  explicit Config(Profile* profile);
  Config(const Config&) = delete;
  Config& operator=(const Config&) = delete;
  ~Config() override;

  // Starts an asynchronous read of the extension's whole local area.
  void load_zelk_extension_data();

  // Copies; nothing while the data is not loaded (or the key is absent).
  std::optional<base::Value> get_extension_value(const std::string& key) const;
  std::optional<base::Value::Dict> get_extension_data() const;

  bool should_allow_internet_browsing() const;
  bool allow_extension_installation(const std::string& extension_id) const;

  void set_devtools_enabled_for_session(bool enabled);

  // The subscription removes the callback when destroyed; it may outlive the
  // Config.
  [[nodiscard]] base::CallbackListSubscription subscribe_to_key(
      const std::string& key,
      KeySubscriber callback);

  // Writes {key: value} into the local area. The value reaches the extension
  // data only through the change notification the platform sends for it.
  void write_zelk_extension_value(
      const std::string& key,
      base::Value value,
      WriteCompletion completion = WriteCompletion());

  // The new-tab page the configuration names: the cached preference until the
  // data is loaded, then the latest "homePageUrl" text.
  std::optional<std::string> cached_new_tab_page_url() const;

  // Policy booleans. Only the first has a setter; the others stay false for the
  // Config's life.
  bool devtools_enabled_for_session() const {
    return devtools_enabled_for_session_;
  }
  bool developer_mode_allowed() const { return developer_mode_allowed_; }
  bool load_unpacked_allowed() const { return load_unpacked_allowed_; }
  bool incognito_allowed() const { return incognito_allowed_; }
  bool all_extensions_allowed() const { return all_extensions_allowed_; }
  bool lens_allowed() const { return lens_allowed_; }
  bool ai_mode_allowed() const { return ai_mode_allowed_; }
  // Tests only: the product never allows AI mode.
  void set_ai_mode_allowed_for_testing(bool allowed) {
    ai_mode_allowed_ = allowed;
  }
  bool sharing_allowed() const { return sharing_allowed_; }
  // Tests only: the product never allows these.
  void set_incognito_allowed_for_testing(bool allowed) {
    incognito_allowed_ = allowed;
  }
  void set_lens_allowed_for_testing(bool allowed) { lens_allowed_ = allowed; }
  void set_sharing_allowed_for_testing(bool allowed) {
    sharing_allowed_ = allowed;
  }
  bool internet_browsing_always_allowed() const {
    return internet_browsing_always_allowed_;
  }

  // Whether the extension data is loaded, and whether the Config follows the
  // storage's changes; for diagnostics and the shell.
  bool is_loaded() const { return extension_data_.has_value(); }
  bool is_listening() const { return storage_listener_attached; }

  // KeyedService:
  void Shutdown() override;

  // extensions::StorageFrontend::Observer:
  void OnStorageChanged(const extensions::ExtensionId& extension_id,
                        extensions::StorageAreaNamespace storage_area,
                        const base::Value& changes) override;

  // extensions::ExtensionRegistryObserver:
  void OnExtensionLoaded(content::BrowserContext* browser_context,
                         const extensions::Extension* extension) override;
  void OnExtensionUnloaded(content::BrowserContext* browser_context,
                           const extensions::Extension* extension,
                           extensions::UnloadedExtensionReason reason) override;
  void OnShutdown(extensions::ExtensionRegistry* registry) override;

 private:
  void on_extension_data_read(extensions::StorageFrontend::GetResult result);
  void on_extension_data_written(
      WriteCompletion completion,
      extensions::StorageFrontend::ResultStatus status);
  void attach_storage_listener_if_needed();
  void detach_storage_listener();

  // The one key observer: keeps "homePageUrl" in the member and the profile
  // preference.
  void on_home_page_url_changed(const base::Value* old_value,
                                const base::Value* new_value);

  std::string profile_path_for_logging() const;

  std::set<std::string> allowed_extension_ids;
  raw_ptr<Profile> profile_;
  raw_ptr<PrefService> prefs_;
  std::optional<base::Value::Dict> extension_data_;
  std::optional<std::string> new_tab_page_url;

  bool devtools_enabled_for_session_ = false;
  bool developer_mode_allowed_ = false;
  bool load_unpacked_allowed_ = false;
  bool incognito_allowed_ = false;
  bool all_extensions_allowed_ = false;
  bool lens_allowed_ = false;
  bool ai_mode_allowed_ = false;
  bool sharing_allowed_ = false;
  bool internet_browsing_always_allowed_ = false;

  base::ScopedObservation<extensions::ExtensionRegistry,
                          extensions::ExtensionRegistryObserver>
      registry_observation_{this};
  std::map<std::string, KeyObserver> key_observers;
  std::map<std::string, std::unique_ptr<KeySubscriberList>> key_subscribers;
  bool is_shut_down = false;
  bool storage_listener_attached = false;

  base::WeakPtrFactory<Config> weak_ptr_factory_{this};
};

namespace internal {

// The change dictionary, in the storage's change format, that leads from
// `old_data` (null: no data yet) to `new_data`: every key of either whose value
// differs (in type or content) maps to {"oldValue", "newValue"}, each present
// when that side exists. The values move into the records rather than being
// copied: the changed keys of `old_data` are left with emptied values, so the
// caller applies the changes to it before anything reads it.
base::Value::Dict BuildExtensionDataChanges(base::Value::Dict* old_data,
                                            base::Value::Dict new_data);

}  // namespace internal

}  // namespace zelk

#endif  // ZELK_CONFIG_H_
