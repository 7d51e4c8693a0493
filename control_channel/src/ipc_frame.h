// The fixed 256-byte frame of the control channel and its message types.

#ifndef CONTROL_CHANNEL_SRC_IPC_FRAME_H_
#define CONTROL_CHANNEL_SRC_IPC_FRAME_H_

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace zelk::ipc {

// The frame's type field is little-endian on the wire and the frame travels
// as its raw bytes, so the host must be little-endian too.
static_assert(std::endian::native == std::endian::little,
              "the control channel's frames are little-endian");

enum class MessageType : int32_t {
  CONNECT = 1,
  DISCONNECT = 2,
  BROADCAST = 3,
  CLIENT_MESSAGE = 4,
  SERVER_MESSAGE = 5,
};

inline constexpr size_t kFrameSize = 256;
inline constexpr size_t kFrameTextSize = 252;
// One byte of the text area is kept for the terminating zero.
inline constexpr size_t kMaxFrameText = kFrameTextSize - 1;

struct IpcFrame {
  int32_t type;
  char text[kFrameTextSize];
};
static_assert(sizeof(IpcFrame) == kFrameSize, "IpcFrame must be 256 bytes");
static_assert(offsetof(IpcFrame, text) == 4, "text follows the 4-byte type");

// A frame to send: `type`, then at most 251 bytes of `text`, zero-filled.
IpcFrame make_frame(MessageType type, const char* text, size_t length);

// A frame read from a received message: its first 256 bytes over zeros.
IpcFrame read_frame(const void* data, size_t length);

// The frame's text: up to its first zero byte, never beyond the text area.
std::string_view frame_text(const IpcFrame& frame);

}  // namespace zelk::ipc

#endif  // CONTROL_CHANNEL_SRC_IPC_FRAME_H_
