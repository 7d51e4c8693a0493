// The flat interface over zelk::ipc::Client. Nothing thrown inside passes out
// of these functions.

#include "zelk_ipc.h"

#include <exception>
#include <memory>
#include <mutex>
#include <new>
#include <string>

#include "control_channel/src/client.h"
#include "control_channel/src/ipc_exception.h"
#include "control_channel/src/logging.h"
#include "control_channel/src/zelk_ipc_for_testing.h"
#include "control_channel/src/zmq_dealer.h"

// One handle as C callers hold it. The lock guards the six callback fields, in which a function
// and its user_data form a pair that is written and read together. It does not guard the client
// pointer, which create sets before it hands the handle out.
struct zelk_ipc_client {
  std::unique_ptr<zelk::ipc::Client> client;
  zelk_ipc_text_callback broadcast_callback = nullptr;
  void* broadcast_user_data = nullptr;
  zelk_ipc_text_callback message_callback = nullptr;
  void* message_user_data = nullptr;
  zelk_ipc_status_callback status_callback = nullptr;
  void* status_user_data = nullptr;
  std::mutex callback_lock;
};

namespace {

using zelk::ipc::Client;
using zelk::ipc::ConnectionStatus;
using zelk::ipc::IpcException;

// Turns an exception into a result code. The table is indexed by the numeric value of
// IpcException::code, so its order must follow those values: code 2 gives
// ZELK_IPC_ERROR_INVALID_ARGUMENT, while code 5, a negative code or another exception type gives
// ZELK_IPC_ERROR_UNKNOWN.
int zelk_ipc_error_from_exception(const std::exception& e) {
  static constexpr int kByCode[] = {
      ZELK_IPC_OK, ZELK_IPC_ERROR_SEND, ZELK_IPC_ERROR_INVALID_ARGUMENT,
      ZELK_IPC_ERROR_HANDSHAKE, ZELK_IPC_ERROR_CONNECT};
  if (const auto* ipc = dynamic_cast<const IpcException*>(&e)) {
    const int code = static_cast<int>(ipc->code);
    if (code >= 0 && code < static_cast<int>(std::size(kByCode)))
      return kByCode[code];
  }
  return ZELK_IPC_ERROR_UNKNOWN;
}

// Forwarders read their slot when they run, so a later change of a slot that
// was set at connect takes effect at the next frame.
void InstallForwarders(zelk_ipc_client* handle) {
  // The flags are copied out so that the lock is free again before the client's setters are
  // called. A slot that is empty at the first connect gets no forwarder, so a callback put there
  // later hears nothing until connect is called again.
  bool has_broadcast, has_message, has_status;
  {
    std::lock_guard<std::mutex> lock(handle->callback_lock);
    has_broadcast = handle->broadcast_callback != nullptr;
    has_message = handle->message_callback != nullptr;
    has_status = handle->status_callback != nullptr;
  }
  if (has_broadcast) {
    // The lambda holds a bare pointer to the handle, so the handle must outlive the client's use
    // of the handler.
    handle->client->set_broadcast_handler([handle](const std::string& text) {
      zelk_ipc_text_callback callback;
      void* user_data;
      {
        // The pair is copied under the lock and called after its release, so a callback may itself
        // call a setter without deadlock. It also means that a call with the old user_data can
        // still be running just after a setter returns.
        std::lock_guard<std::mutex> lock(handle->callback_lock);
        callback = handle->broadcast_callback;
        user_data = handle->broadcast_user_data;
      }
      // The slot may have been set to null since the forwarder was installed.
      if (callback)
        callback(text.c_str(), user_data);
    });
  }
  if (has_message) {
    handle->client->set_message_handler([handle](const std::string& text) {
      zelk_ipc_text_callback callback;
      void* user_data;
      {
        std::lock_guard<std::mutex> lock(handle->callback_lock);
        callback = handle->message_callback;
        user_data = handle->message_user_data;
      }
      if (callback)
        callback(text.c_str(), user_data);
    });
  }
  if (has_status) {
    handle->client->set_status_handler([handle](ConnectionStatus status) {
      zelk_ipc_status_callback callback;
      void* user_data;
      {
        std::lock_guard<std::mutex> lock(handle->callback_lock);
        callback = handle->status_callback;
        user_data = handle->status_user_data;
      }
      if (callback)
        callback(static_cast<int32_t>(status), user_data);
    });
  }
}

}  // namespace

namespace zelk::ipc {

// The handle keeps ownership of the client, so the pointer is good until the handle is destroyed.
Client* GetClientForTesting(zelk_ipc_client* handle) {
  return handle ? handle->client.get() : nullptr;
}

}  // namespace zelk::ipc

