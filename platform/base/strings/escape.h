// Mirrors the platform's base/strings/escape.h in the query-value escaping
// and URL-component unescaping the browser uses. Leaves out the path, form,
// HTML and external-handler escapers and the UTF-16 overloads.
#ifndef BASE_STRINGS_ESCAPE_H_
#define BASE_STRINGS_ESCAPE_H_

#include <cstdint>
#include <string>
#include <string_view>

namespace base {

// Escapes |text| for use as a query parameter's name or value: everything
// but ASCII letters, digits and "!'()*-._~" becomes %XX (upper-case hex, of
// the UTF-8 bytes). With |use_plus| a space becomes "+", else "%20".
std::string EscapeQueryParamValue(std::string_view text, bool use_plus);

class UnescapeRule {
 public:
  using Type = uint32_t;
  enum : Type {
    // Nothing is unescaped.
    NONE = 0,
    // Escapes of characters that mean nothing special in a URL are decoded.
    NORMAL = 1 << 0,
    // Also "%20" into a space.
    SPACES = 1 << 1,
    // Also "%2F" and "%5C" into '/' and '\'.
    PATH_SEPARATORS = 1 << 2,
    // Also the characters that delimit URL parts: "#$%&+,:;=?@[]".
    URL_SPECIAL_CHARS_EXCEPT_PATH_SEPARATORS = 1 << 3,
    // A literal '+' becomes a space (query strings).
    REPLACE_PLUS_WITH_SPACE = 1 << 4,
  };
};

// Decodes the %XX escapes of |escaped_text| that |rules| allows. Escapes of
// control characters and DEL are always kept, and escaped bytes from 0x80
// up are decoded only where they form valid UTF-8, so the result is as
// valid UTF-8 as the input. A '%' that is not followed by two hex digits is
// kept as it is.
std::string UnescapeURLComponent(std::string_view escaped_text,
                                 UnescapeRule::Type rules);

// Decodes every %XX escape into its byte, whatever it is; with
// REPLACE_PLUS_WITH_SPACE in |rules| also '+' into a space. For binary data
// carried in a URL; the result need not be text.
std::string UnescapeBinaryURLComponent(
    std::string_view escaped_text,
    UnescapeRule::Type rules = UnescapeRule::NORMAL);

}  // namespace base

#endif  // BASE_STRINGS_ESCAPE_H_
