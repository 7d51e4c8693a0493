// One connection of the control channel: a DEALER socket, a receiver thread
// that hands broadcasts and directed messages to handlers, and a status that
// reports each change.

#ifndef CONTROL_CHANNEL_SRC_CLIENT_H_
#define CONTROL_CHANNEL_SRC_CLIENT_H_

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "control_channel/src/ipc_frame.h"
#include "control_channel/src/logging.h"
#include "control_channel/src/zmq_dealer.h"

namespace zelk::ipc {

enum class ConnectionStatus : int32_t {
  DISCONNECTED = 0,
  CONNECTING = 1,
  CONNECTED = 2,
  FAILED = 3,
};

struct ClientConfig {
  std::string server_name = "zelk_ipc_server_queue";
  int32_t message_timeout = 1000;
  std::shared_ptr<Logger> logger;
};

class Client {
 public:
  using TextHandler = std::function<void(const std::string&)>;
  using StatusHandler = std::function<void(ConnectionStatus)>;

  // Builds the socket but does not touch the network. Throws when the socket
  // cannot be created.
  explicit Client(const ClientConfig& config);
  ~Client();

  Client(const Client&) = delete;
  Client& operator=(const Client&) = delete;

  bool connect(const std::string& hello);
  void disconnect();
  bool send_message(const char* data, size_t length);

  void set_message_handler(TextHandler handler);
  void set_broadcast_handler(TextHandler handler);
  void set_status_handler(StatusHandler handler);

  // Dispatches one received frame to its handler. Runs on the receiver
  // thread.
  void handle_message(const IpcFrame& frame);

  ConnectionStatus GetStatusForTesting() const { return status.load(); }
  std::string GetIdentityForTesting() const { return identity; }
  const std::string& GetEndpointForTesting() const { return endpoint; }
  const ClientConfig& GetConfigForTesting() const { return config; }
  ZmqDealer& GetDealerForTesting() { return *dealer; }

 private:
  void receive_loop();
  // Ends the receiver thread, if one runs, and waits for it.
  void stop_receiver();
  // Leaves the client of a failed connect attempt in FAILED.
  void fail_attempt();
  void set_status(ConnectionStatus new_status);

  ClientConfig config;
  std::string identity;
  std::string endpoint;
  std::unique_ptr<ZmqDealer> dealer;
  std::atomic<ConnectionStatus> status{ConnectionStatus::DISCONNECTED};
  std::atomic<bool> running{false};
  std::thread receiver_thread;
  TextHandler message_handler;
  TextHandler broadcast_handler;
  StatusHandler status_handler;
  std::mutex handlers_lock;
  std::shared_ptr<Logger> logger;
};

}  // namespace zelk::ipc

#endif  // CONTROL_CHANNEL_SRC_CLIENT_H_
