// Mirrors the platform's logging facility (base/logging.h) with the product's
// extra severity ZELK between INFO and WARNING: the severity scale, the
// LOG/LOG_IF/VLOG/DLOG/PLOG stream macros with lazy evaluation, LogMessage with
// its line prefix, LoggingSettings/InitLogging, the minimum level and the
// prefix items. Destinations: a log file (one write(2) per line, opened for
// appending), standard error and, on Linux, syslog(3) as the system debug log.
// Left out: log message handlers, --v/--vmodule per-module verbosity, DFATAL,
// crash keys and stack traces. CHECK and friends stay in base/check.h.
#ifndef BASE_LOGGING_H_
#define BASE_LOGGING_H_

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <streambuf>
#include <string>

namespace logging {

// A signed severity: negative values are verbose levels (VLOG(n) logs at -n).
using LogSeverity = int;

constexpr LogSeverity LOGGING_VERBOSE = -1;
constexpr LogSeverity LOGGING_INFO = 0;
// Zelk: adds the product's severity for its normal messages between INFO and
// WARNING; WARNING, ERROR, FATAL and the count move up by one.
constexpr LogSeverity LOGGING_ZELK = 1;
constexpr LogSeverity LOGGING_WARNING = 2;
constexpr LogSeverity LOGGING_ERROR = 3;
constexpr LogSeverity LOGGING_FATAL = 4;
constexpr LogSeverity LOGGING_NUM_SEVERITIES = 5;

// The names the stream macros paste together (LOG(ZELK) uses LOG_ZELK).
// <syslog.h> defines LOG_INFO and LOG_WARNING as macros; a file that includes
// it cannot use these aliases.
constexpr LogSeverity LOG_VERBOSE = LOGGING_VERBOSE;
constexpr LogSeverity LOG_INFO = LOGGING_INFO;
constexpr LogSeverity LOG_ZELK = LOGGING_ZELK;
constexpr LogSeverity LOG_WARNING = LOGGING_WARNING;
constexpr LogSeverity LOG_ERROR = LOGGING_ERROR;
constexpr LogSeverity LOG_FATAL = LOGGING_FATAL;

// Where log lines go; a bit set.
using LoggingDestination = uint32_t;
enum : LoggingDestination {
  LOG_NONE = 0,
  LOG_TO_FILE = 1 << 0,
  LOG_TO_SYSTEM_DEBUG_LOG = 1 << 1,
  LOG_TO_STDERR = 1 << 2,
  LOG_TO_ALL = LOG_TO_FILE | LOG_TO_SYSTEM_DEBUG_LOG | LOG_TO_STDERR,
  // Before any set-up a process logs to standard error.
  LOG_DEFAULT = LOG_TO_STDERR,
};

// The process's log-file lock serialises the lines of its threads. The stand-in
// always takes it: the file handle is shared and may be reopened by any writer.
enum LogLockingState { LOCK_LOG_FILE, DONT_LOCK_LOG_FILE };

enum OldFileDeletionState { DELETE_OLD_LOG_FILE, APPEND_TO_OLD_LOG_FILE };

using PathString = std::string;

struct LoggingSettings {
  LoggingDestination logging_dest = LOG_DEFAULT;
  // Empty means "debug.log" beside the executable.
  PathString log_file_path;
  LogLockingState lock_log = LOCK_LOG_FILE;
  OldFileDeletionState delete_old = APPEND_TO_OLD_LOG_FILE;
};

// Applies `settings`. With LOG_TO_FILE the file is opened for appending at once
// (after deleting it for DELETE_OLD_LOG_FILE); returns false when it cannot be
// opened, in which case every later line tries to open it again. Without
// LOG_TO_FILE an open log file is closed.
bool InitLogging(const LoggingSettings& settings);

// Closes the log file; the next line written to the file reopens it.
void CloseLogFile();

// Lines below the minimum are not built at all. Values above FATAL are clamped
// to FATAL.
void SetMinLogLevel(int level);
int GetMinLogLevel();

// True when a message of `severity` would go anywhere.
bool ShouldCreateLogMessage(LogSeverity severity);

// The highest VLOG level that is on: a minimum of -2 turns on VLOG(1) and
// VLOG(2).
int GetVlogVerbosity();

// Which items the line prefix carries.
void SetLogItems(bool enable_process_id,
                 bool enable_thread_id,
                 bool enable_timestamp,
                 bool enable_tickcount);

// The name a severity carries in the line: the table names, "VERBOSE<n>" for
// -n, "UNKNOWN" above FATAL.
std::string LogSeverityName(LogSeverity severity);

// The kind of system-log entry a severity becomes, and its syslog(3) priority
// on Linux.
enum class SystemLogType { kDebug, kInfo, kDefault, kError, kFault };
SystemLogType SystemLogTypeForSeverity(LogSeverity severity);
int SyslogPriorityForSystemLogType(SystemLogType type);

// The source path as the line shows it: a path that begins with "." loses its
// first six characters
// ("../../zelk/config.cc" becomes "zelk/config.cc"), or all of them when it is
// shorter.
const char* StripSourcePath(const char* file);

// Restores the state of a process that never set logging up: minimum INFO,
// standard error only, the default prefix items, no log file.
void ResetLoggingForTesting();

namespace internal {

// A stream over a growable buffer that is kept between messages, so a line
// costs no allocation once the buffer has grown to the longest line of the
// thread.
class LogStreamBuf : public std::streambuf {
 public:
  LogStreamBuf();
  void Reset();
  std::string& buffer() { return buffer_; }
  size_t size() const;
  void Append(const char* data, size_t size);
  // Room for `size` more bytes at the end; Commit(n) then keeps the first n
  // written there.
  char* Reserve(size_t size);
  void Commit(size_t size);

