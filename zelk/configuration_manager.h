// The keyed-service factory "ZelkConfig" that owns one zelk::Config per regular
// profile, and the static accessors through which the rest of the product
// reaches a configuration: for a profile, for the last-used profile, and, from
// any thread, the last-used profile's extension data.
#ifndef ZELK_CONFIGURATION_MANAGER_H_
#define ZELK_CONFIGURATION_MANAGER_H_

#include <memory>
#include <optional>
#include <string>

#include "base/no_destructor.h"
#include "base/values.h"
#include "chrome/browser/profiles/profile_keyed_service_factory.h"

class KeyedService;
class Profile;

namespace content {
class BrowserContext;
}

namespace zelk {

class Config;

class ConfigurationManager : public ProfileKeyedServiceFactory {
 public:
  static ConfigurationManager* GetInstance();

  ConfigurationManager(const ConfigurationManager&) = delete;
  ConfigurationManager& operator=(const ConfigurationManager&) = delete;

  // UI thread only. Null for a null profile, a profile whose shutdown has
  // started, and profiles the factory does not serve (off-the-record, guest,
  // system).
  static Config* get_config(Profile* profile);
  // UI thread only: the Config of the last-used profile if that profile is
  // loaded.
  static Config* get_current_config_in_main_thread();

  // Any thread. On the UI thread they read directly; elsewhere they post to the
  // UI thread and wait (see zelk/ui_thread_wait.h for how a wait ends early).
  // Nothing when there is no data.
  static std::optional<base::Value::Dict> get_extension_data();
  static std::optional<base::Value> get_extension_value(const std::string& key);

 private:
  friend class base::NoDestructor<ConfigurationManager>;

  ConfigurationManager();
  ~ConfigurationManager() override;

  // BrowserContextKeyedServiceFactory:
  std::unique_ptr<KeyedService> BuildServiceInstanceForBrowserContext(
      content::BrowserContext* context) const override;
};

}  // namespace zelk

#endif  // ZELK_CONFIGURATION_MANAGER_H_
