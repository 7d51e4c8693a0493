/*
 * Converts between UTF-8 and UTF-16 with one loop that reads a code point and writes it in the
 * other encoding. Bad input never stops a conversion; the pointer forms report it, while the view
 * forms drop that result.
 */
#include "base/strings/utf_string_conversions.h"

#include "base/strings/string_util.h"
#include "base/strings/utf_string_conversion_utils.h"

namespace base {

namespace {

template <typename InChar, typename OutString>
bool Convert(const InChar* src, size_t src_len, OutString* output) {
  // The output is emptied before src is read, so src must not point into it.
  output->clear();
  // Only a starting size: UTF-16 to UTF-8 can need up to three bytes for a unit, and the string
  // then grows.
  output->reserve(src_len);
  bool valid = true;
  for (size_t i = 0; i < src_len; ++i) {
    uint32_t code_point;
    if (!ReadUnicodeCharacter(src, src_len, &i, &code_point)) {
      valid = false;
    }
    // After a failed read code_point holds U+FFFD, so each bad sequence leaves a visible mark in
    // the output.
    WriteUnicodeCharacter(code_point, output);
  }
  return valid;
}

}  // namespace

bool UTF8ToUTF16(const char* src, size_t src_len, std::u16string* output) {
  return Convert(src, src_len, output);
}

std::u16string UTF8ToUTF16(std::string_view utf8) {
  std::u16string result;
  Convert(utf8.data(), utf8.size(), &result);
  return result;
}

bool UTF16ToUTF8(const char16_t* src, size_t src_len, std::string* output) {
  return Convert(src, src_len, output);
}

std::string UTF16ToUTF8(std::u16string_view utf16) {
  std::string result;
  Convert(utf16.data(), utf16.size(), &result);
  return result;
}

std::u16string ASCIIToUTF16(std::string_view ascii) {
  // Copying bytes one to one is right only below 0x80; anything else is decoded as UTF-8.
  if (!IsStringASCII(ascii)) {
    return UTF8ToUTF16(ascii);
  }
  return std::u16string(ascii.begin(), ascii.end());
}

std::string UTF16ToASCII(std::u16string_view utf16) {
  for (char16_t c : utf16) {
    // One unit outside ASCII sends the whole string through the UTF-8 conversion, since narrowing
    // it would lose bits.
    if (c >= 0x80) {
      return UTF16ToUTF8(utf16);
    }
  }
  return std::string(utf16.begin(), utf16.end());
}

}  // namespace base
