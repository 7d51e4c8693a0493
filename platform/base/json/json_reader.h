// Mirrors the platform's base::JSONReader: parses RFC 8259 JSON into a
// base::Value. Integers that fit in 32 bits become INTEGER values and larger
// ones DOUBLE values, as in the platform; numbers out of the double range,
// invalid UTF-8, lone surrogate escapes, control characters in strings, data
// after the root and nesting deeper than `max_depth` (counting each object and
// array) are refused with a message and the 1-based line and column. Duplicate
// keys keep the last value. Only JSON_PARSE_RFC is provided: none of the
// platform's extensions (comments, trailing commas,
// "\x" escapes) are. ReadAndReturnValueWithError gives a small expected-like
// Result in place of base::expected. Built on nlohmann-json's event (SAX)
// parser, which does not recurse, so deep input cannot exhaust the stack.
#ifndef BASE_JSON_JSON_READER_H_
#define BASE_JSON_JSON_READER_H_

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "base/json/json_common.h"
#include "base/values.h"

namespace base {

enum JSONParserOptions {
  // Standard JSON and nothing more.
  JSON_PARSE_RFC = 0,
};

class JSONReader {
 public:
  static constexpr size_t kDefaultMaxDepth = 100;

  struct Error {
    std::string message;
    int line = 0;
    int column = 0;

    // "Line: 1, column: 5, Syntax error."
    std::string ToString() const;
  };

  // A parsed value, or the error that stopped parsing.
  class Result {
   public:
    explicit Result(Value value) : data_(std::move(value)) {}
    explicit Result(Error error) : data_(std::move(error)) {}

    bool has_value() const { return std::holds_alternative<Value>(data_); }
    explicit operator bool() const { return has_value(); }

    // Only with a value (checked).
    Value& value() &;
    const Value& value() const&;
    Value&& value() &&;
    Value& operator*() & { return value(); }
    const Value& operator*() const& { return value(); }
    Value* operator->() { return &value(); }
    const Value* operator->() const { return &value(); }

    // Only without a value (checked).
    const Error& error() const;

   private:
    std::variant<Value, Error> data_;
  };

  // The messages of the errors.
  static constexpr char kSyntaxError[] = "Syntax error.";
  static constexpr char kInvalidEscape[] = "Invalid escape sequence.";
  static constexpr char kUnexpectedToken[] = "Unexpected token.";
  static constexpr char kTooMuchNesting[] = "Too much nesting.";
  static constexpr char kUnexpectedDataAfterRoot[] =
      "Unexpected data after root element.";
  static constexpr char kUnsupportedEncoding[] =
      "Unsupported encoding. JSON must be UTF-8.";
  static constexpr char kUnrepresentableNumber[] =
      "Number cannot be represented.";

  JSONReader() = delete;

  static std::optional<Value> Read(std::string_view json,
                                   int options = JSON_PARSE_RFC,
                                   size_t max_depth = kDefaultMaxDepth);
  // Empty unless the root is an object.
  static std::optional<Value::Dict> ReadDict(
      std::string_view json,
      int options = JSON_PARSE_RFC,
      size_t max_depth = kDefaultMaxDepth);
  // Empty unless the root is an array.
  static std::optional<Value::List> ReadList(
      std::string_view json,
      int options = JSON_PARSE_RFC,
      size_t max_depth = kDefaultMaxDepth);
  static Result ReadAndReturnValueWithError(
      std::string_view json,
      int options = JSON_PARSE_RFC,
      size_t max_depth = kDefaultMaxDepth);
};

}  // namespace base

#endif  // BASE_JSON_JSON_READER_H_