 protected:
  int_type overflow(int_type ch) override;
  std::streamsize xsputn(const char* data, std::streamsize size) override;

 private:
  void Grow(size_t needed);
  std::string buffer_;
};

class LogStream : public std::ostream {
 public:
  LogStream();
  LogStreamBuf& buf() { return buf_; }

 private:
  LogStreamBuf buf_;
};

}  // namespace internal

// One log line: the constructor writes the prefix, the caller streams the text,
// the destructor sends the line to every destination and, for FATAL, aborts the
// process.
class LogMessage {
 public:
  LogMessage(const char* file, int line, LogSeverity severity);
  LogMessage(const LogMessage&) = delete;
  LogMessage& operator=(const LogMessage&) = delete;
  virtual ~LogMessage();

  std::ostream& stream() { return *stream_; }
  LogSeverity severity() const { return severity_; }

 protected:
  // Sends the finished line; derived messages append their tail before calling
  // it.
  void Flush();

 private:
  void WritePrefix(const char* file, int line);

  LogSeverity severity_;
  internal::LogStream* stream_;
  bool owns_stream_;
  bool flushed_ = false;
};

// A LogMessage that ends with the text of the errno value current when it was
// created.
class ErrnoLogMessage : public LogMessage {
 public:
  ErrnoLogMessage(const char* file, int line, LogSeverity severity, int err);
  ~ErrnoLogMessage() override;

 private:
  int err_;
};

// Turns the streamed expression into void so both arms of LAZY_STREAM's
// conditional match. Its operator binds more loosely than << and more tightly
// than ?:.
class LogMessageVoidify {
 public:
  void operator&(std::ostream&) {}
};

}  // namespace logging

// Builds `stream` only when `condition` holds: a message that would be dropped
// is never formatted.
#define LAZY_STREAM(stream, condition) \
  !(condition) ? (void)0 : ::logging::LogMessageVoidify() & (stream)

#define LOG_IS_ON(severity) \
  (::logging::ShouldCreateLogMessage(::logging::LOG_##severity))
#define VLOG_IS_ON(verboselevel) \
  ((verboselevel) <= ::logging::GetVlogVerbosity())

#define LOG_STREAM(severity) \
  ::logging::LogMessage(__FILE__, __LINE__, ::logging::LOG_##severity).stream()
#define VLOG_STREAM(verboselevel) \
  ::logging::LogMessage(__FILE__, __LINE__, -(verboselevel)).stream()
#define PLOG_STREAM(severity)                                               \
  ::logging::ErrnoLogMessage(__FILE__, __LINE__, ::logging::LOG_##severity, \
                             errno)                                         \
      .stream()

#define LOG(severity) LAZY_STREAM(LOG_STREAM(severity), LOG_IS_ON(severity))
#define LOG_IF(severity, condition) \
  LAZY_STREAM(LOG_STREAM(severity), LOG_IS_ON(severity) && (condition))
#define VLOG(verboselevel) \
  LAZY_STREAM(VLOG_STREAM(verboselevel), VLOG_IS_ON(verboselevel))
#define VLOG_IF(verboselevel, condition) \
  LAZY_STREAM(VLOG_STREAM(verboselevel), \
              VLOG_IS_ON(verboselevel) && (condition))
#define PLOG(severity) LAZY_STREAM(PLOG_STREAM(severity), LOG_IS_ON(severity))
#define PLOG_IF(severity, condition) \
  LAZY_STREAM(PLOG_STREAM(severity), LOG_IS_ON(severity) && (condition))

// DCHECKs are on in every build of the stand-in, and so are debug-only logs.
#define DLOG(severity) LOG(severity)
#define DLOG_IF(severity, condition) LOG_IF(severity, condition)
#define DPLOG(severity) PLOG(severity)
#define DVLOG(verboselevel) VLOG(verboselevel)

#endif  // BASE_LOGGING_H_
