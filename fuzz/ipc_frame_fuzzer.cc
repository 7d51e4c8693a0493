// Feeds arbitrary bytes, as one received message, to the frame reader and to
// the client's dispatch: no read past the frame, no text past its area, no
// crash, whatever the peer sends.

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "control_channel/src/client.h"
#include "control_channel/src/ipc_frame.h"
#include "control_channel/src/logging.h"

namespace {

using zelk::ipc::Client;
using zelk::ipc::ClientConfig;
using zelk::ipc::IpcFrame;

// Formats like a real logger would, then drops the line.
class DiscardingLogger : public zelk::ipc::Logger {
 public:
  void log(int32_t, const char*, int32_t, const char* format, ...) override
      __attribute__((format(printf, 5, 6))) {
    char line[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof(line), format, args);
    va_end(args);
  }
};

void Require(bool condition, const char* what) {
  if (!condition) {
    std::fprintf(stderr, "ipc_frame_fuzzer: %s\n", what);
    std::abort();
  }
}

Client& FuzzClient() {
  static Client* client = [] {
    ClientConfig config;
    config.server_name = "zelk_ipc_fuzz";
    config.logger = std::make_shared<DiscardingLogger>();
    auto* made = new Client(config);
    auto check = [](const std::string& text) {
      Require(text.size() <= zelk::ipc::kFrameTextSize, "text too long");
      Require(std::strlen(text.c_str()) == text.size(), "zero inside text");
    };
    made->set_broadcast_handler(check);
    made->set_message_handler(check);
    return made;
  }();
  return *client;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const IpcFrame frame = zelk::ipc::read_frame(data, size);
  const size_t kept = size < sizeof(IpcFrame) ? size : sizeof(IpcFrame);
  Require(kept == 0 || std::memcmp(&frame, data, kept) == 0,
          "frame differs from message");
  for (size_t i = kept; i < sizeof(IpcFrame); ++i)
    Require(reinterpret_cast<const uint8_t*>(&frame)[i] == 0,
            "not zero-filled");
  const std::string_view text = zelk::ipc::frame_text(frame);
  Require(text.size() <= zelk::ipc::kFrameTextSize, "text past its area");
  Require(text.data() == frame.text, "text outside the frame");
  FuzzClient().handle_message(frame);
  return 0;
}
