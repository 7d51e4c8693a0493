// Sends what the process writes to one of its standard streams into a
// temporary file for as long as it lives, so a test can read it back.

#ifndef CONTROL_CHANNEL_SRC_TEST_STREAM_CAPTURE_H_
#define CONTROL_CHANNEL_SRC_TEST_STREAM_CAPTURE_H_

#include <cstdio>
#include <string>

namespace zelk::ipc::test {

class ScopedStreamCapture {
 public:
  // `stream` is stdout or stderr.
  explicit ScopedStreamCapture(FILE* stream);
  ~ScopedStreamCapture();

  ScopedStreamCapture(const ScopedStreamCapture&) = delete;
  ScopedStreamCapture& operator=(const ScopedStreamCapture&) = delete;

  // Everything written so far.
  std::string Read();

 private:
  FILE* stream_;
  FILE* file_;
  int saved_fd_;
};

}  // namespace zelk::ipc::test

#endif  // CONTROL_CHANNEL_SRC_TEST_STREAM_CAPTURE_H_
