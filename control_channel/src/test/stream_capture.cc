/*
 * Swaps the descriptor below the stream, not the FILE itself, so direct write(2) calls are caught
 * as well as stdio output.
 */
#include "control_channel/src/test/stream_capture.h"

#include <unistd.h>

#include <stdexcept>

namespace zelk::ipc::test {

ScopedStreamCapture::ScopedStreamCapture(FILE* stream)
    : stream_(stream), file_(std::tmpfile()), saved_fd_(-1) {
  if (!file_)
    throw std::runtime_error("tmpfile failed");
  // Text buffered before the capture still belongs to the old target.
  std::fflush(stream_);
  saved_fd_ = ::dup(::fileno(stream_));
  ::dup2(::fileno(file_), ::fileno(stream_));
}

ScopedStreamCapture::~ScopedStreamCapture() {
  std::fflush(stream_);
  ::dup2(saved_fd_, ::fileno(stream_));
  ::close(saved_fd_);
  std::fclose(file_);
}

std::string ScopedStreamCapture::Read() {
  std::fflush(stream_);
  std::string out;
  char buffer[4096];
  // The stream's descriptor shares this file offset; reading to the end puts it back for later
  // writes.
  std::rewind(file_);
  size_t got;
  while ((got = std::fread(buffer, 1, sizeof(buffer), file_)) > 0)
    out.append(buffer, got);
  return out;
}

}  // namespace zelk::ipc::test
