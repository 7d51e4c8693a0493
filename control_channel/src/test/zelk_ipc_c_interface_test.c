/* Uses the flat interface from C, linked against the shared library: the
 * header compiles as C and every function it declares is exported. No peer
 * is needed: nothing here waits for one. */

#include <stdio.h>

#include "zelk_ipc.h"

static void on_text(const char* text, void* user_data) {
  (void)text;
  (void)user_data;
}

static void on_status(int32_t status, void* user_data) {
  *(int32_t*)user_data = status;
}

#define EXPECT(condition)                                              \
  do {                                                                 \
    if (!(condition)) {                                                \
      fprintf(stderr, "failed: %s (line %d)\n", #condition, __LINE__); \
      return 1;                                                        \
    }                                                                  \
  } while (0)

int main(void) {
  zelk_ipc_client_config config = {"zelk_ipc_c_interface_test", 100};
  zelk_ipc_client* client = zelk_ipc_client_create(&config);
  int32_t last_status = -1;
  EXPECT(client != NULL);
  zelk_ipc_client_set_broadcast_callback(client, on_text, NULL);
  zelk_ipc_client_set_message_callback(client, on_text, NULL);
  zelk_ipc_client_set_status_callback(client, on_status, &last_status);
  EXPECT(zelk_ipc_client_send(client, "early") == ZELK_IPC_ERROR_SEND);
  EXPECT(zelk_ipc_client_send(client, NULL) == ZELK_IPC_ERROR_INVALID_ARGUMENT);
  EXPECT(zelk_ipc_client_send(NULL, "x") == ZELK_IPC_ERROR_INVALID_HANDLE);
  EXPECT(zelk_ipc_client_connect(NULL, NULL) == ZELK_IPC_ERROR_INVALID_HANDLE);
  /* Nothing listens: the socket layer still accepts the connect. */
  EXPECT(zelk_ipc_client_connect(client, "hello") == ZELK_IPC_OK);
  EXPECT(last_status == 2);
  zelk_ipc_client_destroy(client);
  EXPECT(last_status == 0);
  zelk_ipc_cleanup();
  EXPECT(zelk_ipc_client_create(NULL) == NULL);
  EXPECT(ZELK_IPC_ERROR_UNKNOWN == -6 && ZELK_IPC_ERROR_HANDSHAKE == -3);
  puts("zelk_ipc C interface: ok");
  return 0;
}
