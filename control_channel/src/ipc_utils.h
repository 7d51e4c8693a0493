// Identity, endpoint and server-name hash of the control channel: pure
// computations shared by the client and the companion process.

#ifndef CONTROL_CHANNEL_SRC_IPC_UTILS_H_
#define CONTROL_CHANNEL_SRC_IPC_UTILS_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace zelk::ipc {

inline constexpr char kDefaultServerName[] = "zelk_ipc_server_queue";

// "<ms since epoch>_<8 lowercase hex digits>", new for each connect attempt.
// Throws when the system's random source cannot be opened.
std::string generate_identity();

// "tcp://127.0.0.1:<20000 + hash mod 10000>".
std::string endpoint_for_server(std::string_view server_name);

uint64_t server_name_hash(const char* data, size_t length);

}  // namespace zelk::ipc

#endif  // CONTROL_CHANNEL_SRC_IPC_UTILS_H_
