#include "base/logging.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/types.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace logging {
namespace {

// Zelk: names the product's severity ZELK in the line; five named severities,
// so FATAL (4) is the highest named one.
constexpr const char* kLogSeverityNames[] = {"INFO", "ZELK", "WARNING", "ERROR",
                                             "FATAL"};
static_assert(LOGGING_NUM_SEVERITIES == std::size(kLogSeverityNames),
              "one name for every severity");

constexpr bool kDefaultLogProcessId = false;
constexpr bool kDefaultLogThreadId = false;
constexpr bool kDefaultLogTimestamp = true;
constexpr bool kDefaultLogTickcount = false;

// Read on every line without a lock; written by the set-up.
std::atomic<int> g_min_log_level{LOGGING_INFO};
std::atomic<LoggingDestination> g_logging_destination{LOG_DEFAULT};
std::atomic<bool> g_log_process_id{kDefaultLogProcessId};
std::atomic<bool> g_log_thread_id{kDefaultLogThreadId};
std::atomic<bool> g_log_timestamp{kDefaultLogTimestamp};
std::atomic<bool> g_log_tickcount{kDefaultLogTickcount};

// The process's log-file lock and what it guards. Never destroyed, so threads
// that still log while the process exits find them intact.
struct LogFileState {
  std::mutex lock;
  PathString name;
  int fd = -1;
};

LogFileState& GetLogFileState() {
  static LogFileState* state = new LogFileState;
  return *state;
}

// getpid() is a system call; the id is cached and refreshed in a forked child.
std::atomic<int> g_cached_pid{0};

void ResetPidCacheInChild() {
  g_cached_pid.store(0, std::memory_order_relaxed);
}

int CurrentProcessId() {
  int pid = g_cached_pid.load(std::memory_order_relaxed);
  if (pid == 0) {
    static const bool registered = [] {
      pthread_atfork(nullptr, nullptr, &ResetPidCacheInChild);
      return true;
    }();
    (void)registered;
    pid = static_cast<int>(getpid());
    g_cached_pid.store(pid, std::memory_order_relaxed);
  }
  return pid;
}

// The decimal texts of the process id and of the calling thread's OS thread id,
// cached per thread: a forked child's only thread gets new ids, which the pid
// check notices.
struct ThreadIds {
  int pid = 0;
  char pid_text[12];
  size_t pid_length = 0;
  char tid_text[24];
  size_t tid_length = 0;
};

char* AppendUnsigned(char* out, uint64_t value);

const ThreadIds& CurrentThreadIds() {
  thread_local ThreadIds ids;
  const int pid = CurrentProcessId();
  if (ids.pid != pid) {
    ids.pid = pid;
    ids.pid_length = static_cast<size_t>(
        AppendUnsigned(ids.pid_text, static_cast<uint64_t>(pid)) -
        ids.pid_text);
    ids.tid_length = static_cast<size_t>(
        AppendUnsigned(ids.tid_text, static_cast<uint64_t>(gettid())) -
        ids.tid_text);
  }
  return ids;
}

// The thread's reusable stream. A message logged while another is being built
// on the same thread (from inside an operator<<), or after the stream is gone
// at thread exit, gets a stream of its own. The pointer and flags are plain
// thread-locals, cheap to reach on every line; only the owner that deletes the
// stream at thread exit has a destructor, and it is touched once per thread.
thread_local internal::LogStream* t_stream = nullptr;
thread_local bool t_stream_in_use = false;
thread_local bool t_stream_gone = false;

struct ThreadStreamOwner {
  ~ThreadStreamOwner() {
    delete t_stream;
    t_stream = nullptr;
    t_stream_gone = true;
  }
};

internal::LogStream* CreateThreadStream() {
  thread_local ThreadStreamOwner owner;
  (void)owner;
  t_stream = new internal::LogStream;
  return t_stream;
}

char* AppendUnsigned(char* out, uint64_t value) {
  char digits[20];
  int n = 0;
  do {
    digits[n++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  while (n > 0)
    *out++ = digits[--n];
  return out;
}

// Short pieces are copied inline; a call into the C library costs more than the
// copy.
char* CopyShort(char* out, const char* text, size_t length) {
  for (size_t i = 0; i < length; ++i)
    out[i] = text[i];
  return out + length;
}

char* AppendTwoDigits(char* out, int value) {
  *out++ = static_cast<char>('0' + value / 10);
  *out++ = static_cast<char>('0' + value % 10);
  return out;
}

// Writes "MMDD/HHMMSS.ffffff". Breaking the time down is costly (time zone
// rules), so each thread keeps the text of the current second.
char* AppendTimestamp(char* out) {
  thread_local time_t cached_second = -1;
  thread_local char cached_text[11];  // "MMDD/HHMMSS"
  struct timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  if (now.tv_sec != cached_second) {
    struct tm local;
    localtime_r(&now.tv_sec, &local);
    char* p = cached_text;
    p = AppendTwoDigits(p, local.tm_mon + 1);
    p = AppendTwoDigits(p, local.tm_mday);
    *p++ = '/';
    p = AppendTwoDigits(p, local.tm_hour);
    p = AppendTwoDigits(p, local.tm_min);
    p = AppendTwoDigits(p, local.tm_sec);
    cached_second = now.tv_sec;
  }
  memcpy(out, cached_text, sizeof(cached_text));
  out += sizeof(cached_text);
  *out++ = '.';
  unsigned micros = static_cast<unsigned>(now.tv_nsec / 1000);
  for (int i = 5; i >= 0; --i) {
    out[i] = static_cast<char>('0' + micros % 10);
    micros /= 10;
  }
  return out + 6;
}

uint64_t TickCount() {
  struct timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<uint64_t>(now.tv_sec) * 1000000u +
         static_cast<uint64_t>(now.tv_nsec) / 1000u;
}

// Writes all of `data`; a short write is continued so no part of the line is
// lost.
void WriteAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    ssize_t written = write(fd, data, size);
    if (written < 0 && errno == EINTR)
      continue;
    if (written <= 0)
      return;
    data += written;
    size -= static_cast<size_t>(written);
  }
}

PathString DefaultLogFileName() {
  char exe[4096];
  ssize_t n = readlink("/proc/self/exe", exe, sizeof(exe) - 1);
  if (n <= 0)
    return "debug.log";
  PathString path(exe, static_cast<size_t>(n));
  size_t slash = path.rfind('/');
  return path.substr(0, slash + 1) + "debug.log";
}

// Both need the file lock held.
bool OpenLogFileLocked(LogFileState& state) {
  if (state.fd >= 0)
    return true;
  if (state.name.empty())
    return false;
  state.fd =
      open(state.name.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
  return state.fd >= 0;
}

void CloseLogFileLocked(LogFileState& state) {
  if (state.fd >= 0)
    close(state.fd);
  state.fd = -1;
}

bool ShouldLogToStderr(LogSeverity severity, LoggingDestination dest) {
  if (dest & LOG_TO_STDERR)
    return true;
  // Errors must be seen somewhere when only the file (or nothing) is chosen.
  return severity >= LOGGING_ERROR && (dest & ~LOG_TO_FILE) == LOG_NONE;
}

void WriteToSystemLog(LogSeverity severity, const char* data, size_t size);

}  // namespace

bool InitLogging(const LoggingSettings& settings) {
  LogFileState& state = GetLogFileState();
  std::lock_guard<std::mutex> lock(state.lock);
  g_logging_destination.store(settings.logging_dest, std::memory_order_relaxed);
  CloseLogFileLocked(state);
  if (!(settings.logging_dest & LOG_TO_FILE))
    return true;
  state.name = settings.log_file_path.empty() ? DefaultLogFileName()
                                              : settings.log_file_path;
  if (settings.delete_old == DELETE_OLD_LOG_FILE)
    unlink(state.name.c_str());
  return OpenLogFileLocked(state);
}

void CloseLogFile() {
  LogFileState& state = GetLogFileState();
  std::lock_guard<std::mutex> lock(state.lock);
  CloseLogFileLocked(state);
}

void SetMinLogLevel(int level) {
  g_min_log_level.store(std::min(LOGGING_FATAL, level),
                        std::memory_order_relaxed);
}

int GetMinLogLevel() {
  return g_min_log_level.load(std::memory_order_relaxed);
}

bool ShouldCreateLogMessage(LogSeverity severity) {
  if (severity < g_min_log_level.load(std::memory_order_relaxed))
    return false;
  return g_logging_destination.load(std::memory_order_relaxed) != LOG_NONE ||
         severity >= LOGGING_ERROR;
}

int GetVlogVerbosity() {
  return std::max(-1, LOGGING_INFO - GetMinLogLevel());
}

void SetLogItems(bool enable_process_id,
                 bool enable_thread_id,
                 bool enable_timestamp,
                 bool enable_tickcount) {
  g_log_process_id.store(enable_process_id, std::memory_order_relaxed);
  g_log_thread_id.store(enable_thread_id, std::memory_order_relaxed);
  g_log_timestamp.store(enable_timestamp, std::memory_order_relaxed);
  g_log_tickcount.store(enable_tickcount, std::memory_order_relaxed);
}

std::string LogSeverityName(LogSeverity severity) {
  if (severity >= 0 && severity < LOGGING_NUM_SEVERITIES)
    return kLogSeverityNames[severity];
  if (severity < 0)
    return "VERBOSE" + std::to_string(-static_cast<int64_t>(severity));
  return "UNKNOWN";
}

SystemLogType SystemLogTypeForSeverity(LogSeverity severity) {
  if (severity < LOGGING_INFO)
    return SystemLogType::kDebug;
  switch (severity) {
    case LOGGING_INFO:
      return SystemLogType::kInfo;
    // Zelk: the product's normal messages are ordinary entries of the system
    // log, like WARNING.
    case LOGGING_ZELK:
    case LOGGING_WARNING:
      return SystemLogType::kDefault;
    case LOGGING_ERROR:
      return SystemLogType::kError;
    default:
      return SystemLogType::kFault;
  }
}

const char* StripSourcePath(const char* file) {
  if (file[0] != '.')
    return file;
  size_t length = strlen(file);
  return file + std::min<size_t>(length, 6);
}

void ResetLoggingForTesting() {
  LogFileState& state = GetLogFileState();
  std::lock_guard<std::mutex> lock(state.lock);
  CloseLogFileLocked(state);
  state.name.clear();
  g_logging_destination.store(LOG_DEFAULT, std::memory_order_relaxed);
  g_min_log_level.store(LOGGING_INFO, std::memory_order_relaxed);
  SetLogItems(kDefaultLogProcessId, kDefaultLogThreadId, kDefaultLogTimestamp,
              kDefaultLogTickcount);
}

namespace internal {

namespace {
constexpr size_t kInitialBufferSize = 512;
}

LogStreamBuf::LogStreamBuf() : buffer_(kInitialBufferSize, '\0') {
  Reset();
}

void LogStreamBuf::Reset() {
  setp(buffer_.data(), buffer_.data() + buffer_.size());
}

size_t LogStreamBuf::size() const {
  return static_cast<size_t>(pptr() - pbase());
}

void LogStreamBuf::Grow(size_t needed) {
  size_t used = size();
  size_t capacity = std::max(buffer_.size() * 2, used + needed);
  buffer_.resize(capacity);
  setp(buffer_.data(), buffer_.data() + buffer_.size());
  // pbump takes an int; lines never come near 2 GiB, but step in chunks to stay
  // correct.
  while (used > 0) {
    int step = static_cast<int>(std::min<size_t>(used, 1u << 30));
    pbump(step);
    used -= static_cast<size_t>(step);
  }
}

char* LogStreamBuf::Reserve(size_t size) {
  if (static_cast<size_t>(epptr() - pptr()) < size)
    Grow(size);
  return pptr();
}

void LogStreamBuf::Commit(size_t size) {
  while (size > 0) {
    int step = static_cast<int>(std::min<size_t>(size, 1u << 30));
    pbump(step);
    size -= static_cast<size_t>(step);
  }
}

void LogStreamBuf::Append(const char* data, size_t size) {
  memcpy(Reserve(size), data, size);
  Commit(size);
}

LogStreamBuf::int_type LogStreamBuf::overflow(int_type ch) {
  if (traits_type::eq_int_type(ch, traits_type::eof()))
    return traits_type::not_eof(ch);
  char c = traits_type::to_char_type(ch);
  Append(&c, 1);
  return ch;
}

std::streamsize LogStreamBuf::xsputn(const char* data, std::streamsize size) {
  if (size > 0)
    Append(data, static_cast<size_t>(size));
  return size;
}

LogStream::LogStream() : std::ostream(nullptr) {
  rdbuf(&buf_);
}

}  // namespace internal

LogMessage::LogMessage(const char* file, int line, LogSeverity severity)
    : severity_(severity) {
  int saved_errno = errno;
  if (!t_stream_in_use && !t_stream_gone) {
    stream_ = t_stream ? t_stream : CreateThreadStream();
    t_stream_in_use = true;
    owns_stream_ = false;
    // The previous message may have left its formatting behind.
    stream_->clear();
    stream_->flags(std::ios_base::dec | std::ios_base::skipws);
    stream_->width(0);
    stream_->precision(6);
    stream_->fill(' ');
    stream_->buf().Reset();
  } else {
    stream_ = new internal::LogStream;
    owns_stream_ = true;
  }
  WritePrefix(file, line);
  errno = saved_errno;
}

LogMessage::~LogMessage() {
  if (!flushed_)
    Flush();
  if (owns_stream_)
    delete stream_;
  else
    t_stream_in_use = false;
  if (severity_ == LOGGING_FATAL)
    abort();
}

void LogMessage::WritePrefix(const char* file, int line) {
  const char* path = StripSourcePath(file);
  const size_t path_length = strlen(path);
  // Every item but the path has a bounded length.
  constexpr size_t kMaxItemsLength = 128;
  internal::LogStreamBuf& buf = stream_->buf();
  char* const start = buf.Reserve(kMaxItemsLength + path_length);
  char* p = start;
  *p++ = '[';
  const bool log_process_id = g_log_process_id.load(std::memory_order_relaxed);
  const bool log_thread_id = g_log_thread_id.load(std::memory_order_relaxed);
  if (log_process_id || log_thread_id) {
    const ThreadIds& ids = CurrentThreadIds();
    if (log_process_id) {
      p = CopyShort(p, ids.pid_text, ids.pid_length);
      *p++ = ':';
    }
    if (log_thread_id) {
      p = CopyShort(p, ids.tid_text, ids.tid_length);
      *p++ = ':';
    }
  }
  if (g_log_timestamp.load(std::memory_order_relaxed)) {
    p = AppendTimestamp(p);
    *p++ = ':';
  }
  if (g_log_tickcount.load(std::memory_order_relaxed)) {
    p = AppendUnsigned(p, TickCount());
    *p++ = ':';
  }
  // Zelk: the five-entry name table; only 0 to FATAL (4) carry a name of their
  // own.
  if (severity_ >= 0 && severity_ < LOGGING_NUM_SEVERITIES) {
    const char* name = kLogSeverityNames[severity_];
    p = CopyShort(p, name, strlen(name));
  } else if (severity_ < 0) {
    p = CopyShort(p, "VERBOSE", 7);
    p = AppendUnsigned(p,
                       static_cast<uint64_t>(-static_cast<int64_t>(severity_)));
  } else {
    p = CopyShort(p, "UNKNOWN", 7);
  }
  *p++ = ':';
  memcpy(p, path, path_length);
  p += path_length;
  *p++ = ':';
  p = AppendUnsigned(p, static_cast<uint64_t>(line < 0 ? 0 : line));
  *p++ = ']';
  *p++ = ' ';
  buf.Commit(static_cast<size_t>(p - start));
}

void LogMessage::Flush() {
  flushed_ = true;
  int saved_errno = errno;
  internal::LogStreamBuf& buf = stream_->buf();
  *buf.Reserve(1) = '\n';
  buf.Commit(1);
  const char* data = buf.buffer().data();
  const size_t size = buf.size();
  const LoggingDestination dest =
      g_logging_destination.load(std::memory_order_relaxed);

  if (dest & LOG_TO_SYSTEM_DEBUG_LOG)
    WriteToSystemLog(severity_, data, size - 1);
  if (ShouldLogToStderr(severity_, dest))
    WriteAll(STDERR_FILENO, data, size);
  if (dest & LOG_TO_FILE) {
    LogFileState& state = GetLogFileState();
    std::lock_guard<std::mutex> lock(state.lock);
    // Reopened for appending when a previous open failed or the file was
    // closed.
    if (OpenLogFileLocked(state))
      WriteAll(state.fd, data, size);
  }
  errno = saved_errno;
}

ErrnoLogMessage::ErrnoLogMessage(const char* file,
                                 int line,
                                 LogSeverity severity,
                                 int err)
    : LogMessage(file, line, severity), err_(err) {}

ErrnoLogMessage::~ErrnoLogMessage() {
  char text[256];
  // The GNU strerror_r returns the text, which may or may not be `text`.
  const char* description = strerror_r(err_, text, sizeof(text));
  stream() << ": " << description << " (" << err_ << ")";
  Flush();
}

}  // namespace logging

// <syslog.h> defines LOG_INFO and LOG_WARNING as macros, which would hide the
// severity aliases, so it comes last, after every use of them in this file.
#include <syslog.h>

namespace logging {

int SyslogPriorityForSystemLogType(SystemLogType type) {
  switch (type) {
    case SystemLogType::kDebug:
      return LOG_DEBUG;
    case SystemLogType::kInfo:
      return LOG_INFO;
    case SystemLogType::kDefault:
      return LOG_NOTICE;
    case SystemLogType::kError:
      return LOG_ERR;
    case SystemLogType::kFault:
      return LOG_CRIT;
  }
  return LOG_NOTICE;
}

namespace {

void WriteToSystemLog(LogSeverity severity, const char* data, size_t size) {
  syslog(SyslogPriorityForSystemLogType(SystemLogTypeForSeverity(severity)),
         "%.*s", static_cast<int>(std::min<size_t>(size, 1u << 30)), data);
}

}  // namespace
}  // namespace logging
