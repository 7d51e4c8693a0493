/*
 * Packs text into fixed 256-byte frames and reads frames back from raw bytes, starting from a
 * zeroed frame so that short input leaves zeros behind it.
 */
#include "control_channel/src/ipc_frame.h"

#include <algorithm>
#include <cstring>

namespace zelk::ipc {

IpcFrame make_frame(MessageType type, const char* text, size_t length) {
  IpcFrame frame{};
  frame.type = static_cast<int32_t>(type);
  if (text && length > 0)
    std::memcpy(frame.text, text, std::min(length, kMaxFrameText));
  return frame;
}

IpcFrame read_frame(const void* data, size_t length) {
  IpcFrame frame{};
  if (data && length > 0)
    std::memcpy(&frame, data, std::min(length, kFrameSize));
  return frame;
}

std::string_view frame_text(const IpcFrame& frame) {
  const void* end = std::memchr(frame.text, 0, kFrameTextSize);
  const size_t length =
      end ? static_cast<const char*>(end) - frame.text : kFrameTextSize;
  // The view points into `frame`, so it must not outlive it.
  return std::string_view(frame.text, length);
}

}  // namespace zelk::ipc
