/*
 * Wraps a ZeroMQ DEALER socket so that one thread can wait for frames while others send. A ZeroMQ
 * socket may not be used by two threads at once, so socket calls after construction run under
 * socket_lock, while the receiver's wait is a poll outside it. A send can consume the socket's
 * notification of incoming data, so senders and the receiver coordinate through receiver_wait_,
 * the sends_ count and an eventfd. The sockets share one context for the process, which is made on
 * first use and cannot be made again once it was shut down.
 */
#include "control_channel/src/zmq_dealer.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <stdexcept>
#include <system_error>

namespace zelk::ipc {

namespace {

// Counted in messages and applied to the send and the receive queue alike.
constexpr int kHighWaterMark = 100;
// A frame whose notification a send consumed is picked up within this.
constexpr std::chrono::milliseconds kRecheckPeriod{1};
// Longer than the socket calls made under the lock.
constexpr std::chrono::microseconds kLockSpin{10};

// Tells the processor that it is in a spin loop; on other architectures it does nothing.
inline void CpuRelax() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#elif defined(__aarch64__)
  asm volatile("yield");
#endif
}

// The context is null both before first use and after the end, and ended tells the two apart.
// Nothing sets it back to false.
struct ContextSlot {
  std::mutex lock;
  std::shared_ptr<zmq::context_t> context;
  bool ended = false;
};

ContextSlot& Slot() {
  static ContextSlot slot;
  return slot;
}

// Turns the null of an ended context into an exception, so that constructing a dealer fails
// instead of using a null pointer.
std::shared_ptr<zmq::context_t> RequireContext() {
  std::shared_ptr<zmq::context_t> context = shared_context();
  if (!context)
    throw std::runtime_error("the ZeroMQ context has been shut down");
  return context;
}

int MakeWakeFd() {
  // Non-blocking, so that neither a wakeup nor a drain can hang, and not inherited across an exec.
  const int fd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  if (fd < 0)
    throw std::system_error(errno, std::generic_category(), "eventfd");
  return fd;
}

}  // namespace

std::shared_ptr<zmq::context_t> shared_context() {
  ContextSlot& slot = Slot();
  std::lock_guard<std::mutex> lock(slot.lock);
  if (slot.ended)
    return nullptr;
  // One I/O thread and room for up to 1023 sockets.
  if (!slot.context)
    slot.context = std::make_shared<zmq::context_t>(1, 1023);
  return slot.context;
}

void shutdown_shared_context() {
  std::shared_ptr<zmq::context_t> context;
  {
    ContextSlot& slot = Slot();
    std::lock_guard<std::mutex> lock(slot.lock);
    slot.ended = true;
    // The context is taken out under the lock but closed after its release, so calls to
    // shared_context get their null at once while the close may still be waiting. A second
    // shutdown finds nothing and returns.
    context = std::move(slot.context);
  }
  if (!context)
    return;
  // Shutting down first makes blocked socket calls fail, so their owners can close the sockets
  // that the close below waits for.
  context->shutdown();
  // Retries the termination while a signal interrupts it.
  context->close();
}

ZmqDealer::ZmqDealer(std::shared_ptr<Logger> logger)
    : context(RequireContext()),
      socket(*context, zmq::socket_type::dealer),
      logger(std::move(logger)),
      zmq_fd_(socket.get(zmq::sockopt::fd)),
      wake_fd_(MakeWakeFd()) {}

// Only the eventfd is closed here; zmq_fd_ belongs to the socket, which closes it.
ZmqDealer::~ZmqDealer() {
  ::close(wake_fd_);
}

void ZmqDealer::configure_socket(const std::string& identity,
                                 int32_t send_timeout,
                                 int32_t receive_timeout) {
  // The options are set before the connect because the queue limits and the routing id apply to
  // connections made afterwards. Zero linger drops unsent frames at close, so the context need not
  // wait for them. A negative time-out leaves the socket's setting alone, which is -1, no limit,
  // on a new socket.
  socket.set(zmq::sockopt::linger, 0);
  if (send_timeout >= 0)
    socket.set(zmq::sockopt::sndtimeo, send_timeout);
  if (receive_timeout >= 0)
    socket.set(zmq::sockopt::rcvtimeo, receive_timeout);
  socket.set(zmq::sockopt::sndhwm, kHighWaterMark);
  socket.set(zmq::sockopt::rcvhwm, kHighWaterMark);
  socket.set(zmq::sockopt::routing_id, zmq::buffer(identity));
}

