/*
 * Pins down what the client and the companion must agree on: both derive the endpoint from the
 * server name alone, so a changed hash or port formula would leave them on different ports. Fixed
 * values guard the hash itself, a sweep over many lengths ties the port to the hash, and the
 * remaining tests check the form, the clock range and the randomness of identities.
 */
#include "control_channel/src/ipc_utils.h"

#include <chrono>
#include <regex>
#include <string>

#include "gtest/gtest.h"

namespace zelk::ipc {
namespace {

TEST(IpcUtilsTest, ServerNameHashAndPortMatchKnownValues) {
  const std::string alphabet = "abcdefghijklmnopqrstuvwxyz";
  // A port of 27263 means that the hash, written in decimal, ends in 7263. The names run from 0 to
  // 200 bytes.
  const struct {
    std::string name;
    uint64_t hash;
    int port;
  } kCases[] = {
      {"", 0x9ae16a3b2f90404fULL, 27263},
      {"a", 0x2420662cd003acfaULL, 22682},
      {"abc", 0x3a912f483a4ece31ULL, 29313},
      {"abcdefgh", 0x87c69099911bab7eULL, 26974},
      {"abcdefghijklmnop", 0xb7c60922803552c1ULL, 28465},
      {alphabet, 0xd525f418c4cbbc3bULL, 23419},
      {alphabet + alphabet, 0xe4f832dfeec3325fULL, 27727},
      {alphabet + alphabet + alphabet, 0x38d55d981678978aULL, 28170},
      {std::string(200, 'x'), 0x96689325e6b2d000ULL, 29984},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name.size());
    EXPECT_EQ(server_name_hash(c.name.data(), c.name.size()), c.hash);
    EXPECT_EQ(endpoint_for_server(c.name),
              "tcp://127.0.0.1:" + std::to_string(c.port));
  }
}

TEST(IpcUtilsTest, EveryLengthGivesAPortInRange) {
  // Walks every length branch, bytes of all values included.
  std::string name;
  for (int n = 0; n < 300; ++n) {
    const uint64_t hash = server_name_hash(name.data(), name.size());
    const std::string endpoint = endpoint_for_server(name);
    const int port = std::stoi(endpoint.substr(16));
    EXPECT_EQ(port, 20000 + static_cast<int>(hash % 10000));
    EXPECT_GE(port, 20000);
    EXPECT_LE(port, 29999);
    // 37 is odd, so its multiples pass through all 256 byte values before one repeats. Round n
    // hashes a name of n bytes, from 0 to 299.
    name.push_back(static_cast<char>(n * 37));
  }
}

TEST(IpcUtilsTest, DefaultServerNameEndpoint) {
  // The companion listens there unless told another name.
  EXPECT_STREQ(kDefaultServerName, "zelk_ipc_server_queue");
  EXPECT_EQ(endpoint_for_server(kDefaultServerName), "tcp://127.0.0.1:20669");
}

TEST(IpcUtilsTest, IdentityIsMillisecondsUnderscoreEightHexDigits) {
  const auto before = std::chrono::duration_cast<std::chrono::milliseconds>(
                          std::chrono::system_clock::now().time_since_epoch())
                          .count();
  const std::string identity = generate_identity();
  const auto after = std::chrono::duration_cast<std::chrono::milliseconds>(
                         std::chrono::system_clock::now().time_since_epoch())
                         .count();
  // The whole string has to match, and a mismatch ends the test before the parsing below could
  // throw.
  ASSERT_TRUE(std::regex_match(identity, std::regex("[1-9][0-9]*_[0-9a-f]{8}")))
      << identity;
  // 13 digits of milliseconds, the underscore and 8 hex digits: 13 + 1 + 8 = 22.
  EXPECT_EQ(identity.size(), 22u);
  const long long millis = std::stoll(identity.substr(0, identity.find('_')));
  EXPECT_GE(millis, before);
  EXPECT_LE(millis, after);
}

TEST(IpcUtilsTest, IdentitiesDifferInTheirRandomPart) {
  // Drawn back to back, most pairs share the millisecond; the random parts
  // must still differ (a repeat of all 8 digits across 20 draws would point
  // at a fixed seed).
  std::string first = generate_identity();
  bool differs = false;
  for (int i = 0; i < 20 && !differs; ++i) {
    const std::string next = generate_identity();
    // Compares from the underscore on, so that a new millisecond alone does not count as a
    // difference.
    differs = next.substr(next.find('_')) != first.substr(first.find('_'));
  }
  EXPECT_TRUE(differs);
}

}  // namespace
}  // namespace zelk::ipc
