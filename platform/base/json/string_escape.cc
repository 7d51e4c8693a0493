#include "base/json/string_escape.h"

#include "base/strings/stringprintf.h"
#include "base/strings/utf_string_conversion_utils.h"

namespace base {

namespace {

// Appends the escape for `code_point` and returns true, or returns false when
// it needs none.
bool EscapeSpecialCodePoint(uint32_t code_point, std::string* dest) {
  switch (code_point) {
    case '\b':
      dest->append("\\b");
      return true;
    case '\f':
      dest->append("\\f");
      return true;
    case '\n':
      dest->append("\\n");
      return true;
    case '\r':
      dest->append("\\r");
      return true;
    case '\t':
      dest->append("\\t");
      return true;
    case '\\':
      dest->append("\\\\");
      return true;
    case '"':
      dest->append("\\\"");
      return true;
    // Keeps "</script>" from ending a script block the text is placed in.
    case '<':
      dest->append("\\u003C");
      return true;
    // Line terminators in JavaScript though not in JSON.
    case 0x2028:
      dest->append("\\u2028");
      return true;
    case 0x2029:
      dest->append("\\u2029");
      return true;
    default:
      if (code_point < 0x20 || code_point == 0x7F) {
        StringAppendF(dest, "\\u%04X", static_cast<unsigned>(code_point));
        return true;
      }
      return false;
  }
}

}  // namespace

bool EscapeJSONString(std::string_view str,
                      bool put_in_quotes,
                      std::string* dest) {
  if (put_in_quotes) {
    dest->push_back('"');
  }
  bool valid = true;
  for (size_t i = 0; i < str.size(); ++i) {
    uint32_t code_point;
    if (!ReadUnicodeCharacter(str.data(), str.size(), &i, &code_point)) {
      valid = false;
    }
    if (!EscapeSpecialCodePoint(code_point, dest)) {
      WriteUnicodeCharacter(code_point, dest);
    }
  }
  if (put_in_quotes) {
    dest->push_back('"');
  }
  return valid;
}

std::string GetQuotedJSONString(std::string_view str) {
  std::string dest;
  EscapeJSONString(str, /*put_in_quotes=*/true, &dest);
  return dest;
}

}  // namespace base
