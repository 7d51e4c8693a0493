/*
 * Runs a Client against a real ROUTER peer and checks the frames sent, the texts handed to
 * handlers, the status changes and the log lines. Message and broadcast handlers run on the
 * client's receiver thread, so a test waits for a log line before it reads what they collected; a
 * broadcast's line follows its handler's return, which makes that wait sufficient.
 * ConnectAndReceive gives the identity under which the peer sees the client, and the peer needs it
 * to address frames back. The last two tests start with no peer at all and look at how sends queue
 * up.
 */
#include "control_channel/src/client.h"

#include <atomic>
#include <mutex>
#include <regex>
#include <stdexcept>
#include <string>
#include <vector>

#include "control_channel/src/ipc_exception.h"
#include "control_channel/src/test/recording_logger.h"
#include "control_channel/src/test/test_router_peer.h"
#include "gtest/gtest.h"

namespace zelk::ipc {
namespace {

using test::RecordingLogger;
using test::TestRouterPeer;

// Collects texts handed to a handler on the receiver thread.
class TextSink {
 public:
  // The lambda keeps a pointer to this sink, so texts go into the same list that texts() reads.
  Client::TextHandler Handler() {
    return [this](const std::string& text) {
      std::lock_guard<std::mutex> lock(lock_);
      texts_.push_back(text);
    };
  }
  // Returns a copy made under the lock, so a test can compare it while the receiver thread goes on
  // adding texts.
  std::vector<std::string> texts() {
    std::lock_guard<std::mutex> lock(lock_);
    return texts_;
  }

 private:
  std::mutex lock_;
  std::vector<std::string> texts_;
};

class ClientTest : public ::testing::Test {
 protected:
  // Takes the server name from peer_, because the client derives its endpoint from that name and
  // must arrive at the peer's address.
  ClientConfig Config(int32_t timeout = 1000) {
    ClientConfig config;
    config.server_name = peer_.server_name();
    config.message_timeout = timeout;
    config.logger = logger_;
    return config;
  }

  // Connects `client` and returns the CONNECT frame the peer received.
  TestRouterPeer::Received ConnectAndReceive(Client& client,
                                             const std::string& hello) {
    // EXPECT is used because ASSERT needs a function returning void. If no frame came, value_or
    // yields an empty Received, so the caller's checks fail instead of reading an empty optional.
    EXPECT_TRUE(client.connect(hello));
    auto received = peer_.ReceiveOfType(MessageType::CONNECT);
    EXPECT_TRUE(received.has_value());
    return received.value_or(TestRouterPeer::Received{});
  }