extern "C" {

zelk_ipc_client* zelk_ipc_client_create(const zelk_ipc_client_config* config) {
  try {
    // The unique_ptr frees the half-built handle if the Client constructor throws, as it does once
    // the library was ended; the caller then gets null.
    auto handle = std::make_unique<zelk_ipc_client>();
    zelk::ipc::ClientConfig client_config;
    client_config.server_name = "zelk_ipc_server_queue";
    client_config.message_timeout = 1000;
    // Null and zero mean "use the default", field by field: a null name with a time-out of 250
    // keeps the default name and takes 250. A negative time-out is not zero, so -1 is passed on as
    // it is.
    if (config) {
      if (config->server_name)
        client_config.server_name = config->server_name;
      if (config->message_timeout != 0)
        client_config.message_timeout = config->message_timeout;
    }
    handle->client = std::make_unique<Client>(client_config);
    return handle.release();
  } catch (const std::exception& e) {
    zelk::ipc::log_error(nullptr, "Failed to create client: {}", e.what());
  } catch (...) {
    zelk::ipc::log_error(nullptr, "Failed to create client: {}",
                         "unknown exception");
  }
  return nullptr;
}

void zelk_ipc_client_destroy(zelk_ipc_client* client) {
  if (!client)
    return;
  try {
    // The disconnect comes while the handle is still whole, because a status reported on the way
    // runs a forwarder that locks callback_lock and reads the slots.
    if (client->client)
      client->client->disconnect();
  } catch (...) {
    // Destruction goes on whatever the disconnect did.
  }
  delete client;
}

int zelk_ipc_client_connect(zelk_ipc_client* client, const char* hello) {
  if (!client || !client->client)
    return ZELK_IPC_ERROR_INVALID_HANDLE;
  try {
    // Forwarders go in before the connect so that the statuses reported during it reach the
    // callback. A false return and an exception are both failures, but only the exception can
    // carry a more exact code.
    InstallForwarders(client);
    return client->client->connect(hello ? hello : "") ? ZELK_IPC_OK
                                                       : ZELK_IPC_ERROR_CONNECT;
  } catch (const std::exception& e) {
    return zelk_ipc_error_from_exception(e);
  } catch (...) {
    return ZELK_IPC_ERROR_UNKNOWN;
  }
}

int zelk_ipc_client_send(zelk_ipc_client* client, const char* text) {
  if (!client || !client->client)
    return ZELK_IPC_ERROR_INVALID_HANDLE;
  // The handle is checked first, so a null handle with a null text gives
  // ZELK_IPC_ERROR_INVALID_HANDLE.
  if (!text)
    return ZELK_IPC_ERROR_INVALID_ARGUMENT;
  try {
    return client->client->send_message(text,
                                        std::char_traits<char>::length(text))
               ? ZELK_IPC_OK
               : ZELK_IPC_ERROR_SEND;
  } catch (const std::exception& e) {
    return zelk_ipc_error_from_exception(e);
  } catch (...) {
    return ZELK_IPC_ERROR_UNKNOWN;
  }
}

void zelk_ipc_client_set_broadcast_callback(zelk_ipc_client* client,
                                            zelk_ipc_text_callback callback,
                                            void* user_data) {
  if (!client)
    return;
  // Both fields change under one lock, so a forwarder cannot pair the new function with the old
  // user_data. A null callback empties the slot.
  std::lock_guard<std::mutex> lock(client->callback_lock);
  client->broadcast_callback = callback;
  client->broadcast_user_data = user_data;
}

void zelk_ipc_client_set_message_callback(zelk_ipc_client* client,
                                          zelk_ipc_text_callback callback,
                                          void* user_data) {
  if (!client)
    return;
  std::lock_guard<std::mutex> lock(client->callback_lock);
  client->message_callback = callback;
  client->message_user_data = user_data;
}

void zelk_ipc_client_set_status_callback(zelk_ipc_client* client,
                                         zelk_ipc_status_callback callback,
                                         void* user_data) {
  if (!client)
    return;
  std::lock_guard<std::mutex> lock(client->callback_lock);
  client->status_callback = callback;
  client->status_user_data = user_data;
}

void zelk_ipc_cleanup(void) {
  try {
    // This waits until the sockets of the shared context are closed, so handles should be
    // destroyed before it is called.
    zelk::ipc::shutdown_shared_context();
  } catch (...) {
    // Nothing may pass out of the interface.
  }
}

}  // extern "C"
