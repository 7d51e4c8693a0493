#include "base/check.h"

#include <unistd.h>

#include <cstdlib>

namespace logging {

CheckError::CheckError(const char* file, int line, const char* condition)
    : file_(file), line_(line) {
  stream_ << "Check failed: " << condition << ". ";
}

CheckError::~CheckError() {
  std::string line = "[FATAL:" + std::string(file_) + "(" + std::to_string(line_) + ")] " +
                     stream_.str() + "\n";
  // One write so the line stays whole even while other threads print.
  [[maybe_unused]] ssize_t ignored = ::write(STDERR_FILENO, line.data(), line.size());
  std::abort();
}

}  // namespace logging