  std::shared_ptr<RecordingLogger> logger_ =
      std::make_shared<RecordingLogger>();
  // Fixture members outlive the locals of a test body, so the peer and the logger are still there
  // while a client is being destroyed.
  TestRouterPeer peer_;
};

TEST_F(ClientTest, ConnectSendsConnectFrameWithHelloOrDefaultText) {
  for (const std::string hello : {"hello", ""}) {
    SCOPED_TRACE(hello);
    Client client(Config());
    const auto received = ConnectAndReceive(client, hello);
    const std::string identity = client.GetIdentityForTesting();
    // The 13 digits are the time in milliseconds, the 8 hex digits the random suffix made by
    // generate_identity.
    EXPECT_TRUE(std::regex_match(identity, std::regex("[0-9]{13}_[0-9a-f]{8}")))
        << identity;
    EXPECT_EQ(received.identity, identity);
    ASSERT_EQ(received.bytes.size(), 256u);
    // The length is passed explicitly because the literal contains zero bytes; without it the
    // string would end after the first byte. CONNECT is 1, low byte first.
    EXPECT_EQ(received.bytes.substr(0, 4), std::string("\x01\0\0\0", 4));
    // An empty hello is replaced by a text naming the client: 18 characters plus the 22 of the
    // identity make 40, so 212 zero bytes must follow. With "hello" it is 5 and 247.
    const std::string text =
        hello.empty() ? "Hello from client " + identity : hello;
    EXPECT_EQ(received.bytes.substr(4, text.size()), text);
    EXPECT_EQ(received.bytes.substr(4 + text.size()),
              std::string(252 - text.size(), '\0'));
    EXPECT_EQ(client.GetStatusForTesting(), ConnectionStatus::CONNECTED);
    EXPECT_TRUE(logger_->Has(LogLevel::LOG_INFO,
                             "Connecting to server: " + peer_.server_name() +
                                 " (endpoint: " + peer_.endpoint() + ")"));
    EXPECT_TRUE(logger_->Has(LogLevel::LOG_INFO,
                             "Client config - message_timeout: 1000ms"));
    EXPECT_TRUE(logger_->Has(
        LogLevel::LOG_INFO, "Client " + identity + " connected successfully!"));
    // Waits instead of checking at once, as the receiver's first line need not be there yet when
    // connect returns.
    EXPECT_TRUE(logger_->WaitFor("Message receiver thread started for client " +
                                 identity));
  }
}

TEST_F(ClientTest, SocketOptionsFollowTheTimeout) {
  const struct {
    int32_t timeout;
    // The timeout reaches the socket unchanged, special values included: for ZeroMQ 0 means return
    // at once and -1 means wait without limit.
    int expected;
  } kCases[] = {{1000, 1000}, {0, 0}, {-1, -1}, {250, 250}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.timeout);
    Client client(Config(c.timeout));
    ASSERT_TRUE(client.connect("hello"));
    ZmqDealer& dealer = client.GetDealerForTesting();
    // Linger stays 0 whatever the timeout is, so closing the socket drops unsent messages instead
    // of waiting for a peer that may never come.
    EXPECT_EQ(dealer.GetSocketOptionForTesting(ZMQ_LINGER), 0);
    EXPECT_EQ(dealer.GetSocketOptionForTesting(ZMQ_SNDTIMEO), c.expected);
    EXPECT_EQ(dealer.GetSocketOptionForTesting(ZMQ_RCVTIMEO), c.expected);
    // This limit is what SendsFailOnceTheQueueIsFull runs into after 100 frames.
    EXPECT_EQ(dealer.GetSocketOptionForTesting(ZMQ_SNDHWM), 100);
    EXPECT_EQ(dealer.GetSocketOptionForTesting(ZMQ_RCVHWM), 100);
  }
}

TEST_F(ClientTest, ConnectingTwiceKeepsTheConnection) {
  Client client(Config());
  ConnectAndReceive(client, "hello");
  const std::string identity = client.GetIdentityForTesting();
  // A repeated connect also returns true. The unchanged identity and the single success line below
  // show that the connect steps did not run a second time.
  EXPECT_TRUE(client.connect("again"));
  EXPECT_EQ(client.GetIdentityForTesting(), identity);
  EXPECT_TRUE(
      logger_->Has(LogLevel::LOG_INFO,
                   "Client already connected with identity: " + identity));
  EXPECT_EQ(logger_->Count("Client " + identity + " connected successfully!"),
            1);
}

TEST_F(ClientTest, SendCutsTheFrameAt251BytesAndLogsTheWholeText) {
  Client client(Config());
  ConnectAndReceive(client, "hello");
  std::string text;
  // A repeating alphabet instead of one letter, so that text copied from a wrong offset would not
  // compare equal.
  for (int i = 0; i < 400; ++i)
    text.push_back(static_cast<char>('a' + i % 26));
  ASSERT_TRUE(client.send_message(text.data(), text.size()));
  const auto received = peer_.ReceiveOfType(MessageType::CLIENT_MESSAGE);
  ASSERT_TRUE(received);
  ASSERT_EQ(received->bytes.size(), 256u);
  EXPECT_EQ(received->bytes.substr(0, 4), std::string("\x04\0\0\0", 4));
  // 4 type bytes and 251 text bytes fill offsets 0 to 254, which leaves byte 255 as the
  // terminating zero. The log line keeps all 400 characters, so it does not show that the frame
  // was cut.
  EXPECT_EQ(received->bytes.substr(4, 251), text.substr(0, 251));
  EXPECT_EQ(received->bytes[255], '\0');
  EXPECT_TRUE(logger_->Has(LogLevel::LOG_INFO, "Sent message: '" + text + "'"));
}

TEST_F(ClientTest, SendBeforeConnectFails) {
  Client client(Config());
  EXPECT_FALSE(client.send_message("x", 1));
  // The number in the line is the ConnectionStatus value, here 0 for DISCONNECTED.
  EXPECT_TRUE(
      logger_->Has(LogLevel::LOG_ERROR, "Client not connected! Status: 0"));
}

TEST_F(ClientTest, DispatchesByType) {
  Client client(Config());
  TextSink broadcasts, messages;
  // Handlers are set before connect, so no frame can arrive while they are still missing.
  client.set_broadcast_handler(broadcasts.Handler());
  client.set_message_handler(messages.Handler());
  const std::string id = ConnectAndReceive(client, "hello").identity;
  peer_.SendFrame(id, 3, "news");
  peer_.SendFrame(id, 5, "for you");
  // Type 2 is DISCONNECT, which has a meaning only from client to server. Coming from the server
  // it is logged as unknown, just like 99, which is no MessageType at all, and neither reaches a
  // handler.
  peer_.SendFrame(id, 2, "bye from server");
  peer_.SendFrame(id, 99, "odd");
  // An empty text is still a broadcast: the handler gets "" as its second text.
  peer_.SendFrame(id, 3, "");
  ASSERT_TRUE(logger_->WaitFor("[SERVER BROADCAST] "));
  EXPECT_EQ(broadcasts.texts(), (std::vector<std::string>{"news", ""}));
  EXPECT_EQ(messages.texts(), std::vector<std::string>{"for you"});
  EXPECT_TRUE(logger_->Has(LogLevel::LOG_INFO, "[SERVER BROADCAST] news"));
  EXPECT_TRUE(logger_->Has(LogLevel::LOG_INFO, "[SERVER MESSAGE] for you"));
  EXPECT_TRUE(
      logger_->Has(LogLevel::LOG_WARNING, "[UNKNOWN MESSAGE] bye from server"));
  EXPECT_TRUE(logger_->Has(LogLevel::LOG_WARNING, "[UNKNOWN MESSAGE] odd"));
  EXPECT_TRUE(logger_->Has(LogLevel::LOG_INFO,
                           "Received message from server (type: 99)"));
}

TEST_F(ClientTest, ReadsReceivedMessagesOfAnyLength) {
  Client client(Config());
  TextSink broadcasts;
  client.set_broadcast_handler(broadcasts.Handler());
  const std::string id = ConnectAndReceive(client, "hello").identity;
  std::string full(256, 'q');
  // Overwrites the first four bytes with type 3 and leaves 252 letters without a terminating zero,
  // so reading the text must stop at the end of the frame by itself.
  full.replace(0, 4, std::string("\x03\0\0\0", 4));
  peer_.SendBytes(id, "");                           // type 0: unknown
  peer_.SendBytes(id, std::string("\x03\x00", 2));   // broadcast, no text
  peer_.SendBytes(id, full);                         // 252 text bytes
  peer_.SendBytes(id, full + std::string(44, 'r'));  // cut to 256
  peer_.SendFrame(id, 3, "last");
  // Frames from one peer arrive in order and a single thread handles them, so once this line is
  // there the four messages before it are done as well.
  ASSERT_TRUE(logger_->WaitFor("[SERVER BROADCAST] last"));
  // The two-byte message gives the empty text. The messages of 256 and 300 bytes give the same 252
  // letters, since what lies beyond the frame is dropped.
  EXPECT_EQ(broadcasts.texts(),
            (std::vector<std::string>{"", std::string(252, 'q'),
                                      std::string(252, 'q'), "last"}));
  EXPECT_TRUE(logger_->Has(LogLevel::LOG_WARNING, "[UNKNOWN MESSAGE] "));
  EXPECT_TRUE(logger_->Has(LogLevel::LOG_INFO,
                           "Received message from server (type: 0)"));
}

TEST_F(ClientTest, BroadcastWithoutHandlerIsOnlyLogged) {
  Client client(Config());
  const std::string id = ConnectAndReceive(client, "hello").identity;
  // Calling an empty std::function throws, and a handler that throws keeps this line from being
  // written. The line thus shows that the missing handler was skipped.
  peer_.SendFrame(id, 3, "nobody listens");
  EXPECT_TRUE(logger_->WaitFor("[SERVER BROADCAST] nobody listens"));
}

TEST_F(ClientTest, HandlerFailureIsLoggedAndTheReceiverGoesOn) {
  Client client(Config());
  TextSink later;
  // handlers_lock is not recursive, so a client that held it during the call, and took it again in
  // the setter, would hang here.
  client.set_broadcast_handler([&](const std::string& text) {
    // A handler may replace handlers itself.
    client.set_broadcast_handler(later.Handler());
    throw std::runtime_error("bad payload " + text);
  });
  const std::string id = ConnectAndReceive(client, "hello").identity;
  peer_.SendFrame(id, 3, "one");
  peer_.SendFrame(id, 3, "two");
  ASSERT_TRUE(logger_->WaitFor("[SERVER BROADCAST] two"));
  EXPECT_TRUE(logger_->Has(LogLevel::LOG_ERROR,
                           "Error in message receiver: bad payload one"));
  // The line for a broadcast is written only after its handler has returned, so "one" leaves the
  // error line instead. "two" then goes to the handler that the failing one installed.
  EXPECT_EQ(logger_->Count("[SERVER BROADCAST] one"), 0);
  EXPECT_EQ(later.texts(), std::vector<std::string>{"two"});
}

TEST_F(ClientTest, DisconnectSaysGoodbyeAndStopsTheReceiver) {
  Client client(Config());
  // Needs no lock: the changes recorded here are reported by connect and disconnect on the test's
  // own thread.
  std::vector<ConnectionStatus> statuses;
  client.set_status_handler(
      [&](ConnectionStatus status) { statuses.push_back(status); });
  const std::string id = ConnectAndReceive(client, "hello").identity;
  client.disconnect();
  EXPECT_EQ(statuses,
            (std::vector<ConnectionStatus>{ConnectionStatus::CONNECTING,
                                           ConnectionStatus::CONNECTED,
                                           ConnectionStatus::DISCONNECTED}));
  const auto goodbye = peer_.ReceiveOfType(MessageType::DISCONNECT);
  ASSERT_TRUE(goodbye);
  EXPECT_EQ(goodbye->identity, id);
  EXPECT_EQ(std::string(frame_text(goodbye->frame())), "Goodbye");
  // The identity is cleared on disconnect, which is why the checks below use the copy in `id`.
  EXPECT_EQ(client.GetIdentityForTesting(), "");
  EXPECT_TRUE(
      logger_->Has(LogLevel::LOG_INFO, "Disconnecting client " + id + "..."));
  // Checked without waiting, because disconnect joins the receiver thread before it returns.
  EXPECT_TRUE(logger_->Has(LogLevel::LOG_INFO,
                           "Message receiver thread exiting for client " + id));
  EXPECT_TRUE(
      logger_->Has(LogLevel::LOG_INFO, "Client " + id + " disconnected"));
  // A second disconnect does nothing.
  const size_t lines = logger_->lines().size();
  // With the client already disconnected there must be no further goodbye, log line or status
  // report.
  client.disconnect();
  EXPECT_EQ(logger_->lines().size(), lines);
  EXPECT_EQ(statuses.size(), 3u);
}

// A std::exception from the handler is caught and logged, and connect returns false; anything
// else, here an int, leaves connect as it was thrown. In both cases the receiver must be joined,
// the identity cleared and the status set to FAILED first.
TEST_F(ClientTest, ConnectFailingAfterTheReceiverStartedStopsIt) {
  // The status handler is the one step that can fail once the receiver runs.
  const struct {
    const char* name;
    bool described;
  } kCases[] = {{"std::exception", true}, {"undescribed", false}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    // Both passes share the logger. Without this the "refused" line of the first pass would still
    // be found in the second, which expects none.
    logger_->Clear();
    // Outlive the client, whose destruction still calls its handlers.
    bool refuse = true;
    std::vector<ConnectionStatus> statuses;
    TextSink broadcasts;
    Client client(Config());
    client.set_status_handler([&](ConnectionStatus status) {
      statuses.push_back(status);
      // Refuses only CONNECTED, so that CONNECTING lets the attempt begin and the FAILED report
      // that follows does not throw again.
      if (status != ConnectionStatus::CONNECTED || !refuse)
        return;
      if (c.described)
        throw std::runtime_error("refused");
      throw 42;
    });
    if (c.described)
      EXPECT_FALSE(client.connect("hello"));
    else
      EXPECT_THROW(client.connect("hello"), int);
    // The identity is taken from the frame because the failed attempt has already cleared the
    // client's own.
    const auto connect = peer_.ReceiveOfType(MessageType::CONNECT);
    ASSERT_TRUE(connect);
    // Joined before connect returned.
    EXPECT_EQ(logger_->Count("Message receiver thread exiting for client " +
                             connect->identity),
              1);
    EXPECT_EQ(client.GetStatusForTesting(), ConnectionStatus::FAILED);
    EXPECT_EQ(client.GetIdentityForTesting(), "");
    EXPECT_EQ(statuses,
              (std::vector<ConnectionStatus>{ConnectionStatus::CONNECTING,
                                             ConnectionStatus::CONNECTED,
                                             ConnectionStatus::FAILED}));
    EXPECT_EQ(logger_->Has(LogLevel::LOG_ERROR,
                           "Failed to connect (std::exception): refused"),
              c.described);

    // The next attempt starts a receiver of its own.
    refuse = false;
    client.set_broadcast_handler(broadcasts.Handler());
    ASSERT_TRUE(client.connect("again"));
    const auto again = peer_.ReceiveOfType(MessageType::CONNECT);
    ASSERT_TRUE(again);
    EXPECT_EQ(std::string(frame_text(again->frame())), "again");
    // Addresses the client by the identity the peer saw, which after a retry can differ from the
    // one the client now reports.
    peer_.SendFrame(again->identity, 3, "after retry");
    ASSERT_TRUE(logger_->WaitFor("[SERVER BROADCAST] after retry"));
    EXPECT_EQ(broadcasts.texts(), std::vector<std::string>{"after retry"});
  }
}

// A failed attempt may already have sent its CONNECT frame, so FAILED does not count as
// disconnected: disconnect still sends a goodbye and moves the status to DISCONNECTED.
TEST_F(ClientTest, DisconnectAfterAFailedConnectSaysGoodbye) {
  std::vector<ConnectionStatus> statuses;
  Client client(Config());
  client.set_status_handler([&](ConnectionStatus status) {
    statuses.push_back(status);
    // Throws on CONNECTED alone, so the later FAILED and DISCONNECTED reports go through and are
    // recorded.
    if (status == ConnectionStatus::CONNECTED)
      throw std::runtime_error("refused");
  });
  ASSERT_FALSE(client.connect("hello"));
  const auto connect = peer_.ReceiveOfType(MessageType::CONNECT);
  ASSERT_TRUE(connect);
  client.disconnect();
  const auto goodbye = peer_.ReceiveOfType(MessageType::DISCONNECT);
  ASSERT_TRUE(goodbye);
  EXPECT_EQ(goodbye->identity, connect->identity);
  EXPECT_EQ(std::string(frame_text(goodbye->frame())), "Goodbye");
  EXPECT_EQ(client.GetStatusForTesting(), ConnectionStatus::DISCONNECTED);
  EXPECT_EQ(statuses.back(), ConnectionStatus::DISCONNECTED);
  // The failed attempt left no identity to name.
  EXPECT_TRUE(logger_->Has(LogLevel::LOG_INFO, "Disconnecting client ..."));
  EXPECT_TRUE(logger_->Has(LogLevel::LOG_INFO, "Client  disconnected"));
}

TEST_F(ClientTest, ReconnectUsesANewIdentityAndReceiverThread) {
  Client client(Config());
  TextSink broadcasts;
  client.set_broadcast_handler(broadcasts.Handler());
  const std::string first = ConnectAndReceive(client, "hello").identity;
  client.disconnect();
  ASSERT_TRUE(peer_.ReceiveOfType(MessageType::DISCONNECT));
  // With an empty hello the frame's text names the client's new identity. The peer could not learn
  // it otherwise, as its routing identity is still the first one.
  const auto again = ConnectAndReceive(client, "");
  const std::string second = client.GetIdentityForTesting();
  EXPECT_NE(first, second);
  EXPECT_EQ(std::string(frame_text(again.frame())),
            "Hello from client " + second);
  // The socket layer keeps a DEALER's one connection to an endpoint it is
  // already connected to, so the peer still routes by the first identity.
  EXPECT_EQ(again.identity, first);
  peer_.SendFrame(again.identity, 3, "after reconnect");
  ASSERT_TRUE(logger_->WaitFor("[SERVER BROADCAST] after reconnect"));
  EXPECT_EQ(broadcasts.texts(), std::vector<std::string>{"after reconnect"});
  // Exactly one start line under the second identity shows that the reconnect started a thread of
  // its own.
  EXPECT_EQ(
      logger_->Count("Message receiver thread started for client " + second),
      1);
}

TEST(ClientAbsentCompanionTest, ConnectFrameWaitsForTheCompanion) {
  auto logger = std::make_shared<RecordingLogger>();
  ClientConfig config;
  config.server_name = test::UnusedServerNameForTesting();
  config.logger = logger;
  Client client(config);
  // ZeroMQ connects in the background and queues messages meanwhile, so connect and send succeed
  // although nobody is listening. CONNECTED therefore does not mean that a server has answered.
  ASSERT_TRUE(client.connect("hello"));
  ASSERT_TRUE(client.send_message("queued", 6));
  // The peer appears only now and must still get both frames, CONNECT first.
  TestRouterPeer late_peer(config.server_name);
  const auto connect = late_peer.ReceiveOfType(MessageType::CONNECT);
  ASSERT_TRUE(connect);
  EXPECT_EQ(std::string(frame_text(connect->frame())), "hello");
  const auto message = late_peer.ReceiveOfType(MessageType::CLIENT_MESSAGE);
  ASSERT_TRUE(message);
  EXPECT_EQ(std::string(frame_text(message->frame())), "queued");
}

TEST(ClientAbsentCompanionTest, SendsFailOnceTheQueueIsFull) {
  auto logger = std::make_shared<RecordingLogger>();
  ClientConfig config;
  config.server_name = test::UnusedServerNameForTesting();
  // Each send on a full queue blocks for this long before it fails, so a short timeout keeps the
  // test quick.
  config.message_timeout = 50;
  config.logger = logger;
  Client client(config);
  ASSERT_TRUE(client.connect("hello"));
  int accepted = 1;  // the CONNECT frame
  // The bound of 1000 ends the loop even if the queue never filled up.
  while (accepted < 1000 && client.send_message("fill", 4))
    ++accepted;
  // One CONNECT and 99 fills make up the send limit of 100; the next send times out.
  EXPECT_EQ(accepted, 100);
  EXPECT_TRUE(logger->Has(LogLevel::LOG_ERROR,
                          "ZmqDealer: Failed to send message (timeout)"));
  EXPECT_TRUE(logger->Has(LogLevel::LOG_ERROR,
                          "Failed to send message (timeout): 'fill'"));
  EXPECT_FALSE(client.send_message("more", 4));
  // The goodbye does not fit into the full queue either. That costs only a warning, and the client
  // still ends up DISCONNECTED.
  client.disconnect();
  EXPECT_TRUE(logger->Has(LogLevel::LOG_WARNING,
                          "Failed to send disconnect message (timeout)"));
  EXPECT_EQ(client.GetStatusForTesting(), ConnectionStatus::DISCONNECTED);
}

}  // namespace
}  // namespace zelk::ipc
