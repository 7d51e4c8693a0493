/*
 * Lets remote debugging go on when there is no configuration or the session is already unlocked.
 * Otherwise the command line must carry a password that is valid now, and that password unlocks
 * the session.
 */
#include "zelk/devtools_remote_debugging_gate.h"

#include "base/command_line.h"
#include "base/logging.h"
#include "zelk/config.h"
#include "zelk/configuration_manager.h"
#include "zelk/devtools_password.h"

namespace zelk {

bool remote_debugging_allowed_by_config() {
  Config* config = ConfigurationManager::get_current_config_in_main_thread();
  if (!config || config->devtools_enabled_for_session()) {
    return true;
  }
  const base::CommandLine& command_line =
      *base::CommandLine::ForCurrentProcess();
  if (!command_line.HasSwitch(kDevToolsPasswordSwitch)) {
    // A missing switch and a wrong password both refuse, but with separate messages, so the log
    // tells them apart.
    LOG(ZELK) << "RemoteDebuggingServer::GetInstance() - zelk config "
                 "should_disable_dev_tools is true, blocking remote debugging";
    return false;
  }
  // A value that is not ASCII reads as empty, which is never a password.
  if (!validate_devtools_password(
          command_line.GetSwitchValueASCII(kDevToolsPasswordSwitch))) {
    LOG(ZELK) << "RemoteDebuggingServer::GetInstance() - Invalid "
                 "--devtools-password provided, blocking remote debugging";
    return false;
  }
  LOG(ZELK) << "RemoteDebuggingServer::GetInstance() - DevTools enabled via "
               "valid --devtools-password";
  // While this flag stays set, another call returns at the first check and does not validate the
  // password again.
  config->set_devtools_enabled_for_session(true);
  return true;
}

}  // namespace zelk