bool ZmqDealer::connect(const std::string& endpoint,
                        const std::string& identity,
                        int32_t send_timeout,
                        int32_t receive_timeout) {
  std::lock_guard<std::mutex> lock(socket_lock);
  try {
    configure_socket(identity, send_timeout, receive_timeout);
    // ZeroMQ connects in the background, so success means that the endpoint was accepted, not that
    // a peer has answered.
    socket.connect(endpoint);
    return true;
  } catch (const std::exception& e) {
    log_error(logger, "ZmqDealer: Failed to connect to {} with identity {}: {}",
              endpoint, identity, e.what());
  } catch (...) {
    log_error(logger,
              "ZmqDealer: Failed to connect to {} with identity {} (unknown "
              "exception)",
              endpoint, identity);
  }
  return false;
}

// Spins for about 10 microseconds before it sleeps on the mutex, because the lock is usually held
// for less time than a sleep and wakeup take. The clock is read once per 64 tries. Callers take
// the held lock over with std::adopt_lock.
void ZmqDealer::LockSocket() {
  if (socket_lock.try_lock())
    return;
  const auto spin_until = std::chrono::steady_clock::now() + kLockSpin;
  do {
    for (int i = 0; i < 64; ++i) {
      if (socket_lock.try_lock())
        return;
      CpuRelax();
    }
  } while (std::chrono::steady_clock::now() < spin_until);
  socket_lock.lock();
}

void ZmqDealer::WakeReceiver() {
  const uint64_t one = 1;
  // A full counter already wakes the receiver, so a failed write loses
  // nothing.
  [[maybe_unused]] ssize_t written = ::write(wake_fd_, &one, sizeof(one));
}

void ZmqDealer::DrainWakeups() {
  uint64_t count;
  // One read sets the counter back to zero, so several wakeups count as one.
  [[maybe_unused]] ssize_t got = ::read(wake_fd_, &count, sizeof(count));
}

bool ZmqDealer::HasInputLocked() {
  // The descriptor merely signals that the socket's state may have changed, so the events must be
  // read to learn whether a frame is there. The caller must hold socket_lock.
  return (socket.get(zmq::sockopt::events) & ZMQ_POLLIN) != 0;
}

void ZmqDealer::interrupt_receive() {
  // The eventfd stays readable until it is drained, so an interrupt that comes just before the
  // poll is not lost.
  WakeReceiver();
}

bool ZmqDealer::send(const IpcFrame& frame) {
  LockSocket();
  std::lock_guard<std::mutex> lock(socket_lock, std::adopt_lock);
  bool sent = false;
  try {
    zmq::message_t message(sizeof(IpcFrame));
    std::memcpy(message.data(), &frame, sizeof(IpcFrame));
    // An empty result means that the send time-out ran out; other errors arrive as exceptions.
    if (socket.send(message, zmq::send_flags::none))
      sent = true;
    else
      log_error(logger, "ZmqDealer: Failed to send message (timeout)");
  } catch (const std::exception& e) {
    log_error(logger, "ZmqDealer: Exception sending message: {}", e.what());
  } catch (...) {
    log_error(logger, "ZmqDealer: Unknown exception sending message");
  }
  // The send may have taken the notification meant for the waiting receiver.
  ++sends_;
  // The exchange from kLong to kWoken succeeds for one sender per long wait, so a burst of sends
  // writes to the eventfd once. The plain load first spares the other sends the dearer exchange. A
  // receiver in kShort needs no wakeup, as it looks again within kRecheckPeriod.
  ReceiverWait settled = ReceiverWait::kLong;
  if (receiver_wait_.load(std::memory_order_relaxed) == ReceiverWait::kLong &&
      receiver_wait_.compare_exchange_strong(settled, ReceiverWait::kWoken)) {
    WakeReceiver();
  }
  return sent;
}

