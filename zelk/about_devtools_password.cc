/*
 * Sets the developer-tools flag on a profile's configuration, which must exist, once the password
 * has passed its check; either failure returns false and leaves the flag as it was.
 */
#include "zelk/about_devtools_password.h"

#include "base/logging.h"
#include "zelk/config.h"
#include "zelk/configuration_manager.h"
#include "zelk/devtools_password.h"

namespace zelk {

bool EnableDevToolsWithAboutPagePassword(Profile* profile,
                                         std::string_view password) {
  // Tested before the profile is looked at, so a wrong password returns false even with a null
  // profile.
  if (!validate_devtools_password(password)) {
    return false;
  }
  Config* config = ConfigurationManager::get_config(profile);
  if (!config) {
    LOG(ERROR) << "AboutHandler::HandleValidateDevToolsPassword() - No "
                  "configuration/profile available, cannot enable DevTools";
    return false;
  }
  config->set_devtools_enabled_for_session(true);
  LOG(ZELK) << "AboutHandler::HandleValidateDevToolsPassword() - DevTools "
               "enabled via About page password";
  return true;
}

}  // namespace zelk
