// Mirrors the platform's base/strings/utf_string_conversions.h for UTF-8 and
// UTF-16. Invalid input is converted with U+FFFD in place of each bad sequence;
// the forms returning bool say whether the input was valid. Leaves out the
// wide-string forms.
#ifndef BASE_STRINGS_UTF_STRING_CONVERSIONS_H_
#define BASE_STRINGS_UTF_STRING_CONVERSIONS_H_

#include <cstddef>
#include <string>
#include <string_view>

namespace base {

bool UTF8ToUTF16(const char* src, size_t src_len, std::u16string* output);
[[nodiscard]] std::u16string UTF8ToUTF16(std::string_view utf8);
bool UTF16ToUTF8(const char16_t* src, size_t src_len, std::string* output);
[[nodiscard]] std::string UTF16ToUTF8(std::u16string_view utf16);

// Meant for ASCII text; text that is not ASCII is converted as UTF-8 rather
// than mangled.
[[nodiscard]] std::u16string ASCIIToUTF16(std::string_view ascii);
[[nodiscard]] std::string UTF16ToASCII(std::u16string_view utf16);

}  // namespace base

#endif  // BASE_STRINGS_UTF_STRING_CONVERSIONS_H_
