/*
 * Turns JSON text into a base::Value tree by letting nlohmann's event parser drive a ValueBuilder.
 * ReadAndReturnValueWithError does the work: it cuts the text at a NUL, runs the parser over
 * TrackingIterators and returns either the built root or an error with its position. That position
 * comes from the parser when the parser found the error, and from the furthest character read when
 * a ValueBuilder handler stopped the parse. Read drops the error details, and ReadDict and
 * ReadList also check the type of the root.
 */
#include "base/json/json_reader.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/check.h"
#include "base/strings/stringprintf.h"

namespace base {

namespace {

using Json = nlohmann::json;

// Walks the input for the parser and remembers how far it has read, so that
// errors found while building values can say where they are.
class TrackingIterator {
 public:
  using iterator_category = std::input_iterator_tag;
  using value_type = char;
  using difference_type = std::ptrdiff_t;
  using pointer = const char*;
  using reference = const char&;

  // `furthest` is shared by all copies of the iterator and must outlive them, because the parser
  // takes its iterators by value and the caller reads the mark afterwards.
  TrackingIterator(const char* position, const char** furthest)
      : position_(position), furthest_(furthest) {}

  reference operator*() const { return *position_; }
  TrackingIterator& operator++() {
    // The maximum keeps the mark from moving back when an older copy is advanced.
    ++position_;
    *furthest_ = std::max(*furthest_, position_);
    return *this;
  }
  TrackingIterator operator++(int) {
    TrackingIterator old = *this;
    ++*this;
    return old;
  }
  bool operator==(const TrackingIterator& other) const {
    return position_ == other.position_;
  }
  bool operator!=(const TrackingIterator& other) const {
    return position_ != other.position_;
  }

 private:
  const char* position_;
  const char** furthest_;
};

// Builds the Value tree from the parser's events.
class ValueBuilder {
 public:
  explicit ValueBuilder(size_t max_depth) : max_depth_(max_depth) {}

  // nlohmann::json SAX interface:
  bool null() { return Add(Value()); }
  bool boolean(bool value) { return Add(Value(value)); }
  bool number_integer(Json::number_integer_t value) {
    // The range is tested before the cast, so the narrowing to int cannot change the value:
    // -2147483648 stays an integer and -2147483649 becomes a double.
    if (value >= std::numeric_limits<int>::min() &&
        value <= std::numeric_limits<int>::max()) {
      return Add(Value(static_cast<int>(value)));
    }
    return Add(Value(static_cast<double>(value)));
  }
  bool number_unsigned(Json::number_unsigned_t value) {
    if (value <=
        static_cast<Json::number_unsigned_t>(std::numeric_limits<int>::max())) {
      return Add(Value(static_cast<int>(value)));
    }
    // A double holds 53 significant bits, so larger integers may be rounded: 9007199254740993
    // becomes 9007199254740992.0.
    return Add(Value(static_cast<double>(value)));
  }
  bool number_float(Json::number_float_t value, const Json::string_t&) {
    if (!std::isfinite(value)) {
      return Fail(JSONReader::kUnrepresentableNumber);
    }
    return Add(Value(value));
  }
  bool string(Json::string_t& value) { return Add(Value(std::move(value))); }
  bool binary(Json::binary_t&) { return Fail(JSONReader::kSyntaxError); }
  bool start_object(std::size_t) { return Open(Value::Type::DICT); }
  // The key waits in the frame of its object until Add() stores the value. A nested container gets
  // a frame of its own, so the outer key is still there when that container closes.
  bool key(Json::string_t& key) {
    stack_.back().key = std::move(key);
    return true;
  }
  bool end_object() { return Close(); }
  bool start_array(std::size_t) { return Open(Value::Type::LIST); }
  bool end_array() { return Close(); }
  bool parse_error(std::size_t position,
                   const std::string& /*last_token*/,
                   const nlohmann::detail::exception& ex) {
    parser_error_position_ = position;
    error_message_ = MessageFor(ex.what());
    return false;
  }

