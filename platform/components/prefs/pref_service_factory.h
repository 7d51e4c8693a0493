// Mirrors the platform's PrefServiceFactory: assembles a PrefService from its
// layers. The user layer is a JSON file (SetUserPrefsFile) or any persistent
// store; the managed layer (policy) is optional. Left out: the recommended,
// extension, command-line and supervised layers and asynchronous reading.
#ifndef COMPONENTS_PREFS_PREF_SERVICE_FACTORY_H_
#define COMPONENTS_PREFS_PREF_SERVICE_FACTORY_H_

#include <memory>

#include "base/files/file_path.h"
#include "base/memory/scoped_refptr.h"
#include "components/prefs/persistent_pref_store.h"
#include "components/prefs/pref_service.h"

class PrefRegistry;
class PrefStore;

class PrefServiceFactory {
 public:
  PrefServiceFactory();
  PrefServiceFactory(const PrefServiceFactory&) = delete;
  PrefServiceFactory& operator=(const PrefServiceFactory&) = delete;
  ~PrefServiceFactory();

  void set_managed_prefs(scoped_refptr<PrefStore> managed_prefs) {
    managed_prefs_ = std::move(managed_prefs);
  }
  void set_user_prefs(scoped_refptr<PersistentPrefStore> user_prefs) {
    user_prefs_ = std::move(user_prefs);
  }
  void set_read_error_callback(
      PrefService::ReadErrorCallback read_error_callback) {
    read_error_callback_ = std::move(read_error_callback);
  }
  // The user layer becomes a JsonPrefStore of `prefs_file`.
  void SetUserPrefsFile(const base::FilePath& prefs_file);

  // Reads the user layer now. A user layer must have been given.
  std::unique_ptr<PrefService> Create(
      scoped_refptr<PrefRegistry> pref_registry);

 private:
  scoped_refptr<PrefStore> managed_prefs_;
  scoped_refptr<PersistentPrefStore> user_prefs_;
  PrefService::ReadErrorCallback read_error_callback_;
};

#endif  // COMPONENTS_PREFS_PREF_SERVICE_FACTORY_H_
