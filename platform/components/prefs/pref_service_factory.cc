/*
 * Collects the layers and the read-error callback, then builds a PrefService from them.
 */
#include "components/prefs/pref_service_factory.h"

#include <utility>

#include "base/check.h"
#include "components/prefs/json_pref_store.h"
#include "components/prefs/pref_registry.h"
#include "components/prefs/pref_store.h"

PrefServiceFactory::PrefServiceFactory() = default;

PrefServiceFactory::~PrefServiceFactory() = default;

void PrefServiceFactory::SetUserPrefsFile(const base::FilePath& prefs_file) {
  user_prefs_ = base::MakeRefCounted<JsonPrefStore>(prefs_file);
}

std::unique_ptr<PrefService> PrefServiceFactory::Create(
    scoped_refptr<PrefRegistry> pref_registry) {
  CHECK(user_prefs_) << "A PrefService needs a user layer";
  // user_prefs_ is copied, not moved, so the factory keeps its reference and a second Create()
  // would share the same store.
  return std::make_unique<PrefService>(std::move(pref_registry), user_prefs_,
                                       managed_prefs_, read_error_callback_);
}