  // Call once, after a successful parse: moving from the optional leaves it engaged with a
  // moved-from Value.
  std::optional<Value> TakeRoot() { return std::move(root_); }
  const char* error_message() const { return error_message_; }
  // Set only for errors reported by the parser itself.
  std::optional<size_t> parser_error_position() const {
    return parser_error_position_;
  }

 private:
  struct Frame {
    Value container;
    std::string key;
  };

  // Sorts the parser's message text into the reader's own messages by looking for known phrases.
  // The order of the tests matters, and text that matches none of them becomes kSyntaxError.
  static const char* MessageFor(std::string_view what) {
    if (what.find("number overflow") != std::string_view::npos) {
      return JSONReader::kUnrepresentableNumber;
    }
    if (what.find("ill-formed UTF-8") != std::string_view::npos) {
      return JSONReader::kUnsupportedEncoding;
    }
    if (what.find("surrogate") != std::string_view::npos ||
        what.find("after backslash") != std::string_view::npos ||
        what.find("'\\u' must be followed") != std::string_view::npos) {
      return JSONReader::kInvalidEscape;
    }
    // "unexpected end of input" contains "expected end of input", so the second search is needed
    // to keep truncated input such as "[1," out of this case; it goes on to kUnexpectedToken.
    if (what.find("expected end of input") != std::string_view::npos &&
        what.find("unexpected end of input") == std::string_view::npos) {
      return JSONReader::kUnexpectedDataAfterRoot;
    }
    if (what.find("unexpected") != std::string_view::npos) {
      return JSONReader::kUnexpectedToken;
    }
    return JSONReader::kSyntaxError;
  }

  // Returning false from a handler makes the parser stop without calling parse_error(), so
  // parser_error_position_ stays empty and the caller falls back to the furthest character read.
  bool Fail(const char* message) {
    error_message_ = message;
    return false;
  }

  bool Open(Value::Type type) {
    // The stack size is the number of containers already open. With a limit of 3, openers see
    // sizes 0, 1 and 2 and pass, and the fourth sees 3 and fails. A scalar root passes even with a
    // limit of 0.
    if (stack_.size() >= max_depth_) {
      return Fail(JSONReader::kTooMuchNesting);
    }
    stack_.push_back({Value(type), std::string()});
    return true;
  }

  bool Close() {
    // The finished container must leave the stack before Add() runs, because Add() attaches to the
    // top frame, which has to be the parent by then.
    Value container = std::move(stack_.back().container);
    stack_.pop_back();
    return Add(std::move(container));
  }

  bool Add(Value value) {
    // With no container open, the value is the root itself: a scalar document or the outermost
    // container just closed.
    if (stack_.empty()) {
      root_ = std::move(value);
      return true;
    }
    Frame& top = stack_.back();
    if (Value::Dict* dict = top.container.GetIfDict()) {
      dict->Set(top.key, std::move(value));
    } else {
      top.container.GetList().Append(std::move(value));
    }
    return true;
  }

