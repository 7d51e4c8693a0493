#include "control_channel/src/logging.h"

#include <stdio_ext.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace zelk::ipc {

namespace internal {

namespace {

struct Sink {
  FILE* stream;
  std::string_view prefix;
};

Sink SinkFor(LogLevel level) {
  switch (level) {
    case LogLevel::LOG_INFO:
      return {stdout, "[INFO]"};
    case LogLevel::LOG_WARNING:
      return {stdout, "[WARNING]"};
    case LogLevel::LOG_ERROR:
      return {stderr, "[ERROR]"};
  }
  return {stdout, "[LOG]"};
}

// Writes the whole line with one write(2) on the stream's descriptor, which is
// what fwrite and fflush would do, without the copy through the stream's
// buffer. The stream stays locked throughout, so the line stays whole and in
// order with everything else the process writes through the stream.
void WriteLine(FILE* stream, std::string_view line) {
  flockfile(stream);
  const int fd = ::fileno(stream);
  if (fd >= 0) {
    // Whatever the stream still buffers goes first.
    if (__fpending(stream) > 0)
      fflush_unlocked(stream);
    while (!line.empty()) {
      const ssize_t written = ::write(fd, line.data(), line.size());
      if (written > 0) {
        line.remove_prefix(static_cast<size_t>(written));
      } else if (written < 0 && errno == EINTR) {
        continue;
      } else {
        break;
      }
    }
  }
  // A stream without a descriptor, or one that failed: the rest goes through
  // stdio, so the failure lands in the stream's own state.
  if (!line.empty()) {
    fwrite_unlocked(line.data(), 1, line.size(), stream);
    fflush_unlocked(stream);
  }
  funlockfile(stream);
}

}  // namespace

const char* LineWriter::c_str() {
  if (spilled_)
    return long_line_.c_str();
  inline_[size_] = '\0';
  return inline_;
}

void LineWriter::Spill(std::string_view text) {
  if (!spilled_) {
    long_line_.reserve(size_ + text.size() + 1);
    long_line_.assign(inline_, size_);
    spilled_ = true;
  }
  long_line_.append(text);
}

void BeginLine(LineWriter& line,
               const std::shared_ptr<Logger>& logger,
               LogLevel level) {
  if (logger)
    return;
  line.append(SinkFor(level).prefix);
  line.push_back(' ');
}

void EndLine(LineWriter& line,
             const std::shared_ptr<Logger>& logger,
             LogLevel level) {
  if (logger) {
    logger->log(static_cast<int32_t>(level), "log_message", 66, "%s",
                line.c_str());
    return;
  }
  line.push_back('\n');
  WriteLine(SinkFor(level).stream, line.view());
}

}  // namespace internal

void log_message(const std::shared_ptr<Logger>& logger,
                 LogLevel level,
                 const std::string& text) {
  internal::LineWriter line;
  internal::BeginLine(line, logger, level);
  line.append(text);
  internal::EndLine(line, logger, level);
}

}  // namespace zelk::ipc
