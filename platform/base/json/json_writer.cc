/*
 * Serialises base::Value trees to JSON text. The public functions differ in how they hand back the
 * result: Write and WriteWithOptions fill the caller's string and return a bool, while WriteJson
 * and WriteJsonWithOptions go through ToJson and return an optional. Both ways make a short-lived
 * Writer, whose WriteRoot clears the string and starts the recursive Build overloads, which append
 * to it. A failure inside a container does not stop its siblings from being written, so the text
 * is usable only when the result is true.
 */
#include "base/json/json_writer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/json/string_escape.h"
#include "base/strings/string_number_conversions.h"

namespace base {

namespace {

constexpr char kPrettyPrintLineEnding[] = "\n";

// Holds the options and the output pointer for one write. The string belongs to the caller and
// must outlive the Writer.
class Writer {
 public:
  Writer(int options, size_t max_depth, std::string* json)
      : omit_binary_values_(options & JSONWriter::OPTIONS_OMIT_BINARY_VALUES),
        omit_double_type_preservation_(
            options & JSONWriter::OPTIONS_OMIT_DOUBLE_TYPE_PRESERVATION),
        pretty_print_(options & JSONWriter::OPTIONS_PRETTY_PRINT),
        max_depth_(std::min(max_depth, internal::kAbsoluteMaxDepth)),
        json_(json) {}

  // `Node` is a Value, Dict or List; overload resolution picks the matching Build.
  template <typename Node>
  bool WriteRoot(const Node& node) {
    json_->clear();
    const bool result = Build(node, 0);
    if (pretty_print_) {
      json_->append(kPrettyPrintLineEnding);
    }
    return result;
  }

 private:
  // Passes `depth` on unchanged, because a level is counted when a container writes its children
  // and not when a Value is unwrapped.
  bool Build(const Value& node, size_t depth) {
    switch (node.type()) {
      case Value::Type::NONE:
        json_->append("null");
        return true;
      case Value::Type::BOOLEAN:
        json_->append(node.GetBool() ? "true" : "false");
        return true;
      case Value::Type::INTEGER:
        json_->append(NumberToString(node.GetInt()));
        return true;
      case Value::Type::DOUBLE:
        return BuildDouble(node.GetDouble());
      case Value::Type::STRING:
        return EscapeJSONString(node.GetString(), /*put_in_quotes=*/true,
                                json_);
      case Value::Type::BINARY:
        // Fine only when told to leave binary values out.
        return omit_binary_values_;
      case Value::Type::DICT:
        return Build(node.GetDict(), depth);
      case Value::Type::LIST:
        return Build(node.GetList(), depth);
    }
    return false;
  }

  bool Build(const Value::Dict& dict, size_t depth) {
    // `depth` is the number of containers around this one. With a limit of 2, depths 0 and 1 are
    // written and depth 2 is refused before its brace is appended.
    if (depth >= max_depth_) {
      return false;
    }
    bool result = true;
    json_->push_back('{');
    if (pretty_print_) {
      json_->append(kPrettyPrintLineEnding);
    }
    bool first = true;
    for (const auto [key, value] : dict) {
      // Skipping comes before the comma and the key, so a left-out entry leaves no trace: {"a":1}
      // remains when a blob follows "a".
      if (omit_binary_values_ && value.is_blob()) {
        continue;
      }
      if (!first) {
        json_->push_back(',');
        if (pretty_print_) {
          json_->append(kPrettyPrintLineEnding);
        }
      }
      if (pretty_print_) {
        Indent(depth + 1);
      }
      // `&=` does not short-circuit: an invalid key is remembered as a failure while its value and
      // the later entries are still written.
      result &= EscapeJSONString(key, /*put_in_quotes=*/true, json_);
      json_->push_back(':');
      if (pretty_print_) {
        json_->push_back(' ');
      }
      result &= Build(value, depth + 1);
      first = false;
    }
    if (pretty_print_) {
      // `first` is still true when the dictionary was empty or all its entries were skipped. The
      // line was already ended after the opening brace, so a second ending would leave a blank
      // line.
      if (!first) {
        json_->append(kPrettyPrintLineEnding);
      }
      Indent(depth);
    }
    json_->push_back('}');
    return result;
  }

