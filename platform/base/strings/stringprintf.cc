/*
 * Formats into a std::string through one routine that all the other forms call. It tries a stack
 * buffer first and formats a second time into an exactly sized heap buffer when the text is too
 * long.
 */
#include "base/strings/stringprintf.h"

#include <cstdio>
#include <vector>

namespace base {

std::string StringPrintf(const char* format, ...) {
  va_list ap;
  va_start(ap, format);
  std::string result;
  StringAppendV(&result, format, ap);
  va_end(ap);
  return result;
}

std::string StringPrintV(const char* format, va_list ap) {
  std::string result;
  StringAppendV(&result, format, ap);
  return result;
}

void StringAppendF(std::string* dst, const char* format, ...) {
  va_list ap;
  va_start(ap, format);
  StringAppendV(dst, format, ap);
  va_end(ap);
}

void StringAppendV(std::string* dst, const char* format, va_list ap) {
  char stack_buffer[1024];
  va_list first;
  // vsnprintf uses up the list it is given, so each pass works on its own copy and ap stays usable
  // for the second.
  va_copy(first, ap);
  const int needed =
      std::vsnprintf(stack_buffer, sizeof(stack_buffer), format, first);
  va_end(first);
  if (needed < 0) {
    return;  // An encoding error: nothing sensible to append.
  }
  // The count leaves out the terminating NUL, hence the strict comparison: 1023 characters fit,
  // while 1024 need a heap buffer of 1025 bytes.
  if (static_cast<size_t>(needed) < sizeof(stack_buffer)) {
    dst->append(stack_buffer, static_cast<size_t>(needed));
    return;
  }
  std::vector<char> heap_buffer(static_cast<size_t>(needed) + 1);
  va_list second;
  va_copy(second, ap);
  std::vsnprintf(heap_buffer.data(), heap_buffer.size(), format, second);
  va_end(second);
  // Appending by length leaves the NUL behind and keeps any NUL that a %c produced.
  dst->append(heap_buffer.data(), static_cast<size_t>(needed));
}

}  // namespace base
