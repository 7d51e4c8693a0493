/*
 * Drives the process-wide notifier through its static readers: names and values, registration and
 * release, updates from the owner, hiding by the scoped mock and reads from several threads. The
 * tests share one slot per process, so each has to leave it empty; destructors at the end of a
 * scope, or an explicit reset, see to that.
 */
#include "net/base/network_change_notifier.h"

#include <atomic>
#include <thread>
#include <vector>

#include "gtest/gtest.h"
#include "net/base/network_change_notifier_passive.h"
#include "net/test/mock_network_change_notifier.h"

namespace net {
namespace {

using CT = NetworkChangeNotifier::ConnectionType;

TEST(NetworkChangeNotifierTest, ConnectionTypeValuesAndNames) {
  struct {
    CT type;
    int value;
    const char* name;
  } kCases[] = {
      {CT::CONNECTION_UNKNOWN, 0, "CONNECTION_UNKNOWN"},
      {CT::CONNECTION_ETHERNET, 1, "CONNECTION_ETHERNET"},
      {CT::CONNECTION_WIFI, 2, "CONNECTION_WIFI"},
      {CT::CONNECTION_2G, 3, "CONNECTION_2G"},
      {CT::CONNECTION_3G, 4, "CONNECTION_3G"},
      {CT::CONNECTION_4G, 5, "CONNECTION_4G"},
      {CT::CONNECTION_NONE, 6, "CONNECTION_NONE"},
      {CT::CONNECTION_BLUETOOTH, 7, "CONNECTION_BLUETOOTH"},
      {CT::CONNECTION_5G, 8, "CONNECTION_5G"},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(static_cast<int>(c.type), c.value);
    EXPECT_STREQ(NetworkChangeNotifier::ConnectionTypeToString(c.type), c.name);
  }
  EXPECT_EQ(NetworkChangeNotifier::CONNECTION_LAST, CT::CONNECTION_5G);
  // 9 is one past CONNECTION_5G, the first value above the range.
  EXPECT_STREQ(
      NetworkChangeNotifier::ConnectionTypeToString(static_cast<CT>(9)),
      "CONNECTION_INVALID");
}

TEST(NetworkChangeNotifierTest, UnknownWithoutANotifier) {
  // Needs an empty slot, so a notifier left alive earlier in the process stops the test here.
  ASSERT_FALSE(NetworkChangeNotifier::HasNetworkChangeNotifier());
  EXPECT_EQ(NetworkChangeNotifier::GetConnectionType(), CT::CONNECTION_UNKNOWN);
}

TEST(NetworkChangeNotifierTest, ProcessWideNotifierFollowsItsOwner) {
  std::unique_ptr<NetworkChangeNotifier> notifier =
      NetworkChangeNotifier::CreateIfNeeded();
  ASSERT_TRUE(notifier);
  EXPECT_TRUE(NetworkChangeNotifier::HasNetworkChangeNotifier());
  EXPECT_EQ(NetworkChangeNotifier::GetConnectionType(), CT::CONNECTION_UNKNOWN);
  // Only one per process.
  EXPECT_FALSE(NetworkChangeNotifier::CreateIfNeeded());

  // The cast relies on CreateIfNeeded making the passive kind; the base class has no call to set
  // the type.
  auto* passive = static_cast<NetworkChangeNotifierPassive*>(notifier.get());
  passive->OnConnectionChanged(CT::CONNECTION_NONE);
  EXPECT_EQ(NetworkChangeNotifier::GetConnectionType(), CT::CONNECTION_NONE);
  passive->OnConnectionChanged(CT::CONNECTION_WIFI);
  EXPECT_EQ(NetworkChangeNotifier::GetConnectionType(), CT::CONNECTION_WIFI);
  // A value outside the enumeration is refused.
  passive->OnConnectionChanged(static_cast<CT>(9));
  EXPECT_EQ(NetworkChangeNotifier::GetConnectionType(), CT::CONNECTION_WIFI);

  // Destruction empties the slot, so the reader goes back to unknown instead of keeping the last
  // type, Wi-Fi.
  notifier.reset();
  EXPECT_FALSE(NetworkChangeNotifier::HasNetworkChangeNotifier());
  EXPECT_EQ(NetworkChangeNotifier::GetConnectionType(), CT::CONNECTION_UNKNOWN);
}

TEST(NetworkChangeNotifierTest, InitialTypeAndASecondNotifier) {
  NetworkChangeNotifierPassive first(CT::CONNECTION_NONE);
  EXPECT_EQ(NetworkChangeNotifier::GetConnectionType(), CT::CONNECTION_NONE);
  {
    // A second one does not take over, and its end leaves the first.
    NetworkChangeNotifierPassive second(CT::CONNECTION_ETHERNET);
    EXPECT_EQ(NetworkChangeNotifier::GetConnectionType(), CT::CONNECTION_NONE);
  }
  // The second notifier's destructor finds the first one's pointer in the slot and leaves it
  // there.
  EXPECT_TRUE(NetworkChangeNotifier::HasNetworkChangeNotifier());
  EXPECT_EQ(NetworkChangeNotifier::GetConnectionType(), CT::CONNECTION_NONE);
}

TEST(NetworkChangeNotifierTest, ScopedMockHidesAndRestoresTheNotifier) {
  NetworkChangeNotifierPassive browser_notifier(CT::CONNECTION_ETHERNET);
  {
    // The mock reports unknown at first, which differs from the Ethernet of the hidden notifier
    // and so shows that the latter is out of reach.
    test::ScopedMockNetworkChangeNotifier scoped;
    EXPECT_EQ(NetworkChangeNotifier::GetConnectionType(),
              CT::CONNECTION_UNKNOWN);
    scoped.mock_network_change_notifier()->SetConnectionType(
        CT::CONNECTION_NONE);
    EXPECT_EQ(NetworkChangeNotifier::GetConnectionType(), CT::CONNECTION_NONE);
  }
  // Ethernet again: the mock's change to "none" never reached the hidden notifier.
  EXPECT_EQ(NetworkChangeNotifier::GetConnectionType(),
            CT::CONNECTION_ETHERNET);
}

TEST(NetworkChangeNotifierTest, ReadFromOtherThreads) {
  test::ScopedMockNetworkChangeNotifier scoped;
  std::atomic<bool> stop{false};
  std::atomic<int> bad_reads{0};
  std::vector<std::thread> readers;
  for (int i = 0; i < 4; ++i) {
    readers.emplace_back([&] {
      while (!stop.load()) {
        CT type = NetworkChangeNotifier::GetConnectionType();
        // Unknown is allowed because a reader may run before the first update below.
        if (type != CT::CONNECTION_NONE && type != CT::CONNECTION_WIFI &&
            type != CT::CONNECTION_UNKNOWN) {
          ++bad_reads;
        }
      }
    });
  }
  for (int i = 0; i < 1000; ++i) {
    // Even steps set Wi-Fi and odd ones "none", so the type changes on every pass after the first.
    scoped.mock_network_change_notifier()->SetConnectionType(
        i % 2 ? CT::CONNECTION_NONE : CT::CONNECTION_WIFI);
  }
  // The readers loop until they see this flag, so it must be set before the joins. The joins in
  // turn must come before the locals go away, since the threads hold them by reference.
  stop.store(true);
  for (std::thread& reader : readers) {
    reader.join();
  }
  EXPECT_EQ(bad_reads.load(), 0);
}

}  // namespace
}  // namespace net
