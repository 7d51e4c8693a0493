/*
 * Stores the connection type its owner supplies in an atomic, so updates and reads may come from
 * different threads without a lock. Both ways in check the range: the constructor falls back to
 * unknown, while a later update is dropped.
 */
#include "net/base/network_change_notifier_passive.h"

#include "base/logging.h"

namespace net {

NetworkChangeNotifierPassive::NetworkChangeNotifierPassive(
    ConnectionType initial_type)
    : connection_type_(IsValidConnectionType(initial_type)
                           ? initial_type
                           : CONNECTION_UNKNOWN) {
  // Only logs; the initializer has already chosen the fallback, so 9 is stored as 0.
  if (!IsValidConnectionType(initial_type)) {
    LOG(ERROR) << "NetworkChangeNotifierPassive - invalid initial connection "
                  "type "
               << static_cast<int>(initial_type) << ", using unknown";
  }
}

NetworkChangeNotifierPassive::~NetworkChangeNotifierPassive() = default;

void NetworkChangeNotifierPassive::OnConnectionChanged(
    ConnectionType connection_type) {
  if (!IsValidConnectionType(connection_type)) {
    LOG(ERROR) << "NetworkChangeNotifierPassive::OnConnectionChanged - "
                  "invalid connection type "
               << static_cast<int>(connection_type) << " refused";
    // Returns before the store, so readers keep seeing the last valid type.
    return;
  }
  connection_type_.store(connection_type);
}

NetworkChangeNotifier::ConnectionType
NetworkChangeNotifierPassive::GetCurrentConnectionType() const {
  return connection_type_.load();
}

}  // namespace net
