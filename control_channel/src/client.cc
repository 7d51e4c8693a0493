/*
 * Keeps one client's connection to a server: it connects a dealer, sends a hello frame, then reads
 * incoming frames on its own thread and passes their text to handlers. connect starts that thread;
 * disconnect and failed attempts join it through stop_receiver. Messages go out only while the
 * status is CONNECTED, and set_status reports a change on the thread that made it. Handlers are
 * shared between threads, so they are stored and copied under handlers_lock.
 */
#include "control_channel/src/client.h"

#include <exception>
#include <string_view>
#include <utility>

#include "control_channel/src/ipc_exception.h"
#include "control_channel/src/ipc_utils.h"

namespace zelk::ipc {

namespace {

constexpr int32_t kReceivePeriodMs = 100;
constexpr char kGoodbye[] = "Goodbye";

}  // namespace

Client::Client(const ClientConfig& config)
    : config(config),
      endpoint(endpoint_for_server(config.server_name)),
      dealer(std::make_unique<ZmqDealer>(config.logger)),
      logger(config.logger) {}

Client::~Client() {
  disconnect();
}

void Client::set_status(ConnectionStatus new_status) {
  // Swapping and comparing in one step means that setting the status it already has calls no
  // handler.
  if (status.exchange(new_status) == new_status)
    return;
  // The copy lets the handler run unlocked; if it were called under handlers_lock, a handler that
  // used one of the setters would deadlock.
  StatusHandler handler;
  {
    std::lock_guard<std::mutex> lock(handlers_lock);
    handler = status_handler;
  }
  if (handler)
    handler(new_status);
}

bool Client::connect(const std::string& hello) {
  if (status.load() == ConnectionStatus::CONNECTED) {
    log_info(logger, "Client already connected with identity: {}", identity);
    return true;
  }
  log_info(logger, "Connecting to server: {} (endpoint: {})",
           config.server_name, endpoint);
  log_info(logger, "Client config - message_timeout: {}ms",
           config.message_timeout);
  try {
    set_status(ConnectionStatus::CONNECTING);
    identity = generate_identity();
    if (!dealer->connect(endpoint, identity, config.message_timeout,
                         config.message_timeout)) {
      throw IpcException(IpcErrorCode::CONNECT_FAILED,
                         "Failed to connect DEALER to endpoint");
    }
    const std::string text =
        hello.empty() ? "Hello from client " + identity : hello;
    // No answer is awaited: CONNECTED will mean that the hello was sent, not that the server has
    // taken it.
    if (!dealer->send(
            make_frame(MessageType::CONNECT, text.data(), text.size()))) {
      throw IpcException(IpcErrorCode::HANDSHAKE_FAILED,
                         "Failed to send connect message to server");
    }
    // Must come before the thread starts, or its loop could see false at the first check and end
    // at once.
    running.store(true, std::memory_order_release);
    try {
      receiver_thread = std::thread(&Client::receive_loop, this);
    } catch (...) {
      running.store(false, std::memory_order_release);
      throw;
    }
    // The receiver already runs, so a message handler may be called before the status handler
    // hears of CONNECTED. If the status handler throws, the catch blocks below turn this into a
    // failed attempt.
    set_status(ConnectionStatus::CONNECTED);
    log_info(logger, "Client {} connected successfully!", identity);
    return true;
  } catch (const IpcException& e) {
    log_error(logger, "Failed to connect (IpcException): {}", e.what());
  } catch (const std::exception& e) {
    log_error(logger, "Failed to connect (std::exception): {}", e.what());
  } catch (...) {
    // Passes out undescribed, but leaves the client as any failed attempt.
    fail_attempt();
    throw;
  }
  fail_attempt();
  return false;
}

void Client::fail_attempt() {
  // The status handler may throw once the receiver runs: a failed attempt
  // leaves no thread behind, or the next connect would start a second one.
  stop_receiver();
  // Only after the join, because receive_loop still logs identity as it exits.
  identity.clear();
  set_status(ConnectionStatus::FAILED);
}

void Client::disconnect() {
  if (status.load() == ConnectionStatus::DISCONNECTED)
    return;
  log_info(logger, "Disconnecting client {}...", identity);
  // Cleared before the goodbye so that receive errors during the shutdown are not logged.
  running.store(false, std::memory_order_release);
  try {
    // sizeof counts the closing zero, so 8 - 1 = 7 bytes go out as text.
    if (!dealer->send(make_frame(MessageType::DISCONNECT, kGoodbye,
                                 sizeof(kGoodbye) - 1))) {
      log_warning(logger, "Failed to send disconnect message (timeout)");
    }
  } catch (const std::exception& e) {
    log_error(logger, "Error sending disconnect message: {}", e.what());
  }
  stop_receiver();
  // Kept for the last log line. A moved-from string has an unspecified value, so the clear is what
  // makes identity empty.
  const std::string had_identity = std::move(identity);
  identity.clear();
  set_status(ConnectionStatus::DISCONNECTED);
  log_info(logger, "Client {} disconnected", had_identity);
}

bool Client::send_message(const char* data, size_t length) {
  const ConnectionStatus current = status.load();
  if (current != ConnectionStatus::CONNECTED) {
    log_error(logger, "Client not connected! Status: {}", current);
    return false;
  }
  // Null data counts as empty text whatever the length, and a frame is still sent for it.
  const std::string_view text(data ? data : "", data ? length : 0);
  try {
    if (dealer->send(make_frame(MessageType::CLIENT_MESSAGE, text.data(),
                                text.size()))) {
      log_info(logger, "Sent message: '{}'", text);
      return true;
    }
    log_error(logger, "Failed to send message (timeout): '{}'", text);
  } catch (const std::exception& e) {
    log_error(logger, "Failed to send message '{}': {}", text, e.what());
  }
  return false;
}

// Applies from the next frame on; a handler that handle_message has already copied may still run
// after this returns.
void Client::set_message_handler(TextHandler handler) {
  std::lock_guard<std::mutex> lock(handlers_lock);
  message_handler = std::move(handler);
}

void Client::set_broadcast_handler(TextHandler handler) {
  std::lock_guard<std::mutex> lock(handlers_lock);
  broadcast_handler = std::move(handler);
}

void Client::set_status_handler(StatusHandler handler) {
  std::lock_guard<std::mutex> lock(handlers_lock);
  status_handler = std::move(handler);
}

void Client::stop_receiver() {
  // The flag goes first: a loop woken while it was still true would go back to receiving, and the
  // join would not return. With a thread running, this must not be called from that thread, which
  // cannot join itself.
  running.store(false, std::memory_order_release);
  if (receiver_thread.joinable()) {
    dealer->interrupt_receive();
    receiver_thread.join();
  }
}

void Client::receive_loop() {
  log_info(logger, "Message receiver thread started for client {}", identity);
  while (running.load(std::memory_order_acquire)) {
    try {
      const ReceiveResult result = dealer->receive(kReceivePeriodMs);
      if (result.ok) {
        log_info(logger, "Received message from server (type: {})",
                 result.frame.type);
        handle_message(result.frame);
      }
    } catch (const std::exception& e) {
      if (running.load(std::memory_order_acquire))
        log_error(logger, "Error in message receiver: {}", e.what());
    } catch (...) {
      // A handler's failure must not end the thread, whatever it throws.
      if (running.load(std::memory_order_acquire))
        log_error(logger, "Error in message receiver: {}", "unknown exception");
    }
  }
  log_info(logger, "Message receiver thread exiting for client {}", identity);
}

void Client::handle_message(const IpcFrame& frame) {
  const std::string text(frame_text(frame));
  TextHandler handler;
  switch (static_cast<MessageType>(frame.type)) {
    case MessageType::SERVER_MESSAGE: {
      {
        std::lock_guard<std::mutex> lock(handlers_lock);
        handler = message_handler;
      }
      // If the handler throws, the exception reaches receive_loop, which logs it and goes on; the
      // log line below is then skipped.
      if (handler)
        handler(text);
      log_info(logger, "[SERVER MESSAGE] {}", text);
      return;
    }
    case MessageType::BROADCAST: {
      {
        std::lock_guard<std::mutex> lock(handlers_lock);
        handler = broadcast_handler;
      }
      if (handler)
        handler(text);
      log_info(logger, "[SERVER BROADCAST] {}", text);
      return;
    }
    // Types that a client sends, such as CONNECT, end up here too: they are logged and reach no
    // handler.
    default:
      log_warning(logger, "[UNKNOWN MESSAGE] {}", text);
      return;
  }
}

}  // namespace zelk::ipc
