// The library's own failure type. Raised only inside a client's connect,
// which catches it again; the flat interface maps codes to its results.

#ifndef CONTROL_CHANNEL_SRC_IPC_EXCEPTION_H_
#define CONTROL_CHANNEL_SRC_IPC_EXCEPTION_H_

#include <cstdint>
#include <exception>
#include <string>
#include <utility>

namespace zelk::ipc {

enum class IpcErrorCode : int32_t {
  NONE = 0,
  SEND_FAILED = 1,
  INVALID_ARGUMENT = 2,
  HANDSHAKE_FAILED = 3,
  CONNECT_FAILED = 4,
};

class IpcException : public std::exception {
 public:
  IpcException(IpcErrorCode code, std::string message)
      : message(std::move(message)), code(code) {}

  const char* what() const noexcept override { return message.c_str(); }

  std::string message;
  IpcErrorCode code;
};

}  // namespace zelk::ipc

#endif  // CONTROL_CHANNEL_SRC_IPC_EXCEPTION_H_
