// The client behind a flat-interface handle, for the library's own tests. Not
// exported from the shared library.

#ifndef CONTROL_CHANNEL_SRC_ZELK_IPC_FOR_TESTING_H_
#define CONTROL_CHANNEL_SRC_ZELK_IPC_FOR_TESTING_H_

#include "control_channel/src/client.h"
#include "zelk_ipc.h"

namespace zelk::ipc {

Client* GetClientForTesting(zelk_ipc_client* handle);

}  // namespace zelk::ipc

#endif  // CONTROL_CHANNEL_SRC_ZELK_IPC_FOR_TESTING_H_
