// Mirrors the platform's base/strings/string_split.h for 8-bit strings:
// splitting at any of a set of separator characters, or at a separator string,
// with optional trimming of ASCII whitespace and dropping of empty pieces. An
// empty input gives no pieces. Leaves out the UTF-16 forms and the key-value
// pair splitting.
#ifndef BASE_STRINGS_STRING_SPLIT_H_
#define BASE_STRINGS_STRING_SPLIT_H_

#include <string>
#include <string_view>
#include <vector>

namespace base {

enum WhitespaceHandling {
  KEEP_WHITESPACE,
  TRIM_WHITESPACE,
};

enum SplitResult {
  // Every piece, empty ones too: "a,,b" gives "a", "", "b".
  SPLIT_WANT_ALL,
  // Only non-empty pieces (judged after trimming).
  SPLIT_WANT_NONEMPTY,
};

// Splits at each character of `separators`.
std::vector<std::string> SplitString(std::string_view input,
                                     std::string_view separators,
                                     WhitespaceHandling whitespace,
                                     SplitResult result_type);
std::vector<std::string_view> SplitStringPiece(std::string_view input,
                                               std::string_view separators,
                                               WhitespaceHandling whitespace,
                                               SplitResult result_type);

// Splits at each occurrence of the whole `delimiter`.
std::vector<std::string> SplitStringUsingSubstr(std::string_view input,
                                                std::string_view delimiter,
                                                WhitespaceHandling whitespace,
                                                SplitResult result_type);

}  // namespace base

#endif  // BASE_STRINGS_STRING_SPLIT_H_
