// Mirrors the platform's base/strings/string_number_conversions.h:
// locale-independent number to text and back, and hex encoding. Doubles are
// written in the shortest form that reads back to the same value, as JavaScript
// writes numbers ("0.1", "1e+21", "1e-7"). The StringTo* functions return true
// only for a whole, in-range number with no surrounding whitespace; otherwise
// they still store their best effort (the value of the leading number, clamped
// on overflow), as the platform does. Leaves out the UTF-16 forms and the
// HexStringTo* integer parsers.
#ifndef BASE_STRINGS_STRING_NUMBER_CONVERSIONS_H_
#define BASE_STRINGS_STRING_NUMBER_CONVERSIONS_H_

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace base {

std::string NumberToString(int value);
std::string NumberToString(unsigned int value);
std::string NumberToString(long value);
std::string NumberToString(unsigned long value);
std::string NumberToString(long long value);
std::string NumberToString(unsigned long long value);
std::string NumberToString(double value);

bool StringToInt(std::string_view input, int* output);
bool StringToUint(std::string_view input, unsigned* output);
bool StringToInt64(std::string_view input, int64_t* output);
bool StringToUint64(std::string_view input, uint64_t* output);
bool StringToSizeT(std::string_view input, size_t* output);
// Decimal or exponent notation; no hex, infinities or NaN.
bool StringToDouble(std::string_view input, double* output);

// Upper-case hex, two digits per byte.
std::string HexEncode(const void* bytes, size_t size);
std::string HexEncode(std::span<const uint8_t> bytes);
std::string HexEncode(std::string_view chars);

// Decodes pairs of hex digits (either case). False for an odd length or a
// non-hex character;
// `*output` then holds the bytes decoded before it.
bool HexStringToBytes(std::string_view input, std::vector<uint8_t>* output);

}  // namespace base

#endif  // BASE_STRINGS_STRING_NUMBER_CONVERSIONS_H_
