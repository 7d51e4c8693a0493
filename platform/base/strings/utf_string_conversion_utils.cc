/*
 * Decodes and encodes single code points in UTF-8 and UTF-16. The readers take an index that they
 * leave on the last unit used, so a calling loop advances by one more, and they report bad input
 * by returning false with U+FFFD as the code point. The writers append to the output and put
 * U+FFFD in place of values that aren't scalar values.
 */
#include "base/strings/utf_string_conversion_utils.h"

namespace base {

namespace {
constexpr uint32_t kReplacementCharacter = 0xFFFD;
}  // namespace

bool ReadUnicodeCharacter(const char* src,
                          size_t src_len,
                          size_t* char_index,
                          uint32_t* code_point) {
  // The cast keeps bytes from 0x80 up positive where char is signed, as the range tests below
  // require.
  const auto byte = [&](size_t i) { return static_cast<uint8_t>(src[i]); };
  const size_t start = *char_index;
  // The lead byte is read without a length check, so *char_index must be below src_len on entry.
  const uint8_t lead = byte(start);
  if (lead < 0x80) {
    *code_point = lead;
    return true;
  }
  size_t length;
  uint32_t value;
  // The allowed range of the second byte rules out overlong forms, surrogates
  // and values above U+10FFFF (the well-formed sequences of the Unicode
  // standard).
  uint8_t second_min = 0x80;
  uint8_t second_max = 0xBF;
  // C0 and C1 are left out because they could only start overlong forms. With 80 to BF and F5 to
  // FF they end in the last branch, which uses up just that one byte.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    value = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    value = lead & 0x0F;
    // With the full range, E0 80 AF would decode to 0x2F and ED A0 80 to the surrogate 0xD800.
    if (lead == 0xE0) {
      second_min = 0xA0;
    } else if (lead == 0xED) {
      second_max = 0x9F;
    }
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    value = lead & 0x07;
    // A second byte below 0x90 after F0 would give a value under 0x10000, and one above 0x8F after
    // F4 a value over 0x10FFFF.
    if (lead == 0xF0) {
      second_min = 0x90;
    } else if (lead == 0xF4) {
      second_max = 0x8F;
    }
  } else {
    *code_point = kReplacementCharacter;
    return false;
  }
  for (size_t i = 1; i < length; ++i) {
    const size_t index = start + i;
    const uint8_t min = i == 1 ? second_min : 0x80;
    const uint8_t max = i == 1 ? second_max : 0xBF;
    // The length test comes first so that a sequence cut short is never read past its end. The
    // index is left before the offending byte, which is then decoded afresh: E2 82 41 gives U+FFFD
    // and then "A".
    if (index >= src_len || byte(index) < min || byte(index) > max) {
      *char_index = index - 1;
      *code_point = kReplacementCharacter;
      return false;
    }
    // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
    value = (value << 6) | (byte(index) & 0x3F);
  }
  *char_index = start + length - 1;
  *code_point = value;
  return true;
}

bool ReadUnicodeCharacter(const char16_t* src,
                          size_t src_len,
                          size_t* char_index,
                          uint32_t* code_point) {
  const char16_t unit = src[*char_index];
  if (unit < 0xD800 || unit > 0xDFFF) {
    *code_point = unit;
    return true;
  }
  // A lead surrogate counts only with a trail right after it: D83D DE00 gives 0x10000 + 0xF400 +
  // 0x200 = 0x1F600. The index moves only for a full pair, so a unit following a lone lead is read
  // again on its own.
  if (unit <= 0xDBFF && *char_index + 1 < src_len) {
    const char16_t trail = src[*char_index + 1];
    if (trail >= 0xDC00 && trail <= 0xDFFF) {
      *code_point = 0x10000u + ((static_cast<uint32_t>(unit) - 0xD800u) << 10) +
                    (static_cast<uint32_t>(trail) - 0xDC00u);
      ++*char_index;
      return true;
    }
  }
  // A lone surrogate.
  *code_point = kReplacementCharacter;
  return false;
}

size_t WriteUnicodeCharacter(uint32_t code_point, std::string* output) {
  // Surrogates and values above U+10FFFF become U+FFFD, which takes three bytes. Noncharacters are
  // written as they are.
  if (!IsValidCodepoint(code_point)) {
    code_point = kReplacementCharacter;
  }
  if (code_point < 0x80) {
    output->push_back(static_cast<char>(code_point));
    return 1;
  }
  if (code_point < 0x800) {
    output->push_back(static_cast<char>(0xC0 | (code_point >> 6)));
    output->push_back(static_cast<char>(0x80 | (code_point & 0x3F)));
    return 2;
  }
  // For 0x20AC the three parts are 0x2, 0x02 and 0x2C, written as E2 82 AC.
  if (code_point < 0x10000) {
    output->push_back(static_cast<char>(0xE0 | (code_point >> 12)));
    output->push_back(static_cast<char>(0x80 | ((code_point >> 6) & 0x3F)));
    output->push_back(static_cast<char>(0x80 | (code_point & 0x3F)));
    return 3;
  }
  output->push_back(static_cast<char>(0xF0 | (code_point >> 18)));
  output->push_back(static_cast<char>(0x80 | ((code_point >> 12) & 0x3F)));
  output->push_back(static_cast<char>(0x80 | ((code_point >> 6) & 0x3F)));
  output->push_back(static_cast<char>(0x80 | (code_point & 0x3F)));
  return 4;
}

size_t WriteUnicodeCharacter(uint32_t code_point, std::u16string* output) {
  if (!IsValidCodepoint(code_point)) {
    code_point = kReplacementCharacter;
  }
  if (code_point < 0x10000) {
    output->push_back(static_cast<char16_t>(code_point));
    return 1;
  }
  // The remaining 20 bits are split in two halves: 0x1F600 becomes 0xF600, then D83D and DE00.
  code_point -= 0x10000;
  output->push_back(static_cast<char16_t>(0xD800 + (code_point >> 10)));
  output->push_back(static_cast<char16_t>(0xDC00 + (code_point & 0x3FF)));
  return 2;
}

}  // namespace base
