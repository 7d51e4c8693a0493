// How a control protocol message is handed to the control channel and taken
// from it. A frame carries a zero-terminated text without a length, so a
// message travels as its bytes up to the first zero byte, at most
// `kControlChannelMaxSendBytes` of them on the way out.
#ifndef ZELK_CONTROL_PROTOCOL_H_
#define ZELK_CONTROL_PROTOCOL_H_

#include <cstddef>
#include <string>

#include "zelk/proto/control_messages.pb.h"

namespace zelk {

// The most bytes of a text the channel client puts into one CLIENT_MESSAGE
// frame (a 256-byte frame: the type, then the text and its zero byte).
inline constexpr size_t kControlChannelMaxSendBytes = 251;

// The encoding of `message`, to pass to zelk_ipc_client_send as a
// zero-terminated text; the empty text when serialising fails. The bytes are
// returned as they are: the companion reads the same cut wire, so an encoding
// that the frame will cut (a zero byte inside, or more than
// `kControlChannelMaxSendBytes` bytes) is only logged at WARNING.
std::string EncodeForControlChannel(const FromBrowser& message);

// Parses the bytes of `text` up to its first zero byte into `message`.
// Returns false (and logs nothing: the caller says what failed) when `text` or
// `message` is null or the bytes are not a valid ToBrowser.
bool DecodeFromControlChannel(const char* text, ToBrowser* message);

}  // namespace zelk

#endif  // ZELK_CONTROL_PROTOCOL_H_
