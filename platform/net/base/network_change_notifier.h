// Mirrors the platform's net/base/network_change_notifier.h: the
// process-wide notifier of the device's network connection, read through
// static functions from any thread.
//
// The platform picks a notifier per operating system; the browser here uses
// NetworkChangeNotifierPassive (as the platform does when its network
// service reports the state), told the connection type by its owner.
// CreateIfNeeded makes one of those. Leaves out the observers (nothing here
// follows changes; readers ask for the current type), connection subtypes
// and cost, DNS and IP-address notifications, and the platform-specific
// notifiers.
#ifndef NET_BASE_NETWORK_CHANGE_NOTIFIER_H_
#define NET_BASE_NETWORK_CHANGE_NOTIFIER_H_

#include <memory>

namespace net {

class NetworkChangeNotifier {
 public:
  // In the platform's order and values.
  enum ConnectionType {
    CONNECTION_UNKNOWN = 0,  // A connection exists, of unknown kind.
    CONNECTION_ETHERNET = 1,
    CONNECTION_WIFI = 2,
    CONNECTION_2G = 3,
    CONNECTION_3G = 4,
    CONNECTION_4G = 5,
    CONNECTION_NONE = 6,  // No connection at all.
    CONNECTION_BLUETOOTH = 7,
    CONNECTION_5G = 8,
    CONNECTION_LAST = CONNECTION_5G,
  };

  // Takes the process-wide notifier out of sight for the life of the
  // object, so a test can install its own; restores it afterwards.
  class DisableForTest {
   public:
    DisableForTest();
    DisableForTest(const DisableForTest&) = delete;
    DisableForTest& operator=(const DisableForTest&) = delete;
    ~DisableForTest();

   private:
    NetworkChangeNotifier* const network_change_notifier_;
  };

  NetworkChangeNotifier(const NetworkChangeNotifier&) = delete;
  NetworkChangeNotifier& operator=(const NetworkChangeNotifier&) = delete;
  virtual ~NetworkChangeNotifier();

  // Creates the process-wide notifier with |initial_type| when none exists,
  // else returns null. The caller (the browser's main parts) owns it and
  // keeps it alive while other threads may read it. The default is
  // "unknown", i.e. connected, since the platform's own notifier reads the
  // real state and a browser normally starts online.
  static std::unique_ptr<NetworkChangeNotifier> CreateIfNeeded(
      ConnectionType initial_type = CONNECTION_UNKNOWN);

  static bool HasNetworkChangeNotifier();

  // The current type of the process-wide notifier; CONNECTION_UNKNOWN when
  // there is none.
  static ConnectionType GetConnectionType();

  // "CONNECTION_NONE", ...; "CONNECTION_INVALID" for a value out of range.
  static const char* ConnectionTypeToString(ConnectionType type);

  static bool IsValidConnectionType(int type) {
    return type >= CONNECTION_UNKNOWN && type <= CONNECTION_LAST;
  }

  virtual ConnectionType GetCurrentConnectionType() const = 0;

 protected:
  // Becomes the process-wide notifier unless one exists already (then it
  // stays unregistered and an error is logged).
  NetworkChangeNotifier();
};

}  // namespace net

#endif  // NET_BASE_NETWORK_CHANGE_NOTIFIER_H_
