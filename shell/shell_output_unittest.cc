/*
 * Checks the exact text that ShellOutput builds, in JSON and in human form, through the two Format
 * methods. These return strings and write nothing, so the stdout given to the constructor stays
 * unused. JSON lines are checked twice, by their leading characters for the order of keys and by
 * parsing them back for their content.
 */
#include "shell/shell_output.h"

#include <string>

#include "base/json/json_reader.h"
#include "base/values.h"
#include "gtest/gtest.h"

namespace zelk::shell {
namespace {

TEST(ShellOutputTest, JsonLinesAreOneObjectEachWithTheirKindFirst) {
  const ShellOutput output(/*json=*/true, stdout);
  base::Value::Dict fields;
  // The newline and the quotes must come out escaped, or the object would spread over two lines or
  // fail to parse.
  fields.Set("text", "two\nlines \"quoted\"");
  fields.Set("ok", false);  // A field may not override the result's own.
  fields.Set("data", base::Value::Dict().Set("connected", true));

  const std::string result = output.FormatResult("config", true, fields);
  EXPECT_EQ(result.find('\n'), std::string::npos);
  // "data" follows the head directly because the remaining fields are sorted and the conflicting
  // "ok" is gone; the true here is the argument's, not the field's false.
  EXPECT_TRUE(result.starts_with(R"({"command":"config","ok":true,"data":)"))
      << result;
  std::optional<base::Value::Dict> parsed = base::JSONReader::ReadDict(result);
  // Stops the test on a failed parse, since the lines below dereference the result.
  ASSERT_TRUE(parsed) << result;
  EXPECT_EQ(*parsed->FindString("command"), "config");
  EXPECT_EQ(parsed->FindBool("ok"), true);
  EXPECT_EQ(*parsed->FindString("text"), "two\nlines \"quoted\"");
  EXPECT_EQ(parsed->FindDict("data")->FindBool("connected"), true);

  const std::string event = output.FormatEvent("storage_change", fields);
  EXPECT_TRUE(event.starts_with(R"({"event":"storage_change","data":)"))
      << event;
  // Without fields the head stands alone, with no trailing comma.
  EXPECT_EQ(output.FormatEvent("browser_stopped", base::Value::Dict()),
            R"({"event":"browser_stopped"})");
  parsed = base::JSONReader::ReadDict(event);
  ASSERT_TRUE(parsed) << event;
  EXPECT_EQ(*parsed->FindString("event"), "storage_change");
  EXPECT_FALSE(parsed->Find("command"));
}

TEST(ShellOutputTest, TextThatIsNotUtf8BecomesAnErrorLineNotHalfALine) {
  const ShellOutput output(/*json=*/true, stdout);
  base::Value::Dict fields;
  // The bytes 0xff and 0xfe occur in no valid UTF-8 text, so writing the fields fails while the
  // head can still be written.
  fields.Set("value", std::string("\xff\xfe"));
  std::optional<base::Value::Dict> parsed = base::JSONReader::ReadDict(
      output.FormatResult("extension get", true, fields));
  ASSERT_TRUE(parsed);
  EXPECT_EQ(*parsed->FindString("command"), "extension get");
  // True was passed in; the failed write turns it into false, and the command's name survives so
  // that a reader can still match the line to its command.
  EXPECT_EQ(parsed->FindBool("ok"), false);
  EXPECT_TRUE(parsed->FindString("error"));
}

TEST(ShellOutputTest, HumanFormShowsStringsBareAndOtherValuesAsJson) {
  const ShellOutput output(/*json=*/false, stdout);
  base::Value::Dict fields;
  fields.Set("profile", "Default");
  fields.Set("loaded", true);
  // "loaded" was set last but is printed first, as fields are listed by key. The string has no
  // quotes, and the boolean appears as JSON writes it.
  EXPECT_EQ(output.FormatResult("config", true, fields),
            "config: ok\n  loaded: true\n  profile: Default");
  base::Value::Dict error_fields;
  error_fields.Set("error", "no such profile");
  // The message is shown on the first line only; with no other field left, no indented line
  // follows.
  EXPECT_EQ(output.FormatResult("profile use", false, error_fields),
            "profile use: error: no such profile");
  EXPECT_EQ(output.FormatEvent("profile_loaded", fields),
            "* profile_loaded\n  loaded: true\n  profile: Default");
}

}  // namespace
}  // namespace zelk::shell
