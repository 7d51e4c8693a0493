// Mirrors the platform's base/json/string_escape.h: escaping UTF-8 text for a
// JSON string. Besides what JSON requires, '<' and U+2028/U+2029 are escaped so
// the text is safe inside a page's script. Leaves out the UTF-16 forms and
// EscapeBytesAsInvalidJSONString.
#ifndef BASE_JSON_STRING_ESCAPE_H_
#define BASE_JSON_STRING_ESCAPE_H_

#include <string>
#include <string_view>

namespace base {

// Appends the escaped text (in quotes if asked) to `*dest`. Returns false when
// `str` is not valid UTF-8; each bad sequence is then written as U+FFFD.
bool EscapeJSONString(std::string_view str,
                      bool put_in_quotes,
                      std::string* dest);

// The escaped text in quotes.
std::string GetQuotedJSONString(std::string_view str);

}  // namespace base

#endif  // BASE_JSON_STRING_ESCAPE_H_
