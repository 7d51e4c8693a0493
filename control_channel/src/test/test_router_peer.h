// A real ROUTER peer on loopback for the client's tests, on its own ZeroMQ
// context. It binds on the port of a server name unique to this process, so
// tests running in parallel (and other presets on the same machine) do not
// meet.

#ifndef CONTROL_CHANNEL_SRC_TEST_TEST_ROUTER_PEER_H_
#define CONTROL_CHANNEL_SRC_TEST_TEST_ROUTER_PEER_H_

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include <zmq.hpp>

#include "control_channel/src/ipc_frame.h"

namespace zelk::ipc::test {

// A server name no other test process uses ("zelk_ipc_test_<pid>_<n>").
std::string UniqueServerNameForTesting();

// A unique server name whose port has no listener right now.
std::string UnusedServerNameForTesting();

class TestRouterPeer {
 public:
  struct Received {
    std::string identity;
    std::string bytes;
    IpcFrame frame() const { return read_frame(bytes.data(), bytes.size()); }
  };

  // Binds on the port of a new unique server name.
  TestRouterPeer();
  // Binds on the port of `server_name`; throws when it is taken.
  explicit TestRouterPeer(const std::string& server_name);
  ~TestRouterPeer();

  const std::string& server_name() const { return server_name_; }
  const std::string& endpoint() const { return endpoint_; }

  // Waits for the next message part after a routing identity.
  std::optional<Received> Receive(
      std::chrono::milliseconds timeout = std::chrono::seconds(20));
  // Receives until a frame of `type` arrives (other frames are skipped).
  std::optional<Received> ReceiveOfType(
      MessageType type,
      std::chrono::milliseconds timeout = std::chrono::seconds(20));
  // Sends raw bytes as one message to the peer with `identity`.
  void SendBytes(const std::string& identity, std::string_view bytes);
  void SendFrame(const std::string& identity,
                 int32_t type,
                 std::string_view text);

 private:
  zmq::context_t context_;
  zmq::socket_t socket_;
  std::string server_name_;
  std::string endpoint_;
};

}  // namespace zelk::ipc::test

#endif  // CONTROL_CHANNEL_SRC_TEST_TEST_ROUTER_PEER_H_
