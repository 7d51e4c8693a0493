/*
 * Drives the flat interface from end to end against a TestRouterPeer that plays the server in the
 * same process. Most tests connect a handle, take the identity from the CONNECT frame the peer
 * receives, and use it to address frames back to that client. Callbacks record what they get in an
 * Observed, on which the test thread waits. To show that something did not arrive, a test sends a
 * later frame as a marker and looks at the records once the marker is there.
 */
#include "zelk_ipc.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

#include "control_channel/src/ipc_frame.h"
#include "control_channel/src/test/test_router_peer.h"
#include "control_channel/src/zelk_ipc_for_testing.h"
#include "gtest/gtest.h"

namespace zelk::ipc {
namespace {

using test::TestRouterPeer;

// What the callbacks of one handle saw, with a way to wait for it.
struct Observed {
  // Guards the three vectors, which callbacks fill while the test thread reads them.
  std::mutex lock;
  std::condition_variable changed;
  std::vector<std::string> broadcasts;
  std::vector<std::string> messages;
  std::vector<int32_t> statuses;

  // The predicate runs with the lock held, so it must read the fields directly and not lock again.
  // It is tested before the first wait, so a record made earlier is not missed. The result is
  // false if 20 seconds pass without success.
  template <typename Predicate>
  bool WaitUntil(Predicate predicate) {
    std::unique_lock<std::mutex> guard(lock);
    return changed.wait_for(guard, std::chrono::seconds(20),
                            [&] { return predicate(*this); });
  }
};

void OnBroadcast(const char* text, void* user_data) {
  auto* observed = static_cast<Observed*>(user_data);
  {
    std::lock_guard<std::mutex> guard(observed->lock);
    // The text is copied into a string because the pointer comes from a string that belongs to the
    // forwarder's caller.
    observed->broadcasts.push_back(text);
  }
  // Notifying after the lock is released spares the woken thread a wait for it.
  observed->changed.notify_all();
}

void OnMessage(const char* text, void* user_data) {
  auto* observed = static_cast<Observed*>(user_data);
  {
    std::lock_guard<std::mutex> guard(observed->lock);
    observed->messages.push_back(text);
  }
  observed->changed.notify_all();
}

void OnStatus(int32_t status, void* user_data) {
  auto* observed = static_cast<Observed*>(user_data);
  {
    std::lock_guard<std::mutex> guard(observed->lock);
    // The number is kept raw, so the tests compare the values a C caller would see.
    observed->statuses.push_back(status);
  }
  observed->changed.notify_all();
}

// Gives each test a peer of its own and an unconnected handle aimed at it, so that callbacks can
// be set before the first connect.
class ZelkIpcTest : public ::testing::Test {
 protected:
  void SetUp() override {
    config_.server_name = peer_.server_name().c_str();
    // Zero asks create for its default time-out of 1000.
    config_.message_timeout = 0;
    handle_ = zelk_ipc_client_create(&config_);
    ASSERT_NE(handle_, nullptr);
  }
  // A test that destroys the handle itself sets handle_ to null or to a new handle, so this does
  // not destroy one twice; null is accepted.
  void TearDown() override { zelk_ipc_client_destroy(handle_); }

  // Connects and takes the CONNECT frame off the peer, so a later Receive sees what follows it.
  // The checks are EXPECT because ASSERT cannot be used in a function that returns a value; on
  // failure the identity is empty.
  std::string ConnectAndReceiveIdentity(const char* hello) {
    EXPECT_EQ(zelk_ipc_client_connect(handle_, hello), ZELK_IPC_OK);
    auto connect = peer_.ReceiveOfType(MessageType::CONNECT);
    EXPECT_TRUE(connect);
    return connect ? connect->identity : "";
  }

