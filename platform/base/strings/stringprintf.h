// Mirrors the platform's base/strings/stringprintf.h: printf-style formatting
// into std::string, checked by the compiler's format attribute. Leaves out the
// wide forms.
#ifndef BASE_STRINGS_STRINGPRINTF_H_
#define BASE_STRINGS_STRINGPRINTF_H_

#include <cstdarg>
#include <string>

namespace base {

[[nodiscard]] std::string StringPrintf(const char* format, ...)
    __attribute__((format(printf, 1, 2)));
[[nodiscard]] std::string StringPrintV(const char* format, va_list ap)
    __attribute__((format(printf, 1, 0)));
void StringAppendF(std::string* dst, const char* format, ...)
    __attribute__((format(printf, 2, 3)));
void StringAppendV(std::string* dst, const char* format, va_list ap)
    __attribute__((format(printf, 2, 0)));

}  // namespace base

#endif  // BASE_STRINGS_STRINGPRINTF_H_
