// The commands of the device's network connection, told to the browser
// through its passive network notifier as the network service would.
#include <utility>

#include "base/values.h"
#include "net/base/network_change_notifier.h"
#include "net/base/network_change_notifier_passive.h"
#include "shell/browser_session.h"
#include "shell/command_areas.h"
#include "shell/command_parser.h"
#include "shell/shell_output.h"

namespace zelk::shell {
namespace {

void SetConnection(BrowserSession& session,
                   const Command& command,
                   net::NetworkChangeNotifier::ConnectionType type) {
  if (!session.network()) {
    session.output().PrintError(command.name,
                                "the browser has no network notifier");
    return;
  }
  session.network()->OnConnectionChanged(type);
  base::Value::Dict fields;
  fields.Set("connection_type",
             net::NetworkChangeNotifier::ConnectionTypeToString(
                 net::NetworkChangeNotifier::GetConnectionType()));
  session.output().PrintResult(command.name, std::move(fields));
}

void NetworkOffline(BrowserSession& session, const Command& command) {
  SetConnection(session, command, net::NetworkChangeNotifier::CONNECTION_NONE);
}

void NetworkOnline(BrowserSession& session, const Command& command) {
  // Any type but "none" is a connection; the platform's notifier would name
  // its kind.
  SetConnection(session, command,
                net::NetworkChangeNotifier::CONNECTION_UNKNOWN);
}

}  // namespace

void RegisterNetworkCommands(CommandTable& table) {
  table.AddGroup({.word = "network",
                  .usage = CommandGroup::Usage::kCommands,
                  .unknown_verb = CommandGroup::UnknownVerb::kUsage});
  table.Add({
      .name = "network offline",
      .help_usage = "network offline | network online",
      .help = "the device loses or gets back its network connection",
      .handler = &NetworkOffline,
  });
  table.Add({
      .name = "network online",
      .handler = &NetworkOnline,
  });
}

}  // namespace zelk::shell
