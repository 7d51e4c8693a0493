#include "zelk/control_protocol.h"

#include <cstring>

#include "base/logging.h"

namespace zelk {

std::string EncodeForControlChannel(const FromBrowser& message) {
  std::string bytes;
  if (!message.SerializeToString(&bytes)) {
    LOG(ERROR) << "zelk::EncodeForControlChannel - Could not serialize the "
                  "message, sending the empty text";
    return std::string();
  }
  // The frame ends the text at its first zero byte or after the most it holds,
  // whichever comes first; say which, as the companion will not see the rest.
  const size_t zero = bytes.find('\0');
  if (zero != std::string::npos && zero < kControlChannelMaxSendBytes) {
    LOG(WARNING) << "zelk::EncodeForControlChannel - The " << bytes.size()
                 << "-byte encoding holds a zero byte at offset " << zero
                 << ": the companion will get it cut before byte " << zero;
  } else if (bytes.size() > kControlChannelMaxSendBytes) {
    LOG(WARNING) << "zelk::EncodeForControlChannel - The " << bytes.size()
                 << "-byte encoding is longer than the channel carries: it "
                    "will arrive cut at "
                 << kControlChannelMaxSendBytes << " bytes";
  }
  return bytes;
}

bool DecodeFromControlChannel(const char* text, ToBrowser* message) {
  if (!text || !message)
    return false;
  return message->ParseFromArray(text, static_cast<int>(std::strlen(text)));
}

}  // namespace zelk
