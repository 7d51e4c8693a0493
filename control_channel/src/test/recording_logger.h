// A Logger for tests: keeps every line it is given and lets a test wait for
// one to appear (lines come from the receiver thread too).

#ifndef CONTROL_CHANNEL_SRC_TEST_RECORDING_LOGGER_H_
#define CONTROL_CHANNEL_SRC_TEST_RECORDING_LOGGER_H_

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "control_channel/src/logging.h"

namespace zelk::ipc::test {

class RecordingLogger : public Logger {
 public:
  struct Line {
    int32_t level;
    std::string function;
    int32_t line;
    std::string format;
    std::string text;
  };

  void log(int32_t level,
           const char* function,
           int32_t line,
           const char* format,
           ...) override __attribute__((format(printf, 5, 6)));

  std::vector<Line> lines() const;
  // True when a line with exactly `text` (and `level`) was logged.
  bool Has(LogLevel level, const std::string& text) const;
  // Number of lines with exactly `text`.
  int Count(const std::string& text) const;
  // Waits until a line with exactly `text` is logged.
  bool WaitFor(const std::string& text,
               std::chrono::milliseconds timeout = std::chrono::seconds(20));
  void Clear();

 private:
  mutable std::mutex lock_;
  std::condition_variable changed_;
  std::vector<Line> lines_;
};

}  // namespace zelk::ipc::test

#endif  // CONTROL_CHANNEL_SRC_TEST_RECORDING_LOGGER_H_
