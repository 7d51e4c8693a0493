// Mirrors the platform's base/strings/utf_string_conversion_utils.h: reading
// and writing one code point at a time, and the validity tests that the
// conversions and IsStringUTF8 share. Leaves out the wide-string forms and the
// preparation helpers.
#ifndef BASE_STRINGS_UTF_STRING_CONVERSION_UTILS_H_
#define BASE_STRINGS_UTF_STRING_CONVERSION_UTILS_H_

#include <cstddef>
#include <cstdint>
#include <string>

namespace base {

// A Unicode scalar value: up to U+10FFFF and not a surrogate.
constexpr bool IsValidCodepoint(uint32_t code_point) {
  return code_point < 0xD800u ||
         (code_point >= 0xE000u && code_point <= 0x10FFFFu);
}

// A scalar value that is also not a noncharacter.
constexpr bool IsValidCharacter(uint32_t code_point) {
  return code_point < 0xD800u ||
         (code_point >= 0xE000u && code_point < 0xFDD0u) ||
         (code_point > 0xFDEFu && code_point <= 0x10FFFFu &&
          (code_point & 0xFFFEu) != 0xFFFEu);
}

// Decodes the code point starting at `*char_index`, leaving `*char_index` on
// its last byte (the caller's loop adds one). Returns false for a malformed,
// overlong or surrogate sequence, with
// `*code_point` set to U+FFFD and `*char_index` on the last byte that was
// examined.
bool ReadUnicodeCharacter(const char* src,
                          size_t src_len,
                          size_t* char_index,
                          uint32_t* code_point);
bool ReadUnicodeCharacter(const char16_t* src,
                          size_t src_len,
                          size_t* char_index,
                          uint32_t* code_point);

// Appends the code point's encoding; returns the number of units written.
size_t WriteUnicodeCharacter(uint32_t code_point, std::string* output);
size_t WriteUnicodeCharacter(uint32_t code_point, std::u16string* output);

}  // namespace base

#endif  // BASE_STRINGS_UTF_STRING_CONVERSION_UTILS_H_
