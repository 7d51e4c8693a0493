// The client's one ZeroMQ DEALER socket on the process-wide context.

#ifndef CONTROL_CHANNEL_SRC_ZMQ_DEALER_H_
#define CONTROL_CHANNEL_SRC_ZMQ_DEALER_H_

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include <zmq.hpp>

#include "control_channel/src/ipc_frame.h"
#include "control_channel/src/logging.h"

namespace zelk::ipc {

struct ReceiveResult {
  IpcFrame frame{};
  bool ok = false;
};

// The process-wide context, created on the first call (one I/O thread, room
// for 1023 sockets). Empty for good once shutdown_shared_context() ran.
std::shared_ptr<zmq::context_t> shared_context();

// Shuts the context down and terminates it; waits until every socket of the
// process is closed. Final for the process.
void shutdown_shared_context();

class ZmqDealer {
 public:
  // Throws when the context is gone or the socket cannot be created.
  explicit ZmqDealer(std::shared_ptr<Logger> logger);
  ~ZmqDealer();

  ZmqDealer(const ZmqDealer&) = delete;
  ZmqDealer& operator=(const ZmqDealer&) = delete;

  bool connect(const std::string& endpoint,
               const std::string& identity,
               int32_t send_timeout,
               int32_t receive_timeout);
  bool send(const IpcFrame& frame);
  ReceiveResult receive(int32_t timeout_ms);

  // Reads an integer option of the socket.
  int GetSocketOptionForTesting(int option);

 private:
  void configure_socket(const std::string& identity,
                        int32_t send_timeout,
                        int32_t receive_timeout);
  void WakeReceiver();
  void DrainWakeups();

  std::shared_ptr<zmq::context_t> context;
  zmq::socket_t socket;
  std::shared_ptr<Logger> logger;
  std::mutex socket_lock;

  // A receiver polls with `socket_lock` held, for up to its whole period. So
  // that a send never waits that out, a sender announces itself in
  // `waiting_senders_`, wakes a polling receiver through `wake_fd_` (polled
  // beside the socket), and the receiver steps back on `handoff_cv_` until
  // every announced sender has taken the lock.
  int wake_fd_ = -1;
  std::atomic<int> waiting_senders_{0};
  std::atomic<bool> polling_{false};
  std::condition_variable handoff_cv_;
};

}  // namespace zelk::ipc

#endif  // CONTROL_CHANNEL_SRC_ZMQ_DEALER_H_
