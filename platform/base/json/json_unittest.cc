/*
 * Checks JSONReader and JSONWriter separately and then against each other. The reader tests cover
 * value types, the switch from int to double, error messages with exact positions, and the nesting
 * limit. The writer tests compare exact output text, escaping and refusals. The round trip writes
 * a dictionary in compact and pretty form and expects the reader to give back an equal one.
 */
#include <cmath>
#include <limits>
#include <string>

#include "base/json/json_reader.h"
#include "base/json/json_writer.h"
#include "base/json/string_escape.h"
#include "gtest/gtest.h"

namespace base {
namespace {

// Wraps the scalar 1 in `depth` containers: Nested("[", "]", 2) gives "[[1]]". The scalar itself
// adds no level.
std::string Nested(const char* open, const char* close, size_t depth) {
  std::string json;
  for (size_t i = 0; i < depth; ++i) {
    json += open;
  }
  json += "1";
  for (size_t i = 0; i < depth; ++i) {
    json += close;
  }
  return json;
}

TEST(JSONReaderTest, ReadsEveryType) {
  std::optional<Value> value = JSONReader::Read(
      R"({"connected": true, "user": null, "count": -3, "ratio": 0.5, "exp": 1e3,
          "name": "caf\u00e9 \ud83d\ude00", "list": [1, "a", {}], "nested": {"k": []}})");
  ASSERT_TRUE(value);
  const Value::Dict& dict = value->GetDict();
  EXPECT_EQ(dict.FindBool("connected"), true);
  EXPECT_TRUE(dict.Find("user")->is_none());
  EXPECT_EQ(dict.FindInt("count"), -3);
  EXPECT_EQ(dict.Find("ratio")->GetDouble(), 0.5);
  // 1e3 is a whole number, but the exponent makes the parser report a floating-point value, so it
  // does not become an int.
  EXPECT_TRUE(dict.Find("exp")->is_double());
  EXPECT_EQ(*dict.FindString("name"), "caf\xc3\xa9 \xf0\x9f\x98\x80");
  EXPECT_EQ(dict.FindList("list")->size(), 3u);
  EXPECT_TRUE(dict.FindDictByDottedPath("nested")->FindList("k")->empty());

