/*
 * Plays the listening side for the client: a ROUTER socket bound to the port hashed from a server
 * name. An incoming message is read as a routing identity and a payload, and a test passes that
 * identity back to address its answer. Different names can still hash to the same one of 10000
 * ports, so both searches for a free port retry with a fresh name.
 */
#include "control_channel/src/test/test_router_peer.h"

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "control_channel/src/ipc_utils.h"

namespace zelk::ipc::test {

namespace {

constexpr int kBindAttempts = 50;

// Atomic, so that threads asking at the same time get different numbers. In process 4321 the first
// name is "zelk_ipc_test_4321_0".
std::atomic<int> g_counter{0};

}  // namespace

std::string UniqueServerNameForTesting() {
  return "zelk_ipc_test_" + std::to_string(::getpid()) + "_" +
         std::to_string(g_counter.fetch_add(1));
}

std::string UnusedServerNameForTesting() {
  // Local on purpose of order: the probe is destroyed first, then the context, whose end waits
  // until the socket is really closed. Closing a ZeroMQ socket alone leaves that to a background
  // thread.
  zmq::context_t context(1);
  for (int attempt = 0; attempt < kBindAttempts; ++attempt) {
    std::string name = UniqueServerNameForTesting();
    zmq::socket_t probe(context, zmq::socket_type::router);
    probe.set(zmq::sockopt::linger, 0);
    try {
      probe.bind(endpoint_for_server(name));
    } catch (const zmq::error_t& e) {
      if (e.num() == EADDRINUSE)
        continue;
      throw;
    }
    return name;  // The probe closes here and leaves the port free.
  }
  throw std::runtime_error("no free test port found");
}

TestRouterPeer::TestRouterPeer()
    : context_(1), socket_(context_, zmq::socket_type::router) {
  // With the linger time at 0, messages still unsent cannot hold up the end of the context.
  socket_.set(zmq::sockopt::linger, 0);
  for (int attempt = 0; attempt < kBindAttempts; ++attempt) {
    std::string name = UniqueServerNameForTesting();
    std::string endpoint = endpoint_for_server(name);
    try {
      socket_.bind(endpoint);
    } catch (const zmq::error_t& e) {
      if (e.num() == EADDRINUSE)
        continue;
      throw;
    }
    server_name_ = std::move(name);
    endpoint_ = std::move(endpoint);
    return;
  }
  throw std::runtime_error("no free test port found");
}

TestRouterPeer::TestRouterPeer(const std::string& server_name)
    : context_(1),
      socket_(context_, zmq::socket_type::router),
      server_name_(server_name),
      endpoint_(endpoint_for_server(server_name)) {
  socket_.set(zmq::sockopt::linger, 0);
  socket_.bind(endpoint_);
}

// Members are destroyed in reverse order, so the socket closes before its context; ending a
// context waits for its open sockets.
TestRouterPeer::~TestRouterPeer() = default;

std::optional<TestRouterPeer::Received> TestRouterPeer::Receive(
    std::chrono::milliseconds timeout) {
  zmq_pollitem_t items[] = {{socket_.handle(), 0, ZMQ_POLLIN, 0}};
  if (zmq::poll(items, 1, timeout) == 0)
    return std::nullopt;
  zmq::message_t identity;
  zmq::message_t payload;
  if (!socket_.recv(identity, zmq::recv_flags::none))
    return std::nullopt;
  // ZeroMQ delivers the parts of a message together, so this second recv does not wait past the
  // timeout.
  if (!identity.more() || !socket_.recv(payload, zmq::recv_flags::none))
    return std::nullopt;
  return Received{identity.to_string(), payload.to_string()};
}

std::optional<TestRouterPeer::Received> TestRouterPeer::ReceiveOfType(
    MessageType type,
    std::chrono::milliseconds timeout) {
  // One deadline covers all rounds, so skipped frames do not extend the wait: of 20 s, a wrong
  // frame after 5 s leaves 15 s.
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (true) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    // Must stop here, since poll takes a timeout of -1 as "wait forever".
    if (left.count() <= 0)
      return std::nullopt;
    std::optional<Received> received = Receive(left);
    if (!received)
      return std::nullopt;
    if (received->frame().type == static_cast<int32_t>(type))
      return received;
  }
}

void TestRouterPeer::SendBytes(const std::string& identity,
                               std::string_view bytes) {
  // The ROUTER socket takes the first part as the address and strips it, so the peer receives just
  // the bytes.
  socket_.send(zmq::buffer(identity), zmq::send_flags::sndmore);
  socket_.send(zmq::buffer(bytes.data(), bytes.size()), zmq::send_flags::none);
}

void TestRouterPeer::SendFrame(const std::string& identity,
                               int32_t type,
                               std::string_view text) {
  IpcFrame frame = make_frame(MessageType::CONNECT, text.data(), text.size());
  // Replaces the CONNECT given above by a plain number, which need not be one that MessageType
  // names.
  frame.type = type;
  SendBytes(identity, std::string_view(reinterpret_cast<const char*>(&frame),
                                       sizeof(frame)));
}

}  // namespace zelk::ipc::test