  TestRouterPeer peer_;
  zelk_ipc_client_config config_{};
  zelk_ipc_client* handle_ = nullptr;
  // Callbacks may still run until TearDown destroys the handle, so
  // everything they touch lives as long as the fixture.
  Observed observed_;
  // A second recorder for tests that move a callback from one target to another.
  Observed other_;
};

TEST(ZelkIpcHandleTest, NullHandlesAndTextsGiveResultCodes) {
  EXPECT_EQ(zelk_ipc_client_connect(nullptr, "hello"),
            ZELK_IPC_ERROR_INVALID_HANDLE);
  EXPECT_EQ(zelk_ipc_client_send(nullptr, "text"),
            ZELK_IPC_ERROR_INVALID_HANDLE);
  // With both arguments null the handle is reported, which fixes the order of the checks.
  EXPECT_EQ(zelk_ipc_client_send(nullptr, nullptr),
            ZELK_IPC_ERROR_INVALID_HANDLE);
  // The setters and destroy return nothing, so the check here is that they come back at all on a
  // null handle.
  zelk_ipc_client_set_broadcast_callback(nullptr, OnBroadcast, nullptr);
  zelk_ipc_client_set_message_callback(nullptr, OnMessage, nullptr);
  zelk_ipc_client_set_status_callback(nullptr, OnStatus, nullptr);
  zelk_ipc_client_destroy(nullptr);

  zelk_ipc_client* handle = zelk_ipc_client_create(nullptr);
  ASSERT_NE(handle, nullptr);
  EXPECT_EQ(zelk_ipc_client_send(handle, nullptr),
            ZELK_IPC_ERROR_INVALID_ARGUMENT);
  // This handle was never connected, so a valid text gets past the argument checks and is refused
  // by the client.
  EXPECT_EQ(zelk_ipc_client_send(handle, "before connect"),
            ZELK_IPC_ERROR_SEND);
  zelk_ipc_client_destroy(handle);
}

TEST(ZelkIpcHandleTest, CreateTakesTheConfigOrItsDefaults) {
  TestRouterPeer peer;
  const char* const kPeer = peer.server_name().c_str();
  // Each row gives the config passed in and the name and time-out the client should end up with.
  // Zero becomes 1000, 250 stays 250, and a row without a config must match the one with an empty
  // config.
  const struct {
    bool has_config;
    const char* server_name;
    int32_t message_timeout;
    const char* expected_name;
    int32_t expected_timeout;
  } kCases[] = {
      {false, nullptr, 0, "zelk_ipc_server_queue", 1000},
      {true, nullptr, 0, "zelk_ipc_server_queue", 1000},
      {true, nullptr, 250, "zelk_ipc_server_queue", 250},
      {true, kPeer, 0, kPeer, 1000},
      {true, kPeer, 250, kPeer, 250},
      {true, kPeer, -1, kPeer, -1},  // no time-out: ZeroMQ's own -1
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.has_config << " "
                                    << (c.server_name ? c.server_name : "null")
                                    << " " << c.message_timeout);
    const zelk_ipc_client_config config{c.server_name, c.message_timeout};
    zelk_ipc_client* handle =
        zelk_ipc_client_create(c.has_config ? &config : nullptr);
    ASSERT_NE(handle, nullptr);
    Client* client = GetClientForTesting(handle);
    ASSERT_NE(client, nullptr);
    EXPECT_EQ(client->GetConfigForTesting().server_name, c.expected_name);
    EXPECT_EQ(client->GetConfigForTesting().message_timeout,
              c.expected_timeout);
    if (c.server_name) {
      // The time-out reaches the socket. Only the test's own peer is
      // connected to: a companion may be serving the default name here.
      EXPECT_EQ(client->GetEndpointForTesting(), peer.endpoint());
      ASSERT_EQ(zelk_ipc_client_connect(handle, "hello"), ZELK_IPC_OK);
      ZmqDealer& dealer = client->GetDealerForTesting();
      // The options can be read back only after the connect, which is when the dealer sets them.
      // For -1 the dealer skips the setting, and the socket still reports its initial -1.
      EXPECT_EQ(dealer.GetSocketOptionForTesting(ZMQ_SNDTIMEO),
                c.expected_timeout);
      EXPECT_EQ(dealer.GetSocketOptionForTesting(ZMQ_RCVTIMEO),
                c.expected_timeout);
    } else {
      // The endpoint is worked out from the name alone, so it can be checked without a connect.
      EXPECT_EQ(client->GetEndpointForTesting(), "tcp://127.0.0.1:20669");
    }
    zelk_ipc_client_destroy(handle);
  }
}

TEST_F(ZelkIpcTest, ConnectSendsHelloOrTheDefaultText) {
  const std::string id = ConnectAndReceiveIdentity(nullptr);
  ASSERT_FALSE(id.empty());
  // The config can be used again because the peer it names lives as long as the fixture.
  zelk_ipc_client_destroy(handle_);
  handle_ = zelk_ipc_client_create(&config_);
  ASSERT_NE(handle_, nullptr);
  ASSERT_EQ(zelk_ipc_client_connect(handle_, "hello"), ZELK_IPC_OK);
  // The first handle's goodbye may come first.
  auto connect = peer_.ReceiveOfType(MessageType::CONNECT);
  ASSERT_TRUE(connect);
  EXPECT_EQ(std::string(frame_text(connect->frame())), "hello");
  // The new handle must have a new identity, otherwise the peer could not tell the two clients
  // apart.
  EXPECT_NE(connect->identity, id);
}

TEST_F(ZelkIpcTest, DefaultHelloNamesTheIdentity) {
  // A null hello goes to the client as an empty string, and the frame that comes out shows the
  // default text put in its place.
  ASSERT_EQ(zelk_ipc_client_connect(handle_, nullptr), ZELK_IPC_OK);
  auto connect = peer_.ReceiveOfType(MessageType::CONNECT);
  ASSERT_TRUE(connect);
  EXPECT_EQ(std::string(frame_text(connect->frame())),
            "Hello from client " + connect->identity);
}

TEST_F(ZelkIpcTest, SendBeforeConnectSendsNothing) {
  // The early message is refused, not queued for the connect that follows.
  EXPECT_EQ(zelk_ipc_client_send(handle_, "too early"), ZELK_IPC_ERROR_SEND);
  ConnectAndReceiveIdentity("hello");
  ASSERT_EQ(zelk_ipc_client_send(handle_, "in time"), ZELK_IPC_OK);
  // The first frame after CONNECT is the later message, not the early one.
  auto next = peer_.Receive();
  ASSERT_TRUE(next);
  EXPECT_EQ(std::string(frame_text(next->frame())), "in time");
}

TEST_F(ZelkIpcTest, CallbacksSetBeforeConnectGetTheirFrames) {
  zelk_ipc_client_set_broadcast_callback(handle_, OnBroadcast, &observed_);
  zelk_ipc_client_set_message_callback(handle_, OnMessage, &observed_);
  zelk_ipc_client_set_status_callback(handle_, OnStatus, &observed_);
  // The callbacks are set by now, so this connect installs all three forwarders.
  const std::string id = ConnectAndReceiveIdentity("hello");
  // In these tests type 3 ends up at the broadcast callback and type 5 at the message callback.
  // The broadcast is sent first, so waiting for the message is enough to know that both have
  // arrived.
  peer_.SendFrame(id, 3, "update ready");
  peer_.SendFrame(id, 5, "directed");
  ASSERT_TRUE(
      observed_.WaitUntil([](Observed& o) { return !o.messages.empty(); }));
  {
    std::lock_guard<std::mutex> guard(observed_.lock);
    EXPECT_EQ(observed_.broadcasts, std::vector<std::string>{"update ready"});
    EXPECT_EQ(observed_.messages, std::vector<std::string>{"directed"});
    EXPECT_EQ(observed_.statuses, (std::vector<int32_t>{1, 2}));
  }
  zelk_ipc_client_destroy(handle_);
  handle_ = nullptr;
  // No wait is needed here: the final status 0 is delivered before destroy returns.
  std::lock_guard<std::mutex> guard(observed_.lock);
  EXPECT_EQ(observed_.statuses, (std::vector<int32_t>{1, 2, 0}));
}

TEST_F(ZelkIpcTest, CallbackSetAfterConnectWaitsForTheNextConnect) {
  zelk_ipc_client_set_message_callback(handle_, OnMessage, &observed_);
  // Only the message slot is filled at this connect, so the client has no broadcast forwarder yet.
  std::string id = ConnectAndReceiveIdentity("hello");
  zelk_ipc_client_set_broadcast_callback(handle_, OnBroadcast, &observed_);
  peer_.SendFrame(id, 3, "missed");
  peer_.SendFrame(id, 5, "marker");  // dispatched after the broadcast
  ASSERT_TRUE(
      observed_.WaitUntil([](Observed& o) { return !o.messages.empty(); }));
  {
    std::lock_guard<std::mutex> guard(observed_.lock);
    EXPECT_TRUE(observed_.broadcasts.empty());
  }
  // The message slot was set at connect, so changing it takes effect at once.
  Observed& other = other_;
  zelk_ipc_client_set_message_callback(handle_, OnMessage, &other);
  peer_.SendFrame(id, 5, "to other");
  // Arrival at the second recorder shows that the forwarder installed earlier read the changed
  // slot.
  ASSERT_TRUE(other.WaitUntil([](Observed& o) { return !o.messages.empty(); }));

  // A new connect installs the broadcast forwarder.
  EXPECT_EQ(zelk_ipc_client_send(handle_, "still here"), ZELK_IPC_OK);
  zelk_ipc_client_destroy(handle_);
  handle_ = zelk_ipc_client_create(&config_);
  // The new handle starts with empty slots, so both callbacks are set again before its connect.
  zelk_ipc_client_set_broadcast_callback(handle_, OnBroadcast, &observed_);
  zelk_ipc_client_set_message_callback(handle_, OnMessage, &other);
  // The frames below need the new client's identity, since the old one is gone.
  id = ConnectAndReceiveIdentity("hello");
  peer_.SendFrame(id, 3, "seen");
  ASSERT_TRUE(
      observed_.WaitUntil([](Observed& o) { return !o.broadcasts.empty(); }));
  // A null callback silences the slot. The message is dispatched after the
  // broadcast, so once it arrived the broadcast had its turn.
  zelk_ipc_client_set_broadcast_callback(handle_, nullptr, nullptr);
  peer_.SendFrame(id, 3, "silenced");
  peer_.SendFrame(id, 5, "after silence");
  // This recorder already holds "to other", so a test for a non-empty vector would succeed too
  // soon; the last entry is compared instead.
  ASSERT_TRUE(other.WaitUntil([](Observed& o) {
    return !o.messages.empty() && o.messages.back() == "after silence";
  }));
  std::lock_guard<std::mutex> guard(observed_.lock);
  // Neither "missed", sent without a forwarder, nor "silenced", sent to an empty slot, may be in
  // the list.
  EXPECT_EQ(observed_.broadcasts, std::vector<std::string>{"seen"});
}

TEST_F(ZelkIpcTest, ReconnectOnTheSameHandleInstallsNewCallbacks) {
  std::string id = ConnectAndReceiveIdentity("hello");
  EXPECT_EQ(zelk_ipc_client_connect(handle_, "hello"), ZELK_IPC_OK);
  zelk_ipc_client_set_broadcast_callback(handle_, OnBroadcast, &observed_);
  // This frame may be handled before or after the forwarder goes in, so the test makes no claim
  // about it.
  peer_.SendFrame(id, 3, "before");
  // Connecting a connected client changes nothing but does install the
  // forwarder, which reads the slot when each frame arrives.
  EXPECT_EQ(zelk_ipc_client_connect(handle_, "hello"), ZELK_IPC_OK);
  peer_.SendFrame(id, 3, "after");
  // Looking at the last entry makes the wait work whether or not "before" was recorded ahead of
  // it.
  ASSERT_TRUE(observed_.WaitUntil([](Observed& o) {
    return !o.broadcasts.empty() && o.broadcasts.back() == "after";
  }));
}

TEST_F(ZelkIpcTest, DestroyOfAConnectedHandleSaysGoodbye) {
  const std::string id = ConnectAndReceiveIdentity("hello");
  ASSERT_EQ(zelk_ipc_client_send(handle_, "message"), ZELK_IPC_OK);
  zelk_ipc_client_destroy(handle_);
  // Keeps TearDown from destroying the same handle again.
  handle_ = nullptr;
  auto goodbye = peer_.ReceiveOfType(MessageType::DISCONNECT);
  ASSERT_TRUE(goodbye);
  EXPECT_EQ(goodbye->identity, id);
  EXPECT_EQ(std::string(frame_text(goodbye->frame())), "Goodbye");
}

// Runs four sending threads against one that keeps swapping the callback targets, while the peer
// answers. No send may fail, and no answer may be lost or delivered twice, whichever target it
// lands in.
TEST_F(ZelkIpcTest, ConcurrentSendsWhileCallbacksAreReplaced) {
  constexpr int kSenders = 4;
  constexpr int kPerSender = 100;
  Observed& first = observed_;
  Observed& second = other_;
  zelk_ipc_client_set_broadcast_callback(handle_, OnBroadcast, &first);
  zelk_ipc_client_set_message_callback(handle_, OnMessage, &first);
  const std::string id = ConnectAndReceiveIdentity("hello");

  // jthreads are stopped and joined on every way out of the test, a failed
  // assertion's return included; a joinable std::thread would abort the
  // whole binary there.
  std::jthread replacer([&](std::stop_token stop) {
    for (int i = 0; !stop.stop_requested(); ++i) {
      // Odd rounds point both slots at the first recorder and even rounds at the second, so an
      // answer can land in either.
      Observed* target = i % 2 ? &first : &second;
      zelk_ipc_client_set_broadcast_callback(handle_, OnBroadcast, target);
      zelk_ipc_client_set_message_callback(handle_, OnMessage, target);
      std::this_thread::yield();
    }
  });
  // Counted instead of asserted in the threads, and atomic because the senders share it. It is
  // declared before the senders so that they are joined before it goes away.
  std::atomic<int> failures{0};
  std::vector<std::jthread> senders;
  for (int s = 0; s < kSenders; ++s) {
    // The sender's number is captured by value because the loop variable changes while the thread
    // runs.
    senders.emplace_back([&, s](std::stop_token stop) {
      for (int i = 0; i < kPerSender && !stop.stop_requested(); ++i) {
        const std::string text = std::to_string(s) + ":" + std::to_string(i);
        if (zelk_ipc_client_send(handle_, text.c_str()) != ZELK_IPC_OK)
          ++failures;
      }
    });
  }
  // The peer answers every tenth message with a broadcast and a message.
  // (Appended, not inserted before the number: g++ 12 sees a false overlap
  // in the latter at -O3.)
  auto tagged = [](const char* tag, int n) {
    std::string text = tag;
    text += std::to_string(n);
    return text;
  };
  int received = 0;
  while (received < kSenders * kPerSender) {
    auto frame = peer_.ReceiveOfType(MessageType::CLIENT_MESSAGE);
    ASSERT_TRUE(frame);
    // With 400 messages this is true at 10, 20 and so on up to 400, which makes 40 answers of each
    // type.
    if (++received % 10 == 0) {
      peer_.SendFrame(id, 3, tagged("b", received));
      peer_.SendFrame(id, 5, tagged("m", received));
    }
  }
  for (auto& sender : senders)
    sender.join();
  // Sent after all the answers, so once it is recorded the earlier frames have been dispatched
  // too.
  peer_.SendFrame(id, 3, "end");
  auto saw_end = [](Observed& o) {
    return !o.broadcasts.empty() && o.broadcasts.back() == "end";
  };
  // The end may land in either recorder, and each has its own condition variable, so both are
  // polled every 5 milliseconds instead of using WaitUntil.
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::seconds(20);
  bool ended = false;
  while (!ended && std::chrono::steady_clock::now() < deadline) {
    for (Observed* o : {&first, &second}) {
      std::lock_guard<std::mutex> guard(o->lock);
      ended = ended || saw_end(*o);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // The swapping goes on until the last frame has arrived, so it covers the answers as well as the
  // sends.
  replacer.request_stop();
  replacer.join();
  EXPECT_TRUE(ended);
  EXPECT_EQ(failures.load(), 0);
  size_t broadcasts = 0, messages = 0;
  for (Observed* o : {&first, &second}) {
    std::lock_guard<std::mutex> guard(o->lock);
    broadcasts += o->broadcasts.size();
    messages += o->messages.size();
  }
  // 400 / 10 gives 40 broadcasts, and the closing "end" makes 41. Messages have no such extra
  // frame, and the 0u below just makes that sum unsigned like the size_t it is compared with.
  EXPECT_EQ(broadcasts, kSenders * kPerSender / 10 + 1u);
  EXPECT_EQ(messages, kSenders * kPerSender / 10 + 0u);
}

}  // namespace
}  // namespace zelk::ipc
