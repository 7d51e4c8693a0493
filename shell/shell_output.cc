/*
 * Turns command results and events into text and writes each to the given stream, flushed at once.
 * The Print methods add what their kind needs and hand over to FormatResult or FormatEvent, which
 * build the text without writing it and so can be used alone. In JSON form a line is made from two
 * separately written objects, a head that names the kind and the remaining fields, which JsonLine
 * joins into one. In human form the name comes first and each field follows on an indented line.
 */
#include "shell/shell_output.h"

#include <utility>

#include "base/json/json_writer.h"

namespace zelk::shell {
namespace {

// Strings read better bare in the human form; everything else as JSON.
std::string HumanValue(const base::Value& value) {
  if (value.is_string()) {
    return value.GetString();
  }
  std::optional<std::string> json = base::WriteJson(value);
  return json ? *json : std::string("<unprintable>");
}

std::string HumanFields(const base::Value::Dict& fields) {
  std::string text;
  // The dictionary iterates in key order, so the fields come out sorted whatever order they were
  // set in.
  for (const auto [key, value] : fields) {
    text += "\n  " + key + ": " + HumanValue(value);
  }
  return text;
}

// The line's kind leads ({"command": ..., "ok": ...} or {"event": ...}), so
// a reader sees what a line is before its fields; the fields follow sorted.
std::string JsonLine(const base::Value::Dict& head,
                     const base::Value::Dict& fields) {
  std::optional<std::string> head_json = base::WriteJson(head);
  std::optional<std::string> fields_json = base::WriteJson(fields);
  // Without a head the line's kind cannot be told, so an empty object is all that is left. This
  // check comes first, which also means that the recursion below starts only with a head that can
  // be written.
  if (!head_json) {
    return "{}";
  }
  if (!fields_json) {
    // Binary values never reach the output, so a failed write can only mean
    // text that is not UTF-8: say so rather than print half a line.
    base::Value::Dict error_head = head.Clone();
    // Only results carry "ok"; an event's head stays as it is. The caller may have passed true,
    // but a result whose fields are lost must not read as a success.
    if (error_head.Find("ok")) {
      error_head.Set("ok", false);
    }
    base::Value::Dict error;
    error.Set("error", "the output could not be written as JSON");
    // Recurses once at most, as the replacement text is plain ASCII and can be written.
    return JsonLine(error_head, error);
  }
  // Joining an empty object would leave a comma before the closing brace.
  if (*fields_json == "{}") {
    return *head_json;
  }
  // Drops the head's closing brace and the fields' opening one: {"event":"x"} and {"a":1} become
  // {"event":"x","a":1}.
  head_json->pop_back();
  return *head_json + "," + fields_json->substr(1);
}

}  // namespace

ShellOutput::ShellOutput(bool json, FILE* out) : json_(json), out_(out) {}

ShellOutput::~ShellOutput() = default;

void ShellOutput::PrintResult(std::string_view command,
                              base::Value::Dict fields) {
  WriteLine(FormatResult(command, true, fields));
}

void ShellOutput::PrintError(std::string_view command,
                             std::string_view error,
                             base::Value::Dict fields) {
  // Replaces a field of the same name that the caller may have set.
  fields.Set("error", error);
  WriteLine(FormatResult(command, false, fields));
}

void ShellOutput::PrintEvent(std::string_view event, base::Value::Dict fields) {
  WriteLine(FormatEvent(event, fields));
}

std::string ShellOutput::FormatResult(std::string_view command,
                                      bool ok,
                                      const base::Value::Dict& fields) const {
  if (json_) {
    base::Value::Dict head;
    head.Set("command", command);
    head.Set("ok", ok);
    base::Value::Dict rest = fields.Clone();
    // The head already has these keys, and the two objects are joined as text, so a field of the
    // same name would appear twice in the line and a parser could take the wrong one.
    rest.Remove("command");
    rest.Remove("ok");
    return JsonLine(head, rest);
  }
  if (!ok) {
    // The message moves up to the first line, so it is removed from the copy that is listed below
    // it. The pointer refers to the original fields and is not affected by that removal.
    const std::string* error = fields.FindString("error");
    base::Value::Dict rest = fields.Clone();
    rest.Remove("error");
    return std::string(command) + ": error: " + (error ? *error : "") +
           HumanFields(rest);
  }
  return std::string(command) + ": ok" + HumanFields(fields);
}

std::string ShellOutput::FormatEvent(std::string_view event,
                                     const base::Value::Dict& fields) const {
  if (json_) {
    base::Value::Dict head;
    head.Set("event", event);
    base::Value::Dict rest = fields.Clone();
    rest.Remove("event");
    return JsonLine(head, rest);
  }
  return "* " + std::string(event) + HumanFields(fields);
}

void ShellOutput::PrintRaw(std::string_view line) {
  if (!json_) {
    WriteLine(std::string(line));
  }
}

void ShellOutput::WriteLine(const std::string& line) {
  fputs(line.c_str(), out_);
  fputc('\n', out_);
  fflush(out_);
}

}  // namespace zelk::shell
