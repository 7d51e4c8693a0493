// Log lines of the control-channel library. The library keeps away from the
// browser's logging: lines go to standard output / standard error, or to a
// Logger the embedding program hands in with a client's configuration.

#ifndef CONTROL_CHANNEL_SRC_LOGGING_H_
#define CONTROL_CHANNEL_SRC_LOGGING_H_

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace zelk::ipc {

enum class ConnectionStatus : int32_t;
enum class MessageType : int32_t;

enum class LogLevel : int32_t {
  LOG_INFO = 2,
  LOG_WARNING = 3,
  LOG_ERROR = 4,
};

// Implemented by an embedding program that wants the library's lines itself.
class Logger {
 public:
  virtual ~Logger() = default;
  virtual void log(int32_t level,
                   const char* function,
                   int32_t line,
                   const char* format,
                   ...) __attribute__((format(printf, 5, 6))) = 0;
};

namespace internal {

// A line being built, on the stack: lines shorter than kInlineSize need no heap
// memory, longer ones move to a string.
class LineWriter {
 public:
  LineWriter() = default;
  LineWriter(const LineWriter&) = delete;
  LineWriter& operator=(const LineWriter&) = delete;

  void append(std::string_view text) {
    if (!spilled_ && size_ + text.size() < kInlineSize) {
      text.copy(inline_ + size_, text.size());
      size_ += text.size();
      return;
    }
    Spill(text);
  }
  void push_back(char c) { append(std::string_view(&c, 1)); }

  std::string_view view() const {
    return spilled_ ? std::string_view(long_line_)
                    : std::string_view(inline_, size_);
  }
  // The line so far, zero-terminated.
  const char* c_str();

 private:
  // Larger than nearly every line the library writes.
  static constexpr size_t kInlineSize = 1024;

  void Spill(std::string_view text);

  char inline_[kInlineSize];
  size_t size_ = 0;
  bool spilled_ = false;
  std::string long_line_;
};

template <typename Out>
void AppendText(Out& out, std::string_view text) {
  out.append(text);
}
template <typename Out>
void AppendText(Out& out, const char* text) {
  out.append(text ? std::string_view(text) : std::string_view());
}
template <typename Out>
void AppendText(Out& out, const std::string& text) {
  out.append(std::string_view(text));
}
template <typename Out, typename T>
requires std::is_integral_v<T> || std::is_enum_v<T>
void AppendText(Out& out, T value) {
  if constexpr (std::is_enum_v<T>) {
    AppendText(out, static_cast<std::underlying_type_t<T>>(value));
  } else if constexpr (std::is_same_v<T, bool>) {
    AppendText(out, static_cast<int>(value));
  } else {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof(digits), value).ptr;
    out.append(std::string_view(digits, end - digits));
  }
}

template <typename Out>
void FormatInto(Out& out, std::string_view tmpl) {
  out.append(tmpl);
}

template <typename Out, typename First, typename... Rest>
void FormatInto(Out& out,
                std::string_view tmpl,
                First&& first,
                Rest&&... rest) {
  const size_t hole = tmpl.find("{}");
  if (hole == std::string_view::npos) {
    out.append(tmpl);  // Arguments left over are dropped.
    return;
  }
  out.append(tmpl.substr(0, hole));
  AppendText(out, std::forward<First>(first));
  FormatInto(out, tmpl.substr(hole + 2), std::forward<Rest>(rest)...);
}

// Starts a line of `level`: without a logger, with the level's prefix.
void BeginLine(LineWriter& line,
               const std::shared_ptr<Logger>& logger,
               LogLevel level);
// Hands the finished line to the logger, or writes it to its stream.
void EndLine(LineWriter& line,
             const std::shared_ptr<Logger>& logger,
             LogLevel level);

template <typename... Args>
void LogFormatted(const std::shared_ptr<Logger>& logger,
                  LogLevel level,
                  std::string_view tmpl,
                  Args&&... args) {
  LineWriter line;
  BeginLine(line, logger, level);
  FormatInto(line, tmpl, std::forward<Args>(args)...);
  EndLine(line, logger, level);
}

}  // namespace internal

// Replaces each "{}" of `tmpl`, left to right, with the text form of the next
// argument. Arguments are never scanned for "{}" themselves.
template <typename... Args>
std::string format_message(std::string_view tmpl, Args&&... args) {
  std::string out;
  out.reserve(tmpl.size() + 32);
  internal::FormatInto(out, tmpl, std::forward<Args>(args)...);
  return out;
}

// Writes one finished line: to `logger` when there is one, otherwise to the
// standard stream of `level`, in one write that is flushed at once. Each line
// is written whole, even when several threads log at once.
void log_message(const std::shared_ptr<Logger>& logger,
                 LogLevel level,
                 const std::string& text);

// These format straight into the line they write, so that logging allocates
// nothing for lines of ordinary length.
template <typename... Args>
void log_info(const std::shared_ptr<Logger>& logger,
              std::string_view tmpl,
              Args&&... args) {
  internal::LogFormatted(logger, LogLevel::LOG_INFO, tmpl,
                         std::forward<Args>(args)...);
}

template <typename... Args>
void log_warning(const std::shared_ptr<Logger>& logger,
                 std::string_view tmpl,
                 Args&&... args) {
  internal::LogFormatted(logger, LogLevel::LOG_WARNING, tmpl,
                         std::forward<Args>(args)...);
}

template <typename... Args>
void log_error(const std::shared_ptr<Logger>& logger,
               std::string_view tmpl,
               Args&&... args) {
  internal::LogFormatted(logger, LogLevel::LOG_ERROR, tmpl,
                         std::forward<Args>(args)...);
}

}  // namespace zelk::ipc

#endif  // CONTROL_CHANNEL_SRC_LOGGING_H_
