// Mirrors the platform's net::test::MockNetworkChangeNotifier and
// net::test::ScopedMockNetworkChangeNotifier: a process-wide notifier whose
// connection type a test sets. Leaves out the mock's observer notification
// and the settable subtype, cost and DNS state.
#ifndef NET_TEST_MOCK_NETWORK_CHANGE_NOTIFIER_H_
#define NET_TEST_MOCK_NETWORK_CHANGE_NOTIFIER_H_

#include <atomic>
#include <memory>

#include "net/base/network_change_notifier.h"

namespace net::test {

class MockNetworkChangeNotifier : public NetworkChangeNotifier {
 public:
  // Becomes the process-wide notifier (unless one exists; see
  // ScopedMockNetworkChangeNotifier to replace one). Starts unknown.
  static std::unique_ptr<MockNetworkChangeNotifier> Create();
  ~MockNetworkChangeNotifier() override;

  void SetConnectionType(ConnectionType connection_type);

  // NetworkChangeNotifier:
  ConnectionType GetCurrentConnectionType() const override;

 private:
  MockNetworkChangeNotifier();

  std::atomic<ConnectionType> connection_type_{CONNECTION_UNKNOWN};
};

// Hides the process-wide notifier, if any, and installs a mock for the life
// of the object.
class ScopedMockNetworkChangeNotifier {
 public:
  ScopedMockNetworkChangeNotifier();
  ScopedMockNetworkChangeNotifier(const ScopedMockNetworkChangeNotifier&) =
      delete;
  ScopedMockNetworkChangeNotifier& operator=(
      const ScopedMockNetworkChangeNotifier&) = delete;
  ~ScopedMockNetworkChangeNotifier();

  MockNetworkChangeNotifier* mock_network_change_notifier() {
    return mock_network_change_notifier_.get();
  }

 private:
  // Declared first so the mock is gone before the hidden notifier returns.
  std::unique_ptr<NetworkChangeNotifier::DisableForTest>
      disable_network_change_notifier_for_tests_;
  std::unique_ptr<MockNetworkChangeNotifier> mock_network_change_notifier_;
};

}  // namespace net::test

#endif  // NET_TEST_MOCK_NETWORK_CHANGE_NOTIFIER_H_