  const size_t max_depth_;
  // The open containers, outermost first. Each is owned here until it closes and moves into its
  // parent.
  std::vector<Frame> stack_;
  std::optional<Value> root_;
  // Starts as a syntax error so that a parse ended by an exception still has a message to report.
  const char* error_message_ = JSONReader::kSyntaxError;
  std::optional<size_t> parser_error_position_;
};

// The 1-based line and column of the byte at `offset`.
void LineAndColumn(std::string_view json,
                   size_t offset,
                   int* line,
                   int* column) {
  offset = std::min(offset, json.size());
  const std::string_view before = json.substr(0, offset);
  *line = 1 + static_cast<int>(std::count(before.begin(), before.end(), '\n'));
  const size_t line_start = before.rfind('\n');
  *column = static_cast<int>(offset - (line_start == std::string_view::npos
                                           ? 0
                                           : line_start + 1)) +
            1;
}

}  // namespace

std::string JSONReader::Error::ToString() const {
  return StringPrintf("Line: %d, column: %d, %s", line, column,
                      message.c_str());
}

Value& JSONReader::Result::value() & {
  CHECK(has_value()) << "no value: " << std::get<Error>(data_).ToString();
  return std::get<Value>(data_);
}

const Value& JSONReader::Result::value() const& {
  CHECK(has_value()) << "no value: " << std::get<Error>(data_).ToString();
  return std::get<Value>(data_);
}

// Returns a reference into this Result without moving anything yet, so the caller must move from
// it while the Result is alive.
Value&& JSONReader::Result::value() && {
  CHECK(has_value()) << "no value: " << std::get<Error>(data_).ToString();
  return std::move(std::get<Value>(data_));
}

const JSONReader::Error& JSONReader::Result::error() const {
  CHECK(!has_value()) << "the result holds a value";
  return std::get<Error>(data_);
}

// static
std::optional<Value> JSONReader::Read(std::string_view json,
                                      int options,
                                      size_t max_depth) {
  Result result = ReadAndReturnValueWithError(json, options, max_depth);
  if (!result.has_value()) {
    return std::nullopt;
  }
  return std::move(result).value();
}

// static
std::optional<Value::Dict> JSONReader::ReadDict(std::string_view json,
                                                int options,
                                                size_t max_depth) {
  std::optional<Value> value = Read(json, options, max_depth);
  if (!value || !value->is_dict()) {
    return std::nullopt;
  }
  return std::move(*value).TakeDict();
}

// static
std::optional<Value::List> JSONReader::ReadList(std::string_view json,
                                                int options,
                                                size_t max_depth) {
  std::optional<Value> value = Read(json, options, max_depth);
  if (!value || !value->is_list()) {
    return std::nullopt;
  }
  return std::move(*value).TakeList();
}

// static
JSONReader::Result JSONReader::ReadAndReturnValueWithError(
    std::string_view json,
    int /*options*/,
    size_t max_depth) {
  // The parser takes a NUL for the end of the input; JSON never holds one
  // unescaped, so the text stops there and anything after it is refused below.
  const size_t nul = json.find('\0');
  // Without a NUL, `nul` is npos and substr() keeps the whole input.
  const std::string_view text = json.substr(0, nul);
  ValueBuilder builder(std::min(max_depth, internal::kAbsoluteMaxDepth));
  const char* furthest = text.data();
  bool parsed = false;
  try {
    // Strict mode makes the parser refuse anything but whitespace after the root.
    parsed =
        Json::sax_parse(TrackingIterator(text.data(), &furthest),
                        TrackingIterator(text.data() + text.size(), &furthest),
                        &builder, Json::input_format_t::json, /*strict=*/true,
                        /*ignore_comments=*/false);
  } catch (const std::exception&) {
    parsed = false;
  }
  Error error;
  if (parsed) {
    std::optional<Value> root = builder.TakeRoot();
    if (root && nul == std::string_view::npos) {
      return Result(std::move(*root));
    }
    // The text before the NUL was a complete document, so the error is placed at the NUL: index 3
    // in "[1]\0", column 4.
    if (root) {
      error.message = kUnexpectedDataAfterRoot;
      LineAndColumn(json, nul, &error.line, &error.column);
      return Result(std::move(error));
    }
  }
  // The parser counts the characters it has read; the error is at the last of
  // them.
  size_t consumed = builder.parser_error_position().value_or(
      static_cast<size_t>(furthest - json.data()));
  // Turns a count into an index. "[1,]" fails after 4 characters, so the offset is 3 and the
  // column 4. The parser also counts its read at the end of the input, so "[1," gives column 4 as
  // well, one past its last character.
  const size_t offset = consumed > 0 ? consumed - 1 : 0;
  error.message = builder.error_message();
  LineAndColumn(json, offset, &error.line, &error.column);
  return Result(std::move(error));
}

}  // namespace base
