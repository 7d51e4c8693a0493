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
  for (const auto [key, value] : fields) {
    text += "\n  " + key + ": " + HumanValue(value);
  }
  return text;
}

std::string JsonLine(base::Value::Dict line) {
  // Binary values never reach the output, so a failed write can only mean
  // text that is not UTF-8: say so rather than print half a line.
  std::optional<std::string> json = base::WriteJson(line);
  if (!json) {
    base::Value::Dict error;
    if (const std::string* command = line.FindString("command")) {
      error.Set("command", *command);
      error.Set("ok", false);
    } else if (const std::string* event = line.FindString("event")) {
      error.Set("event", *event);
    }
    error.Set("error", "the output could not be written as JSON");
    json = base::WriteJson(error);
  }
  return json ? *json : std::string("{}");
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
    base::Value::Dict line;
    line.Set("command", command);
    line.Set("ok", ok);
    for (const auto [key, value] : fields) {
      if (key != "command" && key != "ok") {
        line.Set(key, value.Clone());
      }
    }
    return JsonLine(std::move(line));
  }
  if (!ok) {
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
    base::Value::Dict line;
    line.Set("event", event);
    for (const auto [key, value] : fields) {
      if (key != "event") {
        line.Set(key, value.Clone());
      }
    }
    return JsonLine(std::move(line));
  }
  return "* " + std::string(event) + HumanFields(fields);
}

void ShellOutput::WriteLine(const std::string& line) {
  fputs(line.c_str(), out_);
  fputc('\n', out_);
  fflush(out_);
}

}  // namespace zelk::shell
