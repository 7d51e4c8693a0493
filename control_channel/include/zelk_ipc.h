/* Flat interface of the control-channel client library (libzelk_ipc).
 *
 * One handle per connection to the companion control process. Order of use:
 * create, set callbacks, connect, send any number of times, destroy; call
 * zelk_ipc_cleanup() once, after the last handle is destroyed. No call lets a
 * failure pass out: each returns a handle (or null) or a result code.
 *
 * Callbacks run on the client's receiver thread, except the status callback,
 * which runs on the thread that changed the status. A text handed to a
 * callback belongs to the library and is valid only during the call. */

#ifndef CONTROL_CHANNEL_INCLUDE_ZELK_IPC_H_
#define CONTROL_CHANNEL_INCLUDE_ZELK_IPC_H_

#include <stdint.h>

#if defined(ZELK_IPC_IMPLEMENTATION)
#define ZELK_IPC_EXPORT __attribute__((visibility("default")))
#else
#define ZELK_IPC_EXPORT
#endif

#ifdef __cplusplus
extern "C" {
#endif

typedef struct zelk_ipc_client zelk_ipc_client;

/* Null or zero fields take the defaults: "zelk_ipc_server_queue" and
 * 1000 ms. A negative time-out means the socket waits without limit. */
typedef struct zelk_ipc_client_config {
  const char* server_name;
  int32_t message_timeout;
} zelk_ipc_client_config;

typedef void (*zelk_ipc_text_callback)(const char* text, void* user_data);

/* Status values: 0 disconnected, 1 connecting, 2 connected, 3 failed. */
typedef void (*zelk_ipc_status_callback)(int32_t status, void* user_data);

enum {
  ZELK_IPC_OK = 0,
  ZELK_IPC_ERROR_INVALID_HANDLE = -1,
  ZELK_IPC_ERROR_CONNECT = -2,
  ZELK_IPC_ERROR_HANDSHAKE = -3,
  ZELK_IPC_ERROR_SEND = -4,
  ZELK_IPC_ERROR_INVALID_ARGUMENT = -5,
  ZELK_IPC_ERROR_UNKNOWN = -6
};

/* A new, unconnected handle; null when the client cannot be built (after
 * zelk_ipc_cleanup(), or when no socket can be created). */
ZELK_IPC_EXPORT zelk_ipc_client* zelk_ipc_client_create(
    const zelk_ipc_client_config* config);

/* Disconnects and frees everything. Null is ignored. Never call it from
 * inside one of the handle's callbacks. */
ZELK_IPC_EXPORT void zelk_ipc_client_destroy(zelk_ipc_client* client);

/* Connects and sends the hello text (null or empty: "Hello from client "
 * followed by the identity). */
ZELK_IPC_EXPORT int zelk_ipc_client_connect(zelk_ipc_client* client,
                                            const char* hello);

/* Sends at most 251 bytes of the zero-terminated text as one message. */
ZELK_IPC_EXPORT int zelk_ipc_client_send(zelk_ipc_client* client,
                                         const char* text);

/* Each setter stores the callback and its user data together. A callback
 * takes effect at the next connect, or at once when that slot was already
 * set at the last connect; a null callback silences that slot. */
ZELK_IPC_EXPORT void zelk_ipc_client_set_broadcast_callback(
    zelk_ipc_client* client,
    zelk_ipc_text_callback callback,
    void* user_data);
ZELK_IPC_EXPORT void zelk_ipc_client_set_message_callback(
    zelk_ipc_client* client,
    zelk_ipc_text_callback callback,
    void* user_data);
ZELK_IPC_EXPORT void zelk_ipc_client_set_status_callback(
    zelk_ipc_client* client,
    zelk_ipc_status_callback callback,
    void* user_data);

/* Ends the library for the rest of the process: later creates return null. */
ZELK_IPC_EXPORT void zelk_ipc_cleanup(void);

#ifdef __cplusplus
}
#endif

#endif /* CONTROL_CHANNEL_INCLUDE_ZELK_IPC_H_ */
