// Mirrors the platform's net/base/network_change_notifier_passive.h: a
// notifier that does not watch the system itself but is told the connection
// type by its owner. Leaves out the subtype, the DNS and IP-address change
// calls and the observers (see network_change_notifier.h).
#ifndef NET_BASE_NETWORK_CHANGE_NOTIFIER_PASSIVE_H_
#define NET_BASE_NETWORK_CHANGE_NOTIFIER_PASSIVE_H_

#include <atomic>

#include "net/base/network_change_notifier.h"

namespace net {

class NetworkChangeNotifierPassive : public NetworkChangeNotifier {
 public:
  explicit NetworkChangeNotifierPassive(ConnectionType initial_type);
  ~NetworkChangeNotifierPassive() override;

  // Takes a new connection type from the owner, on any thread. A value
  // outside the enumeration is refused with an error and changes nothing.
  void OnConnectionChanged(ConnectionType connection_type);

  // NetworkChangeNotifier:
  ConnectionType GetCurrentConnectionType() const override;

 private:
  std::atomic<ConnectionType> connection_type_;
};

}  // namespace net

#endif  // NET_BASE_NETWORK_CHANGE_NOTIFIER_PASSIVE_H_
