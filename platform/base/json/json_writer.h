// Mirrors the platform's base::JSONWriter and base::WriteJson: serialises a
// Value, Dict or List as compact JSON (or pretty-printed with three-space
// indents). Doubles keep a ".0" when they look like integers, so they read back
// as doubles; strings are escaped as the platform escapes them ('<', U+2028 and
// U+2029 too, so the output is safe inside a page's script). Writing fails
// (false, or an empty optional) for binary values unless they are to be
// omitted, for infinities and NaN, for strings that are not valid UTF-8
// (written with U+FFFD) and for nesting deeper than `max_depth`. Leaves out
// ValueView.
#ifndef BASE_JSON_JSON_WRITER_H_
#define BASE_JSON_JSON_WRITER_H_

#include <cstddef>
#include <optional>
#include <string>

#include "base/json/json_common.h"
#include "base/values.h"

namespace base {

class JSONWriter {
 public:
  enum Options {
    // Binary values are skipped instead of failing the write.
    OPTIONS_OMIT_BINARY_VALUES = 1 << 0,
    // Doubles with an integral value within the int64 range are written as
    // integers.
    OPTIONS_OMIT_DOUBLE_TYPE_PRESERVATION = 1 << 1,
    // Line breaks and indentation for people to read; a line break at the end.
    OPTIONS_PRETTY_PRINT = 1 << 2,
  };

  JSONWriter() = delete;

  static bool Write(const Value& node,
                    std::string* json,
                    size_t max_depth = internal::kAbsoluteMaxDepth);
  static bool Write(const Value::Dict& node,
                    std::string* json,
                    size_t max_depth = internal::kAbsoluteMaxDepth);
  static bool Write(const Value::List& node,
                    std::string* json,
                    size_t max_depth = internal::kAbsoluteMaxDepth);

  static bool WriteWithOptions(const Value& node,
                               int options,
                               std::string* json,
                               size_t max_depth = internal::kAbsoluteMaxDepth);
  static bool WriteWithOptions(const Value::Dict& node,
                               int options,
                               std::string* json,
                               size_t max_depth = internal::kAbsoluteMaxDepth);
  static bool WriteWithOptions(const Value::List& node,
                               int options,
                               std::string* json,
                               size_t max_depth = internal::kAbsoluteMaxDepth);
};

std::optional<std::string> WriteJson(
    const Value& node,
    size_t max_depth = internal::kAbsoluteMaxDepth);
std::optional<std::string> WriteJson(
    const Value::Dict& node,
    size_t max_depth = internal::kAbsoluteMaxDepth);
std::optional<std::string> WriteJson(
    const Value::List& node,
    size_t max_depth = internal::kAbsoluteMaxDepth);
std::optional<std::string> WriteJsonWithOptions(
    const Value& node,
    int options,
    size_t max_depth = internal::kAbsoluteMaxDepth);
std::optional<std::string> WriteJsonWithOptions(
    const Value::Dict& node,
    int options,
    size_t max_depth = internal::kAbsoluteMaxDepth);
std::optional<std::string> WriteJsonWithOptions(
    const Value::List& node,
    int options,
    size_t max_depth = internal::kAbsoluteMaxDepth);

}  // namespace base

#endif  // BASE_JSON_JSON_WRITER_H_
