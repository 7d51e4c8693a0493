// The built-in extension's own log, kept by its service worker in the engine:
// "extension logs add TEXT" has the worker record a line, which the next log
// collection's snapshot carries.
#include <optional>
#include <string>
#include <utility>

#include "base/functional/bind.h"
#include "base/functional/callback.h"
#include "base/json/json_writer.h"
#include "base/values.h"
#include "shell/browser_session.h"
#include "shell/command_areas.h"
#include "shell/command_parser.h"
#include "shell/shell_output.h"
#include "shell/stand_in_zelk_extension.h"
#include "shell/wait_for_answer.h"

namespace zelk::shell {
namespace {

// Turns a line of text into a script call, runs it in the extension's service worker and waits for
// the outcome. The worker's callback delivers a value and an optional error separately, while
// WaitForAnswer carries a single object, so this struct packs the two together. The handler then
// tells three endings apart: no answer, an error from the script, and a value, which is printed as
// the number of lines kept.
struct ScriptAnswer {
  base::Value value;
  std::optional<std::string> error;
};

void ExtensionLogs(BrowserSession& session, const Command& command) {
  // Tested before the script is built, so an unknown action does not reach the worker.
  if (command.args.GetText("action") != "add") {
    session.output().PrintError(
        command.name, "unknown action \"" + command.args.GetText("action") +
                          "\" (expected add)");
    return;
  }
  std::string text;
  for (const std::string& word : command.args.GetList("text")) {
    // Puts one space between words and none before the first: "disk" and "full" become "disk
    // full".
    text += (text.empty() ? "" : " ") + word;
  }
  // The text goes in as a JSON string, never as code.
  std::string literal;
  base::JSONWriter::Write(base::Value(text), &literal);
  // The literal brings its own quotes and escapes. The text say "hi" becomes
  // self.zelkExtensionLog("say \"hi\""), which the worker reads back as the same text.
  const std::string script = "self.zelkExtensionLog(" + literal + ")";
  // Two callbacks are nested here: WaitForAnswer supplies `done`, and the inner function adapts it
  // to the value and error that RunInWorker reports.
  std::optional<ScriptAnswer> answer =
      WaitForAnswer<ScriptAnswer>(base::BindOnce(
          [](Profile* profile, std::string script,
             base::OnceCallback<void(ScriptAnswer)> done) {
            StandInZelkExtension::RunInWorker(
                profile, script,
                base::BindOnce(
                    [](base::OnceCallback<void(ScriptAnswer)> done,
                       base::Value value,
                       const std::optional<std::string>& error) {
                      std::move(done).Run({std::move(value), error});
                    },
                    std::move(done)));
          },
          session.profile(), script));
  // Has to come before the error test, which looks inside the answer. An empty answer means the
  // callback was not heard from, as opposed to a script that ran and failed.
  if (!answer) {
    session.output().PrintError(command.name,
                                "the extension's worker did not answer");
    return;
  }
  if (answer->error) {
    session.output().PrintError(command.name, *answer->error);
    return;
  }
  base::Value::Dict fields;
  fields.Set("text", text);
  // How many lines the worker's log keeps now.
  fields.Set("lines", std::move(answer->value));
  session.output().PrintResult(command.name, std::move(fields));
}

}  // namespace

// There is no validator here, so ExtensionLogs itself refuses actions other than "add".
void RegisterExtensionLogsCommands(CommandTable& table) {
  table.Add({
      .name = "extension logs",
      .args = {WordArg("action", "add"), WordsArg("text", "TEXT")},
      .help = "has the built-in extension's service worker (in the engine) "
              "record TEXT as a line of its own log, which the next log "
              "collection carries; prints the \"lines\" the log keeps",
      .handler = &ExtensionLogs,
  });
}

}  // namespace zelk::shell
