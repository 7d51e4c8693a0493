// Mirrors the platform's base/strings/string_util.h for 8-bit strings: ASCII
// case changes and comparisons, whitespace trimming, prefix and suffix tests,
// substring replacement, joining, and ASCII/UTF-8 validity. IsStringUTF8
// refuses what the platform refuses: malformed or overlong sequences,
// surrogates, code points above U+10FFFF and the Unicode noncharacters. Leaves
// out the UTF-16 and wide overloads, locale-free number formatting and the
// Unicode whitespace functions.
#ifndef BASE_STRINGS_STRING_UTIL_H_
#define BASE_STRINGS_STRING_UTIL_H_

#include <cstddef>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace base {

// The ASCII whitespace characters: tab, line feed, vertical tab, form feed,
// carriage return, space.
inline constexpr char kWhitespaceASCII[] = "\t\n\v\f\r ";

constexpr bool IsAsciiWhitespace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' ||
         c == '\r';
}
constexpr bool IsAsciiDigit(char c) {
  return c >= '0' && c <= '9';
}
constexpr bool IsAsciiAlpha(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
constexpr bool IsHexDigit(char c) {
  return IsAsciiDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
constexpr char ToLowerASCII(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + ('a' - 'A')) : c;
}
constexpr char ToUpperASCII(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - ('a' - 'A')) : c;
}

std::string ToLowerASCII(std::string_view str);
std::string ToUpperASCII(std::string_view str);
bool EqualsCaseInsensitiveASCII(std::string_view a, std::string_view b);

enum TrimPositions {
  TRIM_NONE = 0,
  TRIM_LEADING = 1 << 0,
  TRIM_TRAILING = 1 << 1,
  TRIM_ALL = TRIM_LEADING | TRIM_TRAILING,
};

// Removes any of `trim_chars` from the given ends; returns true when something
// was removed.
bool TrimString(std::string_view input,
                std::string_view trim_chars,
                std::string* output);
std::string_view TrimString(std::string_view input,
                            std::string_view trim_chars,
                            TrimPositions positions);

// Removes ASCII whitespace from the given ends; returns the ends where
// something was removed.
TrimPositions TrimWhitespaceASCII(std::string_view input,
                                  TrimPositions positions,
                                  std::string* output);
std::string_view TrimWhitespaceASCII(std::string_view input,
                                     TrimPositions positions);

enum class CompareCase {
  SENSITIVE,
  INSENSITIVE_ASCII,
};

bool StartsWith(std::string_view str,
                std::string_view search_for,
                CompareCase case_sensitivity = CompareCase::SENSITIVE);
bool EndsWith(std::string_view str,
              std::string_view search_for,
              CompareCase case_sensitivity = CompareCase::SENSITIVE);

// Replaces every `find_this` at or after `start_offset` with `replace_with`,
// left to right and without rescanning replaced text. An empty `find_this` does
// nothing.
void ReplaceSubstringsAfterOffset(std::string* str,
                                  size_t start_offset,
                                  std::string_view find_this,
                                  std::string_view replace_with);
void ReplaceFirstSubstringAfterOffset(std::string* str,
                                      size_t start_offset,
                                      std::string_view find_this,
                                      std::string_view replace_with);

std::string JoinString(std::span<const std::string> parts,
                       std::string_view separator);
std::string JoinString(std::span<const std::string_view> parts,
                       std::string_view separator);
std::string JoinString(std::initializer_list<std::string_view> parts,
                       std::string_view separator);

bool IsStringASCII(std::string_view str);
bool IsStringUTF8(std::string_view str);
// As IsStringUTF8, but lets the noncharacters (U+FDD0..U+FDEF, U+xFFFE,
// U+xFFFF) through.
bool IsStringUTF8AllowingNoncharacters(std::string_view str);

}  // namespace base

#endif  // BASE_STRINGS_STRING_UTIL_H_