  // A scalar is accepted as the root, and whitespace around it is ignored.
  EXPECT_EQ(JSONReader::Read("  42 "), Value(42));
  EXPECT_EQ(JSONReader::Read("\"s\""), Value("s"));
  EXPECT_EQ(JSONReader::Read(R"({"a":1,"a":2})")->GetDict().FindInt("a"),
            2);  // Last one wins.
  EXPECT_EQ(JSONReader::Read("\xef\xbb\xbf[]"),
            Value(Value::List()));  // A BOM is skipped.
}

TEST(JSONReaderTest, IntegersBeyondThirtyTwoBitsBecomeDoubles) {
  // The first four cases sit on both sides of the int limits. 9007199254740993 is 2^53 + 1, which
  // a double cannot hold, so the even neighbour is expected.
  struct {
    const char* json;
    Value expected;
  } cases[] = {
      {"2147483647", Value(2147483647)},
      {"-2147483648", Value(std::numeric_limits<int>::min())},
      {"2147483648", Value(2147483648.0)},
      {"-2147483649", Value(-2147483649.0)},
      {"9007199254740993", Value(9007199254740992.0)},
      {"18446744073709551615", Value(18446744073709551615.0)},
      {"1.0", Value(1.0)},
      {"-0.0", Value(-0.0)},
  };
  for (const auto& c : cases) {
    std::optional<Value> value = JSONReader::Read(c.json);
    ASSERT_TRUE(value) << c.json;
    EXPECT_EQ(*value, c.expected) << c.json;
  }
}

TEST(JSONReaderTest, InvalidInputIsRefusedWithPosition) {
  // `json` is a std::string because some cases contain a NUL; those pass an explicit length, since
  // a plain literal would be cut there. Columns count bytes from 1 and point at the last character
  // read: in {"a": tru} the parser wants an "e" and meets the brace at column 10.
  struct {
    std::string json;
    const char* message;
    int line;
    int column;
  } cases[] = {
      {"", JSONReader::kUnexpectedToken, 1, 1},
      {"{\"a\": tru}", JSONReader::kSyntaxError, 1, 10},
      {"[1,]", JSONReader::kUnexpectedToken, 1, 4},
      {"[1,", JSONReader::kUnexpectedToken, 1, 4},  // At the end.
      {"{\"a\":1}\n  x", JSONReader::kUnexpectedDataAfterRoot, 2, 3},
      {"[1]\n[2]", JSONReader::kUnexpectedDataAfterRoot, 2, 1},
      {"{\n\"a\": 1,\n\"b\": \"\xff\"}", JSONReader::kUnsupportedEncoding, 3,
       7},
      {"\"\xc0\xaf\"", JSONReader::kUnsupportedEncoding, 1, 2},
      {"\"\\ud800\"", JSONReader::kInvalidEscape, 1, 8},
      {"\"\\q\"", JSONReader::kInvalidEscape, 1, 3},
      {"[1e400]", JSONReader::kUnrepresentableNumber, 1, 6},
      {"{a: 1}", JSONReader::kSyntaxError, 1, 2},
      {"// comment\n1", JSONReader::kSyntaxError, 1, 1},
      {"[\"tab\there\"]", JSONReader::kSyntaxError, 1, 6},
      {std::string("[1]\0", 4), JSONReader::kUnexpectedDataAfterRoot, 1, 4},
      {std::string("[1]\0garbage", 11), JSONReader::kUnexpectedDataAfterRoot, 1,
       4},
      {std::string("[\"a\0\"]", 6), JSONReader::kSyntaxError, 1, 4},
  };
  for (const auto& c : cases) {
    JSONReader::Result result = JSONReader::ReadAndReturnValueWithError(c.json);
    // Must be an ASSERT: error() is checked and may only be called on a result without a value.
    ASSERT_FALSE(result.has_value()) << c.json;
    EXPECT_EQ(result.error().message, c.message) << c.json;
    EXPECT_EQ(result.error().line, c.line) << c.json;
    EXPECT_EQ(result.error().column, c.column) << c.json;
    EXPECT_FALSE(JSONReader::Read(c.json)) << c.json;
  }
  EXPECT_EQ(JSONReader::ReadAndReturnValueWithError("[1,]").error().ToString(),
            "Line: 1, column: 4, Unexpected token.");
}

TEST(JSONReaderTest, DepthLimitCountsContainers) {
  // The object opener is five characters long, so the two pairs also show that the reported column
  // counts characters and not levels: 101 for arrays, 501 for objects.
  for (const auto& [open, close] :
       {std::pair{"[", "]"}, std::pair{"{\"k\":", "}"}}) {
    EXPECT_TRUE(JSONReader::Read(Nested(open, close, 100))) << open;
    JSONReader::Result too_deep =
        JSONReader::ReadAndReturnValueWithError(Nested(open, close, 101));
    ASSERT_FALSE(too_deep.has_value()) << open;
    EXPECT_EQ(too_deep.error().message, JSONReader::kTooMuchNesting);
    // At the opener that goes one level too deep.
    EXPECT_EQ(too_deep.error().column,
              static_cast<int>(100 * std::string(open).size() + 1));
    // An explicit limit is inclusive: three levels pass with a limit of 3 and four do not.
    EXPECT_TRUE(JSONReader::Read(Nested(open, close, 3), JSON_PARSE_RFC, 3));
    EXPECT_FALSE(
        JSONReader::Read(Nested(open, close, 4), JSON_PARSE_RFC, 4 - 1));
  }
  // Very deep input is refused, not a crash; the limit cannot be raised past
  // the absolute one.
  EXPECT_FALSE(JSONReader::Read(Nested("[", "]", 1000000)));
  // 201 levels is one more than kAbsoluteMaxDepth, so the request for 100000 has no effect.
  EXPECT_FALSE(JSONReader::Read(Nested("[", "]", 201), JSON_PARSE_RFC, 100000));
}

TEST(JSONReaderTest, ReadDictAndReadListCheckTheRoot) {
  EXPECT_EQ(JSONReader::ReadDict(R"({"a": 1})"), Value::Dict().Set("a", 1));
  EXPECT_FALSE(JSONReader::ReadDict("[1]"));
  // Malformed text and a root of the wrong type look the same to the caller: both give an empty
  // optional.
  EXPECT_FALSE(JSONReader::ReadDict("{"));
  EXPECT_EQ(JSONReader::ReadList("[1]"), Value::List().Append(1));
  EXPECT_FALSE(JSONReader::ReadList("{}"));
}

TEST(JSONWriterTest, CompactAndPrettyOutput) {
  // The keys are set out of order on purpose of the comparison below, which expects them sorted.
  const Value::Dict dict =
      Value::Dict()
          .Set("b", Value::List().Append(1).Append(2.0).Append(Value()))
          .Set("a", "x")
          .Set("c", Value::Dict().Set("d", false))
          .Set("e", Value::Dict());
  std::string json;
  ASSERT_TRUE(JSONWriter::Write(dict, &json));
  EXPECT_EQ(json, R"({"a":"x","b":[1,2.0,null],"c":{"d":false},"e":{}})");
  // Reuses the filled string, which also shows that a write replaces earlier content.
  ASSERT_TRUE(JSONWriter::WriteWithOptions(
      dict, JSONWriter::OPTIONS_PRETTY_PRINT, &json));
  // Pretty output indents by three spaces a level, keeps lists on one line, breaks the line inside
  // an empty dictionary and ends with a newline.
  EXPECT_EQ(json,
            "{\n"
            "   \"a\": \"x\",\n"
            "   \"b\": [ 1, 2.0, null ],\n"
            "   \"c\": {\n"
            "      \"d\": false\n"
            "   },\n"
            "   \"e\": {\n"
            "   }\n"
            "}\n");
  EXPECT_EQ(WriteJson(Value(1.5)), "1.5");
  EXPECT_EQ(WriteJson(Value(3.0)), "3.0");
  EXPECT_EQ(WriteJson(Value(1e300)), "1e+300");
  EXPECT_EQ(WriteJsonWithOptions(
                Value(3.0), JSONWriter::OPTIONS_OMIT_DOUBLE_TYPE_PRESERVATION),
            "3");
  EXPECT_EQ(WriteJson(Value::List()), "[]");
}

TEST(JSONWriterTest, EscapesStrings) {
  EXPECT_EQ(
      WriteJson(Value("q\" b\\ \n\t\x01 </script> \xe2\x80\xa8 caf\xc3\xa9")),
      "\"q\\\" b\\\\ \\n\\t\\u0001 \\u003C/script> \\u2028 caf\xc3\xa9\"");
  std::string escaped;
  // An invalid byte makes the call return false, yet the output is still filled, with U+FFFD (ef
  // bf bd) in place of the byte.
  EXPECT_FALSE(EscapeJSONString("bad\xff", false, &escaped));
  EXPECT_EQ(escaped, "bad\xef\xbf\xbd");
  EXPECT_EQ(GetQuotedJSONString("a"), "\"a\"");
}

TEST(JSONWriterTest, RefusesWhatJsonCannotHold) {
  std::string json;
  EXPECT_FALSE(JSONWriter::Write(Value(Value::BlobStorage{1}), &json));
  EXPECT_FALSE(WriteJson(Value(std::numeric_limits<double>::infinity())));
  EXPECT_FALSE(WriteJson(Value(std::nan(""))));
  EXPECT_FALSE(WriteJson(Value("bad\xff")));
  EXPECT_FALSE(WriteJson(Value::Dict().Set("bad\xff", 1)));
  // Binary values may be left out instead.
  EXPECT_EQ(WriteJsonWithOptions(
                Value::Dict().Set("a", 1).Set("blob", Value::BlobStorage{1}),
                JSONWriter::OPTIONS_OMIT_BINARY_VALUES),
            R"({"a":1})");

  Value deep(1);
  // Wraps the scalar in 201 lists from the inside out, one more than the absolute limit allows.
  for (int i = 0; i < 201; ++i) {
    deep = Value(Value::List().Append(std::move(deep)));
  }
  EXPECT_FALSE(WriteJson(deep));
  // Two nested lists need a limit of 2, even though the inner one is empty.
  EXPECT_FALSE(WriteJson(Value(Value::List().Append(Value::List())), 1));
  EXPECT_TRUE(WriteJson(Value(Value::List().Append(Value::List())), 2));
}

TEST(JSONTest, RoundTrip) {
  const Value::Dict original =
      Value::Dict()
          .Set("connected", true)
          .Set("version", "148.0.7778.0")
          .Set("big", 4294967296.0)
          .Set("negative", -1)
          .Set("fraction", 0.1)
          .Set("text", "line\nbreak \"quoted\" <tag> \xf0\x9f\x98\x80 \x7f")
          .Set("list", Value::List().Append(Value()).Append(
                           Value::Dict().Set("k", 1e-9)));
  // The cast gives both list elements the type int, which the braced list needs to deduce its
  // type.
  for (int options : {0, static_cast<int>(JSONWriter::OPTIONS_PRETTY_PRINT)}) {
    std::optional<std::string> json = WriteJsonWithOptions(original, options);
    ASSERT_TRUE(json);
    std::optional<Value::Dict> read = JSONReader::ReadDict(*json);
    ASSERT_TRUE(read) << *json;
    EXPECT_EQ(*read, original) << *json;
  }
}

}  // namespace
}  // namespace base
