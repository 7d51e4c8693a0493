/*
 * Formats each line on the thread that logs it, stores it under a mutex and wakes waiting tests.
 * The queries take the same mutex, so they can run while other threads log.
 */
#include "control_channel/src/test/recording_logger.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

namespace zelk::ipc::test {

void RecordingLogger::log(int32_t level,
                          const char* function,
                          int32_t line,
                          const char* format,
                          ...) {
  va_list args;
  va_start(args, format);
  // vsnprintf uses up the list it is given, so the measuring pass gets a copy and the writing pass
  // the original.
  va_list copy;
  va_copy(copy, args);
  const int size = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  // Empty output and a formatting error (negative size) both give an empty text.
  std::string text(size > 0 ? size : 0, '\0');
  if (size > 0)
    std::vsnprintf(text.data(), text.size() + 1, format, args);
  va_end(args);
  {
    std::lock_guard<std::mutex> guard(lock_);
    lines_.push_back({level, function, line, format, std::move(text)});
  }
  changed_.notify_all();
}

// Returns a copy, since the vector may change as soon as the lock is released.
std::vector<RecordingLogger::Line> RecordingLogger::lines() const {
  std::lock_guard<std::mutex> guard(lock_);
  return lines_;
}

bool RecordingLogger::Has(LogLevel level, const std::string& text) const {
  std::lock_guard<std::mutex> guard(lock_);
  return std::any_of(lines_.begin(), lines_.end(), [&](const Line& l) {
    return l.level == static_cast<int32_t>(level) && l.text == text;
  });
}

int RecordingLogger::Count(const std::string& text) const {
  std::lock_guard<std::mutex> guard(lock_);
  return static_cast<int>(
      std::count_if(lines_.begin(), lines_.end(),
                    [&](const Line& l) { return l.text == text; }));
}

bool RecordingLogger::WaitFor(const std::string& text,
                              std::chrono::milliseconds timeout) {
  std::unique_lock<std::mutex> guard(lock_);
  // The condition is tested before sleeping, so a line logged earlier counts too; false means that
  // the time ran out.
  return changed_.wait_for(guard, timeout, [&] {
    return std::any_of(lines_.begin(), lines_.end(),
                       [&](const Line& l) { return l.text == text; });
  });
}

void RecordingLogger::Clear() {
  std::lock_guard<std::mutex> guard(lock_);
  lines_.clear();
}

}  // namespace zelk::ipc::test
