#include "control_channel/src/logging.h"

#include <cstdio>

namespace zelk::ipc {

void log_message(const std::shared_ptr<Logger>& logger,
                 LogLevel level,
                 const std::string& text) {
  if (logger) {
    logger->log(static_cast<int32_t>(level), "log_message", 66, "%s",
                text.c_str());
    return;
  }
  FILE* stream = stdout;
  std::string_view prefix = "[LOG]";
  switch (level) {
    case LogLevel::LOG_INFO:
      prefix = "[INFO]";
      break;
    case LogLevel::LOG_WARNING:
      prefix = "[WARNING]";
      break;
    case LogLevel::LOG_ERROR:
      prefix = "[ERROR]";
      stream = stderr;
      break;
  }
  // One write of the whole line: stdio locks the stream for each call, so
  // lines from threads logging at the same moment never interleave.
  std::string line;
  line.reserve(prefix.size() + text.size() + 2);
  line.append(prefix).append(" ").append(text).append("\n");
  std::fwrite(line.data(), 1, line.size(), stream);
  std::fflush(stream);
}

}  // namespace zelk::ipc
