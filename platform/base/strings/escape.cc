/*
 * Writes %XX escapes for query values and decodes them again. Both decoders walk the input once
 * from left to right and share EscapedByteAt() to recognise an escape, so text they have produced
 * is not scanned again: "%2541" can become "%41" but not "A". The URL decoder then asks the rules
 * and the UTF-8 check whether the byte may be written, while the binary one writes it at once.
 */
#include "base/strings/escape.h"

#include "base/strings/string_util.h"

namespace base {

namespace {

constexpr char kHexUpper[] = "0123456789ABCDEF";

int HexValue(char c) {
  if (c >= '0' && c <= '9') {
    return c - '0';
  }
  if (c >= 'a' && c <= 'f') {
    return c - 'a' + 10;
  }
  if (c >= 'A' && c <= 'F') {
    return c - 'A' + 10;
  }
  return -1;
}

// The byte of the escape at |text[i]| ("%XX"), or -1 when there is none.
int EscapedByteAt(std::string_view text, size_t i) {
  // The length test comes first, so callers may pass an index past the end, as the multi-byte loop
  // below does. For "%4" at 0, 0 + 2 >= 2 already gives -1.
  if (i + 2 >= text.size() || text[i] != '%') {
    return -1;
  }
  int high = HexValue(text[i + 1]);
  int low = HexValue(text[i + 2]);
  if (high < 0 || low < 0) {
    return -1;
  }
  return high * 16 + low;
}

bool IsUnreservedQueryChar(char c) {
  if (IsAsciiAlpha(c) || IsAsciiDigit(c)) {
    return true;
  }
  switch (c) {
    case '!':
    case '\'':
    case '(':
    case ')':
    case '*':
    case '-':
    case '.':
    case '_':
    case '~':
      return true;
    default:
      return false;
  }
}

bool IsUrlSpecialChar(unsigned char c) {
  switch (c) {
    case '#':
    case '$':
    case '%':
    case '&':
    case '+':
    case ',':
    case ':':
    case ';':
    case '=':
    case '?':
    case '@':
    case '[':
    case ']':
      return true;
    default:
      return false;
  }
}

// Whether the ASCII byte |c|, written as an escape, may be decoded.
bool MayUnescapeAscii(unsigned char c, UnescapeRule::Type rules) {
  // Tested before the rules, so no combination of them lets a control character through.
  if (c < 0x20 || c == 0x7f) {
    return false;
  }
  if (c == ' ') {
    return rules & UnescapeRule::SPACES;
  }
  if (c == '/' || c == '\\') {
    return rules & UnescapeRule::PATH_SEPARATORS;
  }
  if (IsUrlSpecialChar(c)) {
    return rules & UnescapeRule::URL_SPECIAL_CHARS_EXCEPT_PATH_SEPARATORS;
  }
  // Reached for letters, digits and other plain characters, which any rules but NONE decode.
  return true;
}

// The length of the UTF-8 sequence a lead byte announces, 0 when |c| cannot
// start one.
size_t Utf8SequenceLength(unsigned char c) {
  if (c >= 0xc2 && c <= 0xdf) {
    return 2;
  }
  if (c >= 0xe0 && c <= 0xef) {
    return 3;
  }
  if (c >= 0xf0 && c <= 0xf4) {
    return 4;
  }
  return 0;
}

}  // namespace

std::string EscapeQueryParamValue(std::string_view text, bool use_plus) {
  std::string out;
  out.reserve(text.size());
  for (char ch : text) {
    // A negative char would index before kHexUpper; as unsigned, 0xC3 splits into 12 and 3, giving
    // "C3".
    unsigned char c = static_cast<unsigned char>(ch);
    if (IsUnreservedQueryChar(ch)) {
      out.push_back(ch);
    } else if (ch == ' ' && use_plus) {
      out.push_back('+');
    } else {
      out.push_back('%');
      out.push_back(kHexUpper[c >> 4]);
      out.push_back(kHexUpper[c & 0xf]);
    }
  }
  return out;
}

std::string UnescapeURLComponent(std::string_view escaped_text,
                                 UnescapeRule::Type rules) {
  // Has to return early, since the loop decodes plain characters without looking for a NORMAL bit.
  if (rules == UnescapeRule::NONE) {
    return std::string(escaped_text);
  }
  std::string out;
  out.reserve(escaped_text.size());
  size_t i = 0;
  while (i < escaped_text.size()) {
    const char ch = escaped_text[i];
    // Only a '+' in the input is replaced; one decoded from "%2B" is appended further down and
    // stays a plus.
    if (ch == '+' && (rules & UnescapeRule::REPLACE_PLUS_WITH_SPACE)) {
      out.push_back(' ');
      ++i;
      continue;
    }
    int byte = EscapedByteAt(escaped_text, i);
    if (byte < 0) {
      out.push_back(ch);
      ++i;
      continue;
    }
    if (byte < 0x80) {
      if (MayUnescapeAscii(static_cast<unsigned char>(byte), rules)) {
        out.push_back(static_cast<char>(byte));
      } else {
        out.append(escaped_text.substr(i, 3));
      }
      i += 3;
      continue;
    }
    // A multi-byte character is decoded only when all of its bytes are
    // escapes in a row and together are valid UTF-8; otherwise its escapes
    // stay as they are.
    size_t length = Utf8SequenceLength(static_cast<unsigned char>(byte));
    // With length 0 the loop below adds nothing, and the length test after it keeps the escape.
    std::string sequence(1, static_cast<char>(byte));
    for (size_t k = 1; k < length; ++k) {
      int next = EscapedByteAt(escaped_text, i + 3 * k);
      if (next < 0) {
        break;
      }
      sequence.push_back(static_cast<char>(next));
    }
    if (length != 0 && sequence.size() == length && IsStringUTF8(sequence)) {
      out.append(sequence);
      i += 3 * length;
    } else {
      // Only the first escape is copied, so the next one is judged on its own: "%C3%41" fails as a
      // pair and ends as "%C3A".
      out.append(escaped_text.substr(i, 3));
      i += 3;
    }
  }
  return out;
}

std::string UnescapeBinaryURLComponent(std::string_view escaped_text,
                                       UnescapeRule::Type rules) {
  std::string out;
  out.reserve(escaped_text.size());
  size_t i = 0;
  while (i < escaped_text.size()) {
    const char ch = escaped_text[i];
    if (ch == '+' && (rules & UnescapeRule::REPLACE_PLUS_WITH_SPACE)) {
      out.push_back(' ');
      ++i;
      continue;
    }
    int byte = EscapedByteAt(escaped_text, i);
    if (byte < 0) {
      out.push_back(ch);
      ++i;
    } else {
      out.push_back(static_cast<char>(byte));
      i += 3;
    }
  }
  return out;
}

}  // namespace base
