// The client's one ZeroMQ DEALER socket on the process-wide context.

#ifndef CONTROL_CHANNEL_SRC_ZMQ_DEALER_H_
#define CONTROL_CHANNEL_SRC_ZMQ_DEALER_H_

#include <atomic>
#include <chrono>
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

  // Makes a receive that is waiting, or the next one, return at once.
  void interrupt_receive();

  // Reads an integer option of the socket.
  int GetSocketOptionForTesting(int option);

 private:
  void configure_socket(const std::string& identity,
                        int32_t send_timeout,
                        int32_t receive_timeout);
  // Takes `socket_lock`. Whoever holds it is nearly always in a socket call
  // of a microsecond or so, so a thread that finds it taken spins briefly
  // before it sleeps: being woken costs several times more.
  void LockSocket();
  void WakeReceiver();
  void DrainWakeups();
  // Under `socket_lock`: whether input is pending. Also processes the
  // socket's pending commands, which re-arms its notification descriptor.
  bool HasInputLocked();

  std::shared_ptr<zmq::context_t> context;
  zmq::socket_t socket;
  std::shared_ptr<Logger> logger;
  std::mutex socket_lock;

  // The receiver waits for input outside `socket_lock`, on the socket's
  // notification descriptor (`zmq_fd_`) beside `wake_fd_`, and takes the lock
  // only for the socket calls themselves, so a send never waits out the
  // receiver's period. The notification descriptor is edge-triggered, and a
  // send may consume its signal while processing the socket's commands. A
  // check for input after every send would cost the sender two system calls,
  // so instead the receiver looks again after a short wait while sends go on:
  // the first send after it settled into a long wait wakes it through
  // `wake_fd_`; while sends go on, it waits at most 1 ms between looks.
  enum class ReceiverWait { kNone, kShort, kLong, kWoken };
  int zmq_fd_ = -1;
  int wake_fd_ = -1;
  // Under `socket_lock`: sends so far, and the receiver's record of when it
  // last saw their number change.
  uint64_t sends_ = 0;
  uint64_t sends_seen_ = 0;
  std::chrono::steady_clock::time_point sends_seen_at_;
  std::atomic<ReceiverWait> receiver_wait_{ReceiverWait::kNone};
};

}  // namespace zelk::ipc

#endif  // CONTROL_CHANNEL_SRC_ZMQ_DEALER_H_
