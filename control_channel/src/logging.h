// Log lines of the control-channel library. The library keeps away from the
// browser's logging: lines go to standard output / standard error, or to a
// Logger the embedding program hands in with a client's configuration.

#ifndef CONTROL_CHANNEL_SRC_LOGGING_H_
#define CONTROL_CHANNEL_SRC_LOGGING_H_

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

inline void AppendText(std::string& out, std::string_view text) {
  out.append(text);
}
inline void AppendText(std::string& out, const char* text) {
  out.append(text ? text : "");
}
inline void AppendText(std::string& out, const std::string& text) {
  out.append(text);
}
template <typename T>
requires std::is_integral_v<T> || std::is_enum_v<T>
void AppendText(std::string& out, T value) {
  if constexpr (std::is_enum_v<T>) {
    out.append(std::to_string(static_cast<std::underlying_type_t<T>>(value)));
  } else {
    out.append(std::to_string(value));
  }
}

inline void FormatInto(std::string& out, std::string_view tmpl) {
  out.append(tmpl);
}

template <typename First, typename... Rest>
void FormatInto(std::string& out,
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
// standard stream of `level`. Each line is written whole, even when several
// threads log at once.
void log_message(const std::shared_ptr<Logger>& logger,
                 LogLevel level,
                 const std::string& text);

template <typename... Args>
void log_info(const std::shared_ptr<Logger>& logger,
              std::string_view tmpl,
              Args&&... args) {
  log_message(logger, LogLevel::LOG_INFO,
              format_message(tmpl, std::forward<Args>(args)...));
}

template <typename... Args>
void log_warning(const std::shared_ptr<Logger>& logger,
                 std::string_view tmpl,
                 Args&&... args) {
  log_message(logger, LogLevel::LOG_WARNING,
              format_message(tmpl, std::forward<Args>(args)...));
}

template <typename... Args>
void log_error(const std::shared_ptr<Logger>& logger,
               std::string_view tmpl,
               Args&&... args) {
  log_message(logger, LogLevel::LOG_ERROR,
              format_message(tmpl, std::forward<Args>(args)...));
}

}  // namespace zelk::ipc

#endif  // CONTROL_CHANNEL_SRC_LOGGING_H_
