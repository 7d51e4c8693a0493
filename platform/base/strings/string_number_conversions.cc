/*
 * Converts numbers to text and back without the locale, and bytes to hex and back. The integer
 * overloads forward to two templates, one for each direction, whose type follows from the
 * argument. Doubles are written by taking the shortest scientific form from to_chars and laying
 * its digits out again, and are read by from_chars after a filter has narrowed the accepted
 * syntax. The hex functions work on pairs of digits, high half first.
 */
#include "base/strings/string_number_conversions.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <system_error>

#include "base/strings/string_util.h"

namespace base {

namespace {

template <typename T>
std::string IntToString(T value) {
  // A 64-bit value needs at most 20 characters with its sign, so to_chars cannot run out of room
  // and its error code is not looked at.
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
  return std::string(buffer, result.ptr);
}

template <typename T>
bool StringToIntImpl(std::string_view input, T* output) {
  bool valid = true;
  size_t i = 0;
  const size_t n = input.size();
  while (i < n && IsAsciiWhitespace(input[i])) {
    // Leading whitespace makes the result false but parsing goes on, so " 42" still stores 42.
    valid = false;
    ++i;
  }
  bool negative = false;
  if (i < n && input[i] == '-') {
    // An unsigned target refuses any minus sign, even in "-0", and stores 0.
    if constexpr (!std::numeric_limits<T>::is_signed) {
      *output = 0;
      return false;
    }
    negative = true;
    ++i;
  } else if (i < n && input[i] == '+') {
    ++i;
  }
  const size_t digits_start = i;
  T value = 0;
  for (; i < n && IsAsciiDigit(input[i]); ++i) {
    const T digit = static_cast<T>(input[i] - '0');
    if (negative) {
      // Negative numbers are built downwards because the minimum has no positive counterpart. The
      // test runs before the multiplication, which could overflow. For int, -214748364 followed by
      // 8 passes, as (min + 8) / 10 is -214748364; followed by 9 the bound is -214748363 and the
      // value is clamped.
      if (value < (std::numeric_limits<T>::min() + digit) / 10) {
        *output = std::numeric_limits<T>::min();
        return false;
      }
      value = static_cast<T>(value * 10 - digit);
    } else {
      if (value > (std::numeric_limits<T>::max() - digit) / 10) {
        *output = std::numeric_limits<T>::max();
        return false;
      }
      value = static_cast<T>(value * 10 + digit);
    }
  }
  *output = value;
  if (i == digits_start) {
    return false;
  }
  return valid && i == n;
}

}  // namespace

std::string NumberToString(int value) {
  return IntToString(value);
}
std::string NumberToString(unsigned int value) {
  return IntToString(value);
}
std::string NumberToString(long value) {
  return IntToString(value);
}
std::string NumberToString(unsigned long value) {
  return IntToString(value);
}
std::string NumberToString(long long value) {
  return IntToString(value);
}
std::string NumberToString(unsigned long long value) {
  return IntToString(value);
}

std::string NumberToString(double value) {
  if (std::isnan(value)) {
    return "NaN";
  }
  if (std::isinf(value)) {
    return value < 0 ? "-Infinity" : "Infinity";
  }
  if (value == 0) {
    return "0";  // Also for -0, as JavaScript writes it.
  }
  // The shortest digits that read back to `value`, as "d.ddde±x".
  char buffer[64];
  const auto converted = std::to_chars(buffer, buffer + sizeof(buffer), value,
                                       std::chars_format::scientific);
  const std::string_view scientific(
      buffer, static_cast<size_t>(converted.ptr - buffer));
  const size_t e = scientific.find('e');
  std::string digits;
  bool negative = false;
  for (char c : scientific.substr(0, e)) {
    if (c == '-') {
      negative = true;
    } else if (c != '.') {
      digits.push_back(c);
    }
  }
  // The copy gives atoi a terminated string; it takes the sign and leading zeros, so "-07" becomes
  // -7.
  const int exponent = std::atoi(std::string(scientific.substr(e + 1)).c_str());
  const int k = static_cast<int>(digits.size());
  // The decimal point sits after the first n digits.
  const int n = exponent + 1;
  std::string result = negative ? "-" : "";
  // 1e20 has k = 1 and n = 21, so 20 zeros follow the digit; 1e21 has n = 22 and falls to the
  // exponent form.
  if (k <= n && n <= 21) {
    result += digits;
    result.append(static_cast<size_t>(n - k), '0');
  } else if (0 < n && n <= 21) {
    // 123456.789 has nine digits and n = 6, so the point goes after "123456".
    result += digits.substr(0, static_cast<size_t>(n));
    result += '.';
    result += digits.substr(static_cast<size_t>(n));
  } else if (-6 < n && n <= 0) {
    // 1e-6 has n = -5, giving five zeros after the point; at 1e-7 n is -6 and the exponent form
    // takes over.
    result += "0.";
    result.append(static_cast<size_t>(-n), '0');
    result += digits;
  } else {
    result += digits[0];
    if (k > 1) {
      result += '.';
      result += digits.substr(1);
    }
    result += 'e';
    result += n - 1 >= 0 ? '+' : '-';
    result += IntToString(std::abs(n - 1));
  }
  return result;
}

bool StringToInt(std::string_view input, int* output) {
  return StringToIntImpl(input, output);
}
bool StringToUint(std::string_view input, unsigned* output) {
  return StringToIntImpl(input, output);
}
bool StringToInt64(std::string_view input, int64_t* output) {
  return StringToIntImpl(input, output);
}
bool StringToUint64(std::string_view input, uint64_t* output) {
  return StringToIntImpl(input, output);
}
bool StringToSizeT(std::string_view input, size_t* output) {
  return StringToIntImpl(input, output);
}

bool StringToDouble(std::string_view input, double* output) {
  *output = 0;
  if (input.empty() || IsAsciiWhitespace(input.front())) {
    return false;
  }
  std::string_view number = input;
  if (number.front() == '+') {
    number.remove_prefix(1);  // from_chars takes no plus sign.
    // Without this "+-1" would lose its plus and be read as -1.
    if (!number.empty() && number.front() == '-') {
      return false;
    }
  }
  // Only digits, a sign, a point and an exponent: no "inf", "nan" or hex.
  for (char c : number) {
    if (!IsAsciiDigit(c) && c != '-' && c != '+' && c != '.' && c != 'e' &&
        c != 'E') {
      return false;
    }
  }
  double value = 0;
  const auto result =
      std::from_chars(number.data(), number.data() + number.size(), value,
                      std::chars_format::general);
  // from_chars stops at the first character it cannot use, as after "1.2" in "1.2.3", so the end
  // has to be checked as well.
  if (result.ec != std::errc() || result.ptr != number.data() + number.size()) {
    return false;
  }
  *output = value;
  return std::isfinite(value);
}

std::string HexEncode(const void* bytes, size_t size) {
  static constexpr char kHexChars[] = "0123456789ABCDEF";
  const auto* data = static_cast<const uint8_t*>(bytes);
  std::string result;
  result.reserve(size * 2);
  for (size_t i = 0; i < size; ++i) {
    result.push_back(kHexChars[data[i] >> 4]);
    result.push_back(kHexChars[data[i] & 0x0F]);
  }
  return result;
}

std::string HexEncode(std::span<const uint8_t> bytes) {
  return HexEncode(bytes.data(), bytes.size());
}

std::string HexEncode(std::string_view chars) {
  return HexEncode(chars.data(), chars.size());
}

// Appends to output without clearing it; an odd length is refused before anything is written.
bool HexStringToBytes(std::string_view input, std::vector<uint8_t>* output) {
  if (input.size() % 2 != 0) {
    return false;
  }
  auto nibble = [](char c) -> int {
    if (IsAsciiDigit(c)) {
      return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
      return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
      return c - 'A' + 10;
    }
    return -1;
  };
  for (size_t i = 0; i < input.size(); i += 2) {
    const int high = nibble(input[i]);
    const int low = nibble(input[i + 1]);
    if (high < 0 || low < 0) {
      return false;
    }
    output->push_back(static_cast<uint8_t>(high * 16 + low));
  }
  return true;
}

}  // namespace base