// Waits for one frame for up to timeout_ms. It can also come back without a frame before the time
// is up, after an interrupt or a send's wakeup, so callers must not take an empty result for a
// time-out.
ReceiveResult ZmqDealer::receive(int32_t timeout_ms) {
  using std::chrono::milliseconds;
  using std::chrono::steady_clock;
  ReceiveResult result;
  // A negative time-out counts as zero. The input is checked before the deadline, so even then a
  // frame that is already there is taken.
  const steady_clock::time_point deadline =
      steady_clock::now() + milliseconds(std::max<int32_t>(timeout_ms, 0));
  try {
    while (true) {
      bool sends_going_on;
      steady_clock::time_point now;
      {
        LockSocket();
        std::lock_guard<std::mutex> lock(socket_lock, std::adopt_lock);
        if (HasInputLocked()) {
          zmq::message_t message;
          if (socket.recv(message, zmq::recv_flags::none)) {
            result.frame = read_frame(message.data(), message.size());
            result.ok = true;
          } else {
            log_error(logger, "ZmqDealer: Failed to receive payload frame");
          }
          return result;
        }
        // Sends seen within the last kRecheckPeriod are likely to go on
        // during the wait. Counting sends, rather than timing each, keeps the
        // clock off the send path.
        now = steady_clock::now();
        // If the count went from 7 to 9 since the last look, sends are going on and the next wait
        // is short. Once it has stayed at 9 for a full period, the receiver settles into one long
        // wait.
        if (sends_ != sends_seen_) {
          sends_seen_ = sends_;
          sends_seen_at_ = now;
        }
        sends_going_on = now - sends_seen_at_ < kRecheckPeriod;
        // Set under the lock, after the check: a send that follows sees it.
        receiver_wait_.store(sends_going_on ? ReceiverWait::kShort
                                            : ReceiverWait::kLong);
      }
      const auto left =
          std::chrono::duration_cast<milliseconds>(deadline - now);
      // The time left is cut to whole milliseconds, so with 0.6 ms to go it is 0 and the wait ends
      // here.
      if (left.count() <= 0)
        break;
      const milliseconds wait =
          sends_going_on ? std::min(left, kRecheckPeriod) : left;
      pollfd fds[] = {{zmq_fd_, POLLIN, 0}, {wake_fd_, POLLIN, 0}};
      // The lock is not held during the poll, so sends can proceed meanwhile.
      const int ready = ::poll(fds, 2, static_cast<int>(wait.count()));
      receiver_wait_.store(ReceiverWait::kNone);
      if (ready < 0 && errno != EINTR)
        throw std::system_error(errno, std::generic_category(), "poll");
      if (ready > 0 && (fds[1].revents & POLLIN)) {
        DrainWakeups();
        break;
      }
      // With 50 ms left, a short wait of 1 ms that runs out goes round again, while a full wait
      // that runs out ends the call. An interrupted poll also goes round, with the time left
      // worked out anew.
      if (ready == 0 && wait == left)
        break;
      // The socket signalled, or sends went on during a short wait: look
      // again.
    }
  } catch (const std::exception& e) {
    log_error(logger, "ZmqDealer: Exception in receive: {}", e.what());
  } catch (...) {
    log_error(logger, "ZmqDealer: Unknown exception in receive");
  }
  // Covers the ways out that skip the reset after the poll, so that later sends do not wake a
  // receiver that has left.
  receiver_wait_.store(ReceiverWait::kNone);
  return result;
}

// Fits options of int size; the value stays 0 if the option cannot be read.
int ZmqDealer::GetSocketOptionForTesting(int option) {
  std::lock_guard<std::mutex> lock(socket_lock);
  int value = 0;
  size_t size = sizeof(value);
  zmq_getsockopt(socket.handle(), option, &value, &size);
  return value;
}

}  // namespace zelk::ipc