  // Lists stay on one line in pretty output, with spaces where dictionaries break the line. An
  // empty list gets both the opening and the closing space, so it comes out as "[  ]".
  bool Build(const Value::List& list, size_t depth) {
    if (depth >= max_depth_) {
      return false;
    }
    bool result = true;
    json_->push_back('[');
    if (pretty_print_) {
      json_->push_back(' ');
    }
    bool first = true;
    for (const Value& value : list) {
      if (omit_binary_values_ && value.is_blob()) {
        continue;
      }
      if (!first) {
        json_->push_back(',');
        if (pretty_print_) {
          json_->push_back(' ');
        }
      }
      // A dictionary inside the list still receives depth + 1, so its own lines are indented by
      // its true nesting level.
      result &= Build(value, depth + 1);
      first = false;
    }
    if (pretty_print_) {
      json_->push_back(' ');
    }
    json_->push_back(']');
    return result;
  }

  bool BuildDouble(double value) {
    if (!std::isfinite(value)) {
      // JSON has no way to say it; a null keeps the output well-formed.
      json_->append("null");
      return false;
    }
    // Whole doubles that fit in int64_t are written as integers, 3.0 as "3". The upper bound is
    // strict because the largest int64_t rounds up to 2^63 as a double, and casting that back
    // would overflow. The lower bound, -2^63, is exact and may be included.
    if (omit_double_type_preservation_ && value == std::trunc(value) &&
        value >= static_cast<double>(std::numeric_limits<int64_t>::min()) &&
        value < static_cast<double>(std::numeric_limits<int64_t>::max())) {
      json_->append(NumberToString(static_cast<int64_t>(value)));
      return true;
    }
    std::string real = NumberToString(value);
    // Keeps it a double when read back.
    if (real.find_first_of(".eE") == std::string::npos) {
      // Digits alone, such as "3", become "3.0". "1e+300" is left as it is, since a fraction after
      // the exponent would not be valid JSON.
      real.append(".0");
    }
    json_->append(real);
    return true;
  }

  void Indent(size_t depth) { json_->append(depth * 3, ' '); }

  const bool omit_binary_values_;
  const bool omit_double_type_preservation_;
  const bool pretty_print_;
  const size_t max_depth_;
  std::string* const json_;
};

// Writes into a local string, so the incomplete text of a failed write is dropped and the caller
// sees just an empty optional.
template <typename Node>
std::optional<std::string> ToJson(const Node& node,
                                  int options,
                                  size_t max_depth) {
  std::string json;
  if (!Writer(options, max_depth, &json).WriteRoot(node)) {
    return std::nullopt;
  }
  return json;
}

}  // namespace

// static
bool JSONWriter::Write(const Value& node, std::string* json, size_t max_depth) {
  // With no options set, the output is compact, whole doubles keep their ".0" and binary values
  // make the write fail.
  return WriteWithOptions(node, 0, json, max_depth);
}
// static
bool JSONWriter::Write(const Value::Dict& node,
                       std::string* json,
                       size_t max_depth) {
  return WriteWithOptions(node, 0, json, max_depth);
}
// static
bool JSONWriter::Write(const Value::List& node,
                       std::string* json,
                       size_t max_depth) {
  return WriteWithOptions(node, 0, json, max_depth);
}

// static
bool JSONWriter::WriteWithOptions(const Value& node,
                                  int options,
                                  std::string* json,
                                  size_t max_depth) {
  // `json` is cleared first and is changed even when this returns false, so callers must not rely
  // on its old content after a failure.
  return Writer(options, max_depth, json).WriteRoot(node);
}
// static
bool JSONWriter::WriteWithOptions(const Value::Dict& node,
                                  int options,
                                  std::string* json,
                                  size_t max_depth) {
  return Writer(options, max_depth, json).WriteRoot(node);
}
// static
bool JSONWriter::WriteWithOptions(const Value::List& node,
                                  int options,
                                  std::string* json,
                                  size_t max_depth) {
  return Writer(options, max_depth, json).WriteRoot(node);
}

std::optional<std::string> WriteJson(const Value& node, size_t max_depth) {
  return ToJson(node, 0, max_depth);
}
std::optional<std::string> WriteJson(const Value::Dict& node,
                                     size_t max_depth) {
  return ToJson(node, 0, max_depth);
}
std::optional<std::string> WriteJson(const Value::List& node,
                                     size_t max_depth) {
  return ToJson(node, 0, max_depth);
}
std::optional<std::string> WriteJsonWithOptions(const Value& node,
                                                int options,
                                                size_t max_depth) {
  return ToJson(node, options, max_depth);
}
std::optional<std::string> WriteJsonWithOptions(const Value::Dict& node,
                                                int options,
                                                size_t max_depth) {
  return ToJson(node, options, max_depth);
}
std::optional<std::string> WriteJsonWithOptions(const Value::List& node,
                                                int options,
                                                size_t max_depth) {
  return ToJson(node, options, max_depth);
}

}  // namespace base
