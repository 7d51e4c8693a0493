// Prints what a zelk_browser session does: command results and asynchronous
// events. Human-readable by default; with --json one JSON object a line,
// {"command": NAME, "ok": BOOL, ...} for results and {"event": NAME, ...} for
// events. Used on the browser's UI thread only.
#ifndef SHELL_SHELL_OUTPUT_H_
#define SHELL_SHELL_OUTPUT_H_

#include <cstdio>
#include <string>
#include <string_view>

#include "base/values.h"

namespace zelk::shell {

class ShellOutput {
 public:
  // `out` is not owned and is flushed after every line, so a reader on the
  // other end of a pipe sees each line as it happens.
  ShellOutput(bool json, FILE* out);
  ShellOutput(const ShellOutput&) = delete;
  ShellOutput& operator=(const ShellOutput&) = delete;
  ~ShellOutput();

  bool json() const { return json_; }

  void PrintResult(std::string_view command, base::Value::Dict fields);
  void PrintError(std::string_view command,
                  std::string_view error,
                  base::Value::Dict fields = base::Value::Dict());
  void PrintEvent(std::string_view event, base::Value::Dict fields);
  // A line of the human form as it stands (the echo of a command); nothing in
  // JSON form.
  void PrintRaw(std::string_view line);

  // One line of a result or event as it is printed, without the newline.
  std::string FormatResult(std::string_view command,
                           bool ok,
                           const base::Value::Dict& fields) const;
  std::string FormatEvent(std::string_view event,
                          const base::Value::Dict& fields) const;

 private:
  void WriteLine(const std::string& line);

  const bool json_;
  FILE* const out_;
};

}  // namespace zelk::shell

#endif  // SHELL_SHELL_OUTPUT_H_
