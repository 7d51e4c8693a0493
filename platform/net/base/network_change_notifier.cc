/*
 * Holds one atomic pointer to the process-wide notifier, which the base constructor fills, the
 * destructor clears and the static readers load. Registration is a compare-and-exchange against
 * null, so a notifier made while another is registered stays out. The pointer owns nothing.
 */
#include "net/base/network_change_notifier.h"

#include <atomic>

#include "base/logging.h"
#include "net/base/network_change_notifier_passive.h"

namespace net {

namespace {

// Read from any thread; set and cleared by the owner's thread.
std::atomic<NetworkChangeNotifier*> g_network_change_notifier{nullptr};

}  // namespace

NetworkChangeNotifier::DisableForTest::DisableForTest()
    : network_change_notifier_(g_network_change_notifier.exchange(nullptr)) {}

NetworkChangeNotifier::DisableForTest::~DisableForTest() {
  NetworkChangeNotifier* expected = nullptr;
  // Puts the hidden notifier back only into an empty slot, so a test's own notifier must be gone
  // by now. The hidden one must still be alive, since only its raw pointer was kept.
  if (!g_network_change_notifier.compare_exchange_strong(
          expected, network_change_notifier_)) {
    LOG(ERROR) << "NetworkChangeNotifier::DisableForTest - a notifier created "
                  "meanwhile is still alive; the previous one stays hidden";
  }
}

NetworkChangeNotifier::NetworkChangeNotifier() {
  NetworkChangeNotifier* expected = nullptr;
  if (!g_network_change_notifier.compare_exchange_strong(expected, this)) {
    LOG(ERROR) << "NetworkChangeNotifier - a process-wide notifier exists "
                  "already; this one is not registered";
  }
}

NetworkChangeNotifier::~NetworkChangeNotifier() {
  NetworkChangeNotifier* expected = this;
  // Clears the slot only if it holds this object; an unregistered notifier leaves the registered
  // one in place.
  g_network_change_notifier.compare_exchange_strong(expected, nullptr);
}

// static
std::unique_ptr<NetworkChangeNotifier> NetworkChangeNotifier::CreateIfNeeded(
    ConnectionType initial_type) {
  if (g_network_change_notifier.load()) {
    return nullptr;
  }
  // Nothing is stored here because the base constructor registers the new object.
  return std::make_unique<NetworkChangeNotifierPassive>(initial_type);
}

// static
bool NetworkChangeNotifier::HasNetworkChangeNotifier() {
  return g_network_change_notifier.load() != nullptr;
}

// static
NetworkChangeNotifier::ConnectionType
NetworkChangeNotifier::GetConnectionType() {
  // Loaded once, so the null test and the call use the same pointer.
  NetworkChangeNotifier* notifier = g_network_change_notifier.load();
  return notifier ? notifier->GetCurrentConnectionType() : CONNECTION_UNKNOWN;
}

// static
const char* NetworkChangeNotifier::ConnectionTypeToString(ConnectionType type) {
  // CONNECTION_LAST shares its value with CONNECTION_5G and so cannot have a case of its own.
  switch (type) {
    case CONNECTION_UNKNOWN:
      return "CONNECTION_UNKNOWN";
    case CONNECTION_ETHERNET:
      return "CONNECTION_ETHERNET";
    case CONNECTION_WIFI:
      return "CONNECTION_WIFI";
    case CONNECTION_2G:
      return "CONNECTION_2G";
    case CONNECTION_3G:
      return "CONNECTION_3G";
    case CONNECTION_4G:
      return "CONNECTION_4G";
    case CONNECTION_NONE:
      return "CONNECTION_NONE";
    case CONNECTION_BLUETOOTH:
      return "CONNECTION_BLUETOOTH";
    case CONNECTION_5G:
      return "CONNECTION_5G";
  }
  return "CONNECTION_INVALID";
}

}  // namespace net
