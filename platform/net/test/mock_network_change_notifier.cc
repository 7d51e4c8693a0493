/*
 * Supplies a connection type that a test sets, and a scope object that puts the mock in place of
 * the current notifier.
 */
#include "net/test/mock_network_change_notifier.h"

namespace net::test {

// static
std::unique_ptr<MockNetworkChangeNotifier> MockNetworkChangeNotifier::Create() {
  // std::make_unique cannot reach the private constructor.
  return std::unique_ptr<MockNetworkChangeNotifier>(
      new MockNetworkChangeNotifier());
}

MockNetworkChangeNotifier::MockNetworkChangeNotifier() = default;
MockNetworkChangeNotifier::~MockNetworkChangeNotifier() = default;

void MockNetworkChangeNotifier::SetConnectionType(
    ConnectionType connection_type) {
  // The atomic store lets a test change the type while other threads read it.
  connection_type_.store(connection_type);
}

NetworkChangeNotifier::ConnectionType
MockNetworkChangeNotifier::GetCurrentConnectionType() const {
  return connection_type_.load();
}

// Members are initialised in declaration order, so the existing notifier is hidden before Create()
// runs.
ScopedMockNetworkChangeNotifier::ScopedMockNetworkChangeNotifier()
    : disable_network_change_notifier_for_tests_(
          std::make_unique<NetworkChangeNotifier::DisableForTest>()),
      mock_network_change_notifier_(MockNetworkChangeNotifier::Create()) {}

ScopedMockNetworkChangeNotifier::~ScopedMockNetworkChangeNotifier() {
  mock_network_change_notifier_.reset();
}

}  // namespace net::test
