// Sends the process's log lines to a temporary file for the life of the object,
// at every severity, so a test can check which lines were written. Restores a
// process that never set logging up when it ends.
#ifndef ZELK_TEST_SCOPED_LOG_CAPTURE_H_
#define ZELK_TEST_SCOPED_LOG_CAPTURE_H_

#include <string>
#include <string_view>
#include <vector>

#include "base/files/scoped_temp_dir.h"

namespace zelk::test {

class ScopedLogCapture {
 public:
  ScopedLogCapture();
  ScopedLogCapture(const ScopedLogCapture&) = delete;
  ScopedLogCapture& operator=(const ScopedLogCapture&) = delete;
  ~ScopedLogCapture();

  // The messages (the text after the line prefix) logged at `severity` ("ZELK",
  // "WARNING", ...), in order.
  std::vector<std::string> Messages(std::string_view severity) const;
  // Every message, as "<SEVERITY> <text>", in order.
  std::vector<std::string> AllMessages() const;
  // Whether `message` was logged exactly, at `severity`.
  bool Has(std::string_view severity, std::string_view message) const;
  // Whether any line holds `text`.
  bool Contains(std::string_view text) const;
  // Forgets what has been logged so far.
  void Clear();

 private:
  struct Line {
    std::string severity;
    std::string message;
  };
  std::vector<Line> ReadLines() const;

  base::ScopedTempDir temp_dir_;
  std::string path_;
};

}  // namespace zelk::test

#endif  // ZELK_TEST_SCOPED_LOG_CAPTURE_H_
